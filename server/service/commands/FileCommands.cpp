#include "DataCommands.h"

#include "ChannelHub.h"
#include "Clock.h"
#include "CommandSupport.h"
#include "DurableFile.h"
#include "FileCache.h"
#include "FileTransfer.h"
#include "Rights.h"
#include "WriteRights.h"
#include "ServerPath.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QString kError = QStringLiteral("<ERROR>");

// Source and target of a rename or copy, both inside the working folder and
// both reachable by the channel; the source an ordinary file.
struct FilePair
{
    QString source;
    QString target;
    QString sourceLocal;
    QString targetLocal;
    bool ok = false;
};

FilePair ResolvePair(ChannelHub &hub, int ch, const QString &msg, WriteCommand command)
{
    FilePair p;
    p.source = Arg(msg, QStringLiteral("源文件名"));
    p.target = Arg(msg, QStringLiteral("目标文件名"));
    const ResolvedPath s = ServerPath::resolve(p.source);
    const ResolvedPath t = ServerPath::resolve(p.target);
    // The target never takes a backup's place nor stands beside a file of
    // its name in another case; only a user administrator moves files.
    p.ok = s.ok() && t.ok() && ServerPath::fileExists(p.source) && MayReachFile(hub, ch, p.source)
        && MayReachFile(hub, ch, p.target) && !IsBackupName(p.target) && !ServerPath::clashesInCase(p.target)
        && WriteAllowed(hub, ch, {command, TrimBlanks(p.target), {}, {}, {}});
    p.sourceLocal = s.local;
    p.targetLocal = t.local;
    return p;
}

bool CopyWhole(const QString &from, const QString &to)
{
    QFile in(from);
    QSaveFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    for (;;) {
        const QByteArray block = in.read(1 << 16);
        if (block.isEmpty())
            break;
        if (out.write(block) != block.size())
            return false;
    }
    return in.error() == QFileDevice::NoError && CommitDurably(out);
}

} // namespace

void proc_cmd18(ChannelHub &hub, int ch, QString &msg)
{
    const QString pattern = Arg(msg, QStringLiteral("库文件说明"));
    const QString t = ListDatabaseFiles(hub, ch, Arg(msg, QStringLiteral("路径名")), pattern);
    SendAndLog(hub, ch, t, QStringLiteral(":路径或库名错误！"), QStringLiteral(":库文件清单") + pattern);
}

void proc_cmd19(ChannelHub &hub, int ch, QString &)
{
    hub.SendToChannel(ch, Element(QStringLiteral("当前时间"), Clock::now().toString(QStringLiteral("HH:mm:ss")))
                              + QStringLiteral("\r\n"));
    CommandStatus(hub, ch, QStringLiteral(":读取时间"));
}

void proc_cmd20(ChannelHub &hub, int ch, QString &)
{
    hub.SendToChannel(ch, Element(QStringLiteral("当前日期"), Clock::now().toString(QStringLiteral("yyyy-MM-dd")))
                              + QStringLiteral("\r\n"));
    CommandStatus(hub, ch, QStringLiteral(":读取日期"));
}

void proc_cmd21(ChannelHub &hub, int ch, QString &msg)
{
    const QString name = Arg(msg, QStringLiteral("文件名"));
    const QString t = DownloadFile(hub, ch, name);
    SendAndLog(hub, ch, t, QStringLiteral(":不能下载文件！"), QStringLiteral(":下载文件") + name);
}

void proc_cmd22(ChannelHub &hub, int ch, QString &msg)
{
    const QString name = Arg(msg, QStringLiteral("文件名"));
    const QString t = UploadFile(hub, ch, msg, name);
    SendAndLog(hub, ch, t, QStringLiteral(":文件上传失败！"), QStringLiteral(":成功上传文件") + name);
}

void proc_cmd23(ChannelHub &hub, int ch, QString &)
{
    const QString ip = hub.remoteIP(ch);
    hub.SendToChannel(ch, Element(QStringLiteral("访客IP地址"), ip) + QStringLiteral("\r\n"));
    CommandStatus(hub, ch, QStringLiteral(":返回IP地址") + ip);
}

void proc_cmd24(ChannelHub &hub, int ch, QString &)
{
    const QString file = hub.settings().User_Define_file;
    hub.SendToChannel(ch, Element(QStringLiteral("用户文件名"), file) + QStringLiteral("\r\n"));
    CommandStatus(hub, ch, QStringLiteral(":返回用户文件名:") + file);
}

void proc_cmd26(ChannelHub &hub, int ch, QString &msg)
{
    const FilePair p = ResolvePair(hub, ch, msg, WriteCommand::Rename);
    // QFile::rename never replaces an existing target.
    const bool done = p.ok && QFile::rename(p.sourceLocal, p.targetLocal);
    if (done) {
        SyncFolderOf(p.targetLocal);
        SyncFolderOf(p.sourceLocal);
        ReadDbFile(p.source, kReadDbForget);
        ReadDbFile(p.target, kReadDbForget);
    }
    const QString names = p.source + QStringLiteral("->") + p.target;
    if (done) {
        Answer(hub, ch, true, QStringLiteral("换名成功"), QStringLiteral(":文件更名成功：") + names);
    } else {
        Answer(hub, ch, false, QStringLiteral("换名失败！"), QStringLiteral(":文件更名失败：") + names);
    }
}

void proc_cmd28(ChannelHub &hub, int ch, QString &msg)
{
    const FilePair p = ResolvePair(hub, ch, msg, WriteCommand::Copy);
    const bool done = p.ok && CopyWhole(p.sourceLocal, p.targetLocal);
    if (done)
        ReadDbFile(p.target, kReadDbForget);
    const QString names = p.source + QStringLiteral("->") + p.target;
    if (done) {
        Answer(hub, ch, true, QStringLiteral("复制成功"), QStringLiteral(":文件复制成功：") + names);
    } else {
        Answer(hub, ch, false, QStringLiteral("复制失败！"), QStringLiteral(":文件复制失败：") + names);
    }
}
