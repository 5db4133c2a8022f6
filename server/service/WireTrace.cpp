#include "WireTrace.h"

#include "FileTransfer.h"
#include "GbkCodec.h"
#include "OperatorLogin.h"

namespace {
const QString kOpen = QStringLiteral("<密码>");
const QString kClose = QStringLiteral("</密码>");

// Follows a tag through a stream one character at a time; match counts the
// characters of the tag seen so far. True when its last character has come.
bool tagCompleted(QChar c, const QString &tag, int &match)
{
    if (c == tag.at(match))
        ++match;
    else
        match = (c == tag.at(0)) ? 1 : 0;
    if (match < tag.size())
        return false;
    match = 0;
    return true;
}
} // namespace

QString SecretMask::apply(const QString &piece)
{
    QString out;
    out.reserve(piece.size());
    const qsizetype n = piece.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Both tags begin with '<': with no tag begun, the run up to the
        // next '<' leaves the state as it is, shown outside, masked inside.
        if (m_match == 0) {
            qsizetype j = piece.indexOf(u'<', i);
            if (j < 0)
                j = n;
            if (!m_inside)
                out.append(QStringView(piece).mid(i, j - i));
            else
                out.resize(out.size() + (j - i), u'*');
            i = j;
            if (i == n)
                break;
        }
        const QChar c = piece.at(i);
        if (!m_inside) {
            out.append(c);
            m_inside = tagCompleted(c, kOpen, m_match);
            continue;
        }
        if (c == kClose.at(m_match)) {
            m_held.append(c);
            if (++m_match == kClose.size()) {
                out.append(m_held);
                m_held.clear();
                m_inside = false;
                m_match = 0;
            }
            continue;
        }
        out.append(QString(m_held.size(), u'*'));
        m_held.clear();
        m_match = 0;
        if (c == kClose.at(0)) {
            m_held.append(c);
            m_match = 1;
        } else {
            out.append(u'*');
        }
    }
    return out;
}

void SecretMask::reset()
{
    m_inside = false;
    m_match = 0;
    m_held.clear();
}

namespace {

const QString kContentOpen = QStringLiteral("<文件内容>");
const QString kContentClose = QStringLiteral("</文件内容>");

const QByteArray &operatorMarker()
{
    static const QByteArray m = GbkCodec::encode(u'<' + QString::fromUtf16(kOperatorItem) + u'>');
    return m;
}

} // namespace

TransferMask::TransferMask(int held)
    : m_limit(held)
{
}

QString TransferMask::apply(const QString &piece)
{
    QString out;
    const qsizetype n = piece.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Outside an element with no tag begun, the run up to the next '<'
        // is shown as it is and leaves the state as it is.
        if (!m_inside && m_match == 0) {
            qsizetype j = piece.indexOf(u'<', i);
            if (j < 0)
                j = n;
            out.append(QStringView(piece).mid(i, j - i));
            i = j;
            if (i == n)
                break;
        }
        const QChar c = piece.at(i);
        if (!m_inside) {
            out.append(c);
            m_inside = tagCompleted(c, kContentOpen, m_match);
            continue;
        }
        m_held.append(c);
        if (m_held.size() > 2 * m_limit)
            m_held.remove(0, m_held.size() - m_limit);
        if (m_pairFirst.isNull()) {
            m_pairFirst = c;
        } else {
            m_recent.append(char(ByteOfHexPair(m_pairFirst, c)));
            m_pairFirst = QChar();
            if (m_recent.endsWith(operatorMarker()))
                m_operatorFile = true;
            if (m_recent.size() > 2 * operatorMarker().size())
                m_recent.remove(0, m_recent.size() - operatorMarker().size());
        }
        if (!tagCompleted(c, kContentClose, m_match))
            continue;
        QString shown = m_held.right(m_limit);
        if (m_operatorFile)
            shown = QString(qMax<qsizetype>(0, shown.size() - kContentClose.size()), u'*') + kContentClose;
        out.append(shown);
        reset();
    }
    return out;
}

void TransferMask::reset()
{
    m_inside = false;
    m_match = 0;
    m_held.clear();
    m_pairFirst = QChar();
    m_recent.clear();
    m_operatorFile = false;
}

void AppendTrace(QString &trace, const QString &text, int limit)
{
    if (trace.size() + text.size() <= limit) {
        trace += text;
        return;
    }
    if (text.size() >= limit) {
        trace = text.right(limit);
        return;
    }
    trace = trace.right(limit - text.size()) + text;
}
