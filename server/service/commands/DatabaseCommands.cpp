#include "DataCommands.h"

#include "ChannelHub.h"
#include "CommandSupport.h"
#include "DurableFile.h"
#include "Database.h"
#include "FileCache.h"
#include "RecordWriter.h"
#include "Rights.h"
#include "WriteRights.h"
#include "ServerPath.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kFileTag = QStringLiteral("库文件名");
const QString kItemTag = QStringLiteral("项目名");
const QString kInitialTag = QStringLiteral("初始值");

// A database file this channel may use; any other name is answered as the
// handler answers a missing database.
bool Reachable(ChannelHub &hub, int ch, const QString &file)
{
    return NameUsable(file) && MayReachFile(hub, ch, file);
}

} // namespace

void proc_cmd4(ChannelHub &hub, int ch, QString &msg)
{
    const bool whole = LongValueComplete(hub, ch, msg, kInitialTag);
    const QString file = Arg(msg, kFileTag);
    const QString initial = Arg(msg, kInitialTag);
    // A cut initial text is a failure to write, not an empty header.
    int r = 3;
    if (whole && Reachable(hub, ch, file)) {
        // The initial text stands inside the header: it may close nothing of it.
        if (!TextWellFormed(initial)
            || !WriteAllowed(hub, ch, {WriteCommand::CreateDatabase, TrimBlanks(file), {}, {}, initial}))
            r = 2;
        else
            r = CreateDbFile(file, DatabaseHeader(hub.UserName(ch), &initial));
    }
    switch (r) {
    case 0:
        Answer(hub, ch, true, QStringLiteral("成功创建数据库！"), QStringLiteral("创建成功！"));
        break;
    case 1:
        Answer(hub, ch, false, QStringLiteral("数据库已经存在！"), QStringLiteral(":数据库已经存在，创建失败！"));
        break;
    case 2:
        Answer(hub, ch, false, QStringLiteral("数据库无法生成！"), QStringLiteral(":数据库无法生成，创建失败！"));
        break;
    default:
        Answer(hub, ch, false, QStringLiteral("数据库文件名非法！"), QStringLiteral(":数据库文件名非法，创建失败！"));
        break;
    }
}

void proc_cmd5(ChannelHub &hub, int ch, QString &msg)
{
    enum { Removed, Illegal, NotFound, StillThere } outcome = Removed;
    const QString name = Arg(msg, kFileTag);
    if (name.isEmpty() || !ServerPath::isAllowed(name))
        outcome = Illegal;
    else if (!ServerPath::fileExists(name) || !MayReachFile(hub, ch, name))
        outcome = NotFound;
    else if (!WriteAllowed(hub, ch, {WriteCommand::DeleteDatabase, TrimBlanks(name), {}, {}, {}}))
        outcome = StillThere;

    if (outcome == Removed) {
        const QString local = ServerPath::resolve(name).local;
        const ResolvedPath bak = ServerPath::resolve(BakFileName(name));
        if (hub.settings().MakeBAK && bak.ok()) {
            QFile::remove(bak.local);
            QFile::rename(local, bak.local);
        } else {
            QFile::remove(local);
        }
        SyncFolderOf(local);
        ReadDbFile(name, kReadDbForget);
        if (QFileInfo::exists(local))
            outcome = StillThere;
    }

    switch (outcome) {
    case Removed:
        Answer(hub, ch, true, QStringLiteral("成功删除数据库！"), QStringLiteral("删除成功！"));
        break;
    case Illegal:
        Answer(hub, ch, false, QStringLiteral("数据库文件名非法！"), QStringLiteral(":数据库文件名非法，删除失败！"));
        break;
    case NotFound:
        Answer(hub, ch, false, QStringLiteral("数据库不存在！"), QStringLiteral(":数据库不存在，删除失败！"));
        break;
    case StillThere:
        Answer(hub, ch, false, QStringLiteral("数据库无法删除！"), QStringLiteral(":数据库无法删除！"));
        break;
    }
}

void proc_cmd6(ChannelHub &hub, int ch, QString &msg)
{
    const bool whole = LongValueComplete(hub, ch, msg, kInitialTag);
    const QString file = Arg(msg, kFileTag);
    const QString item = Arg(msg, kItemTag);
    const QString initial = Arg(msg, kInitialTag);
    int r = 1;
    if (!whole)
        r = 3;
    else if (!Reachable(hub, ch, file))
        r = 1;
    else if (!WriteAllowed(hub, ch, {WriteCommand::CreateItem, TrimBlanks(file), TrimBlanks(item), {}, initial}))
        r = 3;
    else
        r = CreateItem(file, item, initial);
    const QString failed = QStringLiteral(":创建错误！");
    switch (r) {
    case 0:
        Answer(hub, ch, true, QStringLiteral("项目创建成功"), QStringLiteral(":创建项目") + file);
        break;
    case 1:
        Answer(hub, ch, false, QStringLiteral("数据库不存在错误！"), failed);
        break;
    case 2:
        Answer(hub, ch, false, QStringLiteral("项目已存在错误！"), failed);
        break;
    case 3:
        Answer(hub, ch, false, QStringLiteral("数据库写入错误！"), failed);
        break;
    case 4:
        Answer(hub, ch, false, QStringLiteral("数据库读入错误！"), failed);
        break;
    default: // an empty item name: no status at all
        break;
    }
}

void proc_cmd7(ChannelHub &hub, int ch, QString &msg)
{
    const QString file = Arg(msg, kFileTag);
    const QString item = Arg(msg, kItemTag);
    int r = 1;
    if (Reachable(hub, ch, file))
        r = WriteAllowed(hub, ch, {WriteCommand::DeleteItem, TrimBlanks(file), TrimBlanks(item), {}, {}})
            ? DeleteItem(file, item)
            : 3;
    const QString failed = QStringLiteral(":删除错误！");
    switch (r) {
    case 0:
        Answer(hub, ch, true, QStringLiteral("项目删除成功"), QStringLiteral(":删除项目") + file);
        break;
    case 1:
        Answer(hub, ch, false, QStringLiteral("数据库不存在错误！"), failed);
        break;
    case 2:
        Answer(hub, ch, false, QStringLiteral("项目不存在错误！"), failed);
        break;
    case 3: // the rewrite failed and the file was left as it was
        Answer(hub, ch, false, QStringLiteral("数据库写入错误！"), failed);
        break;
    default:
        Answer(hub, ch, false, QStringLiteral("数据库读入错误！"), failed);
        break;
    }
}

void proc_cmd8(ChannelHub &hub, int ch, QString &msg)
{
    const QString file = Arg(msg, kFileTag);
    const QString t = Reachable(hub, ch, file) ? ListItems(file, ch)
                                               : ErrorReply(QStringLiteral("数据库操作错误"));
    SendAndLog(hub, ch, t, QStringLiteral(":数据库错误！"), QStringLiteral(":项目清单") + file);
}

void proc_cmd15(ChannelHub &hub, int ch, QString &msg)
{
    const QString file = Arg(msg, kFileTag);
    const QString code = Arg(msg, QStringLiteral("功能码"));
    // An unreachable file gets the answer of a missing one, which is what the
    // check gives for no name at all.
    const QString t = CheckDatabase(Reachable(hub, ch, file) ? file : QString(), code);
    if (!t.contains(QStringLiteral("<ERROR>"))) {
        hub.SendToChannel(ch, t + QStringLiteral("\r\n"));
        CommandStatus(hub, ch, QStringLiteral(":检查数据库") + file);
    } else {
        Answer(hub, ch, false, QStringLiteral("数据库访问异常错误！"), QStringLiteral(":数据库访问异常错误！"));
    }
}

void proc_cmd27(ChannelHub &hub, int ch, QString &msg)
{
    const QString file = Arg(msg, kFileTag);
    // The client has its answer before the load; the frame closes after it.
    Answer(hub, ch, true, QStringLiteral("缓冲读取"), QStringLiteral(":缓冲读取：") + file);
    if (Reachable(hub, ch, file))
        ReadDbFile(file, kReadDbRead);
}
