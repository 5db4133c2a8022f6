#include "ReceiveRing.h"

#include "Numbers.h"

namespace {
const QString kHeaderStart = QStringLiteral("<CmdID:");
} // namespace

bool IsCutSerialTag(QStringView tail)
{
    if (tail.isEmpty() || tail.front() != u'<')
        return false;
    QStringView rest = tail.mid(1);
    if (rest.startsWith(u'/'))
        rest = rest.mid(1);
    static const QString word = QStringLiteral("CmdID:");
    const qsizetype common = qMin(rest.size(), word.size());
    if (rest.left(common) != QStringView(word).left(common))
        return false;
    if (rest.size() <= word.size())
        return true;
    const QStringView digits = rest.mid(word.size());
    if (digits.size() > 3)
        return false;
    for (QChar c : digits)
        if (!c.isDigit())
            return false;
    return true;
}

void ReceiveRing::file(const QString &text)
{
    QString t = m_held + text;
    m_held.clear();
    const qsizetype lastOpen = t.lastIndexOf(u'<');
    if (lastOpen >= 0 && IsCutSerialTag(QStringView(t).mid(lastOpen))) {
        m_held = t.mid(lastOpen);
        t.truncate(lastOpen);
    }

    while (!t.isEmpty()) {
        // From the second character on, so a piece is not cut at its own start.
        const qsizetype k = t.indexOf(kHeaderStart, 1);
        QString piece;
        if (k < 0) {
            piece = t;
            t.clear();
        } else {
            piece = t.left(k);
            t.remove(0, k);
        }
        if (m_slots[m_current].size() <= kSlotFill && !piece.startsWith(kHeaderStart)) {
            m_slots[m_current] += piece;
        } else {
            m_current = (m_current + 1) % kUsedSlots;
            m_slots[m_current] = piece;
        }
    }
}

void ReceiveRing::join(ResponseArray &table, const std::function<void()> &yield)
{
    for (int k = 0; k < kUsedSlots; ++k) {
        // Only a slot that holds text takes time to join: the yield after an
        // empty one (most of them, on every wait for a reply) is left out.
        const bool held = !m_slots[k].isEmpty();
        if (m_slots[k].startsWith(kHeaderStart) && m_slots[k].size() >= kHeaderLength) {
            const QString header = m_slots[k].left(kHeaderLength);
            const QString closing = QStringLiteral("</") + header.mid(1);
            int j = k;
            int found = -1;
            for (int n = 0; n < kUsedSlots; ++n) {
                if (m_slots[j].contains(closing)) {
                    found = j;
                    break;
                }
                j = (j + 1) % kUsedSlots;
            }
            if (found >= 0) {
                QString body;
                if (found == k) {
                    body = m_slots[k];
                } else {
                    for (int i = k; i != found; i = (i + 1) % kUsedSlots) {
                        body += m_slots[i];
                        m_slots[i].clear();
                    }
                    body += m_slots[found];
                }
                const qsizetype at = m_slots[found].indexOf(closing);
                m_slots[found].remove(0, at + closing.size());

                const int serial = int(qint16(NumberValue(QStringView(header).mid(7, 3))));
                const qsizetype end = body.indexOf(closing);
                ResponseEntry &entry = table[((serial % 256) + 256) % 256];
                entry.text = body.mid(kHeaderLength, end - kHeaderLength);
                entry.arrived = true;
            }
        }
        if (yield && held)
            yield();
    }
}

void ReceiveRing::clear()
{
    for (QString &s : m_slots)
        s.clear();
    m_current = 0;
    m_held.clear();
}
