#include "TraceText.h"

QString MaskSecrets(const QString &text)
{
    static const QString open = QStringLiteral("<密码>");
    static const QString close = QStringLiteral("</密码>");
    static const QString mask = QStringLiteral("******");
    qsizetype from = text.indexOf(open);
    if (from < 0)
        return text;
    QString out;
    qsizetype done = 0;
    while (from >= 0) {
        const qsizetype valueAt = from + open.size();
        out += QStringView(text).mid(done, valueAt - done);
        const qsizetype end = text.indexOf(close, valueAt);
        if (valueAt < text.size() || end >= 0)
            out += mask;
        if (end < 0) {
            // The closing tag may be cut off by the end of this piece; kept,
            // it lets the next piece close the element.
            for (qsizetype n = close.size() - 1; n > 0; --n) {
                if (text.size() - valueAt >= n && QStringView(text).right(n) == QStringView(close).left(n)) {
                    out += QStringView(close).left(n);
                    break;
                }
            }
            done = text.size();
            break;
        }
        done = end;
        from = text.indexOf(open, end);
    }
    out += QStringView(text).mid(done);
    return out;
}

QString AppendedTrace(const QString &old, const QString &added)
{
    // A reply reaches the box in pieces: a password may have begun in the
    // text the box already holds, or its opening tag may be cut between two
    // pieces, so the added text is masked together with the tail before it.
    // The tail is masked already and comes out of that unchanged.
    return MaskSecrets(old.right(kTraceKeep) + added);
}
