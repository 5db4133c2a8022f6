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
    return old.right(kTraceKeep) + MaskSecrets(added);
}
