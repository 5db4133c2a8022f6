#include "WireTrace.h"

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
