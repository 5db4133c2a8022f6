#include "ReplyKind.h"

const QString kReadFailedNotice =
    QStringLiteral("读取数据出错（服务器没有应答或返回了错误），显示的内容可能不完整！");

const QString kReadFailedTitle = QStringLiteral("读取数据出错");

namespace {

// The texts the server's handlers give for a file, item or record that is not
// there. "数据库<name>不存在" names the file between the two words.
bool MissingText(QStringView body)
{
    static const QString exact[] = {
        QStringLiteral("数据库不存在"),     QStringLiteral("数据库不存在！"), QStringLiteral("项目没有记录"),
        QStringLiteral("指定的项目不存在"), QStringLiteral("没有找到记录"),   QStringLiteral("没有找到记录或记录空"),
    };
    for (const QString &text : exact) {
        if (body == text)
            return true;
    }
    return body.startsWith(u"数据库") && body.endsWith(u"不存在") && body.size() > 5;
}

} // namespace

ReplyKind ClassifyReply(QStringView reply)
{
    const QLatin1StringView open("<ERROR>");
    const qsizetype at = reply.indexOf(open);
    if (at < 0) {
        // A check of a file that is not there.
        const qsizetype check = reply.indexOf(u"<检查结果>");
        if (check >= 0) {
            const QStringView value = reply.mid(check + 6);
            const qsizetype end = value.indexOf(u"</检查结果>");
            if (end >= 0 && value.left(end).trimmed() == u"-1")
                return ReplyKind::Missing;
        }
        return ReplyKind::Ok;
    }
    QStringView body = reply.mid(at + open.size());
    const qsizetype close = body.indexOf(QLatin1StringView("</ERROR>"));
    if (close < 0)
        return ReplyKind::Failed;
    body = body.left(close).trimmed();
    return MissingText(body) ? ReplyKind::Missing : ReplyKind::Failed;
}
