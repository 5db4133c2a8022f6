#include "WireTrace.h"

#include "GbkCodec.h"

namespace {
const QString kOpen = QStringLiteral("<密码>");
const QString kClose = QStringLiteral("</密码>");
} // namespace

QString SecretMask::apply(const QString &piece)
{
    QString out;
    out.reserve(piece.size());
    for (QChar c : piece) {
        if (!m_inside) {
            out.append(c);
            if (c == kOpen.at(m_match))
                ++m_match;
            else
                m_match = (c == kOpen.at(0)) ? 1 : 0;
            if (m_match == kOpen.size()) {
                m_inside = true;
                m_match = 0;
            }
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

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// A pair of characters as the upload reads it: the number ends at the first
// character that is no hexadecimal digit.
char byteOfPair(QChar a, QChar b)
{
    const int hi = hexValue(a);
    if (hi < 0)
        return 0;
    const int lo = hexValue(b);
    return char(lo < 0 ? hi : hi * 16 + lo);
}

const QByteArray &operatorMarker()
{
    static const QByteArray m = GbkCodec::encode(u"<操作员定义>");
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
    for (QChar c : piece) {
        if (!m_inside) {
            out.append(c);
            if (c == kContentOpen.at(m_match))
                ++m_match;
            else
                m_match = (c == kContentOpen.at(0)) ? 1 : 0;
            if (m_match == kContentOpen.size()) {
                m_inside = true;
                m_match = 0;
            }
            continue;
        }
        m_held.append(c);
        if (m_held.size() > 2 * m_limit)
            m_held.remove(0, m_held.size() - m_limit);
        if (m_pairFirst.isNull()) {
            m_pairFirst = c;
        } else {
            m_recent.append(byteOfPair(m_pairFirst, c));
            m_pairFirst = QChar();
            if (m_recent.endsWith(operatorMarker()))
                m_operatorFile = true;
            if (m_recent.size() > 2 * operatorMarker().size())
                m_recent.remove(0, m_recent.size() - operatorMarker().size());
        }
        if (c == kContentClose.at(m_match))
            ++m_match;
        else
            m_match = (c == kContentClose.at(0)) ? 1 : 0;
        if (m_match < kContentClose.size())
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
