#include "DataCommands.h"

#include "ChannelHub.h"
#include "CommandSupport.h"
#include "Database.h"
#include "FileCache.h"
#include "RecordWriter.h"
#include "Rights.h"
#include "WriteRights.h"
#include "Search.h"
#include "ServerPath.h"

namespace {

const QString kFileTag = QStringLiteral("库文件名");
const QString kItemTag = QStringLiteral("项目名");
const QString kRecordTag = QStringLiteral("记录");
const QString kValueTag = QStringLiteral("记录值");
const QString kError = QStringLiteral("<ERROR>");

// How far the channel may read a record; names as the readers use them.
RecordAccess ReadAccess(ChannelHub &hub, int ch, const QString &file, const QString &item,
                        const QString &record)
{
    if (!NameUsable(file))
        return RecordAccess::None;
    return RecordAccessFor(hub, ch, file, item, record);
}

// Whether the channel may write value as the record; names as the writers
// use them (trimmed).
bool MayWrite(ChannelHub &hub, int ch, const QString &file, const QString &item,
              const QString &record, const QString &value)
{
    if (!NameUsable(file))
        return false;
    switch (RecordAccessFor(hub, ch, file, TrimBlanks(item), TrimBlanks(record))) {
    case RecordAccess::Full:
        return true;
    case RecordAccess::OwnRecord:
        return OwnRecordWritable(file, hub.UserName(ch), value);
    case RecordAccess::None:
        break;
    }
    return false;
}

bool MayList(ChannelHub &hub, int ch, const QString &file)
{
    return NameUsable(file) && MayReachFile(hub, ch, file);
}

// The replies of one record writing command for the writer's result codes.
// The status lines are shared: ":记录设定", ":记录创建" or ":记录删除" and the
// file name on success, ":" and the message on failure.
struct RecordReplies
{
    QString replaced, added, removed, itemCreated;
    QString itemCreatedStatus;
    QString noDatabase, writeFailed;
};

void AnswerRecordResult(ChannelHub &hub, int ch, int r, const QString &file, const RecordReplies &m)
{
    switch (r) {
    case kRecordReplaced:
        Answer(hub, ch, true, m.replaced, QStringLiteral(":记录设定") + file);
        break;
    case kRecordAdded:
        Answer(hub, ch, true, m.added, QStringLiteral(":记录创建") + file);
        break;
    case kRecordRemoved:
        Answer(hub, ch, true, m.removed, QStringLiteral(":记录删除") + file);
        break;
    case kRecordItemCreated:
        Answer(hub, ch, true, m.itemCreated, m.itemCreatedStatus + file);
        break;
    case kRecordNoDatabase:
        Answer(hub, ch, false, m.noDatabase, u':' + m.noDatabase);
        break;
    default:
        Answer(hub, ch, false, m.writeFailed, u':' + m.writeFailed);
        break;
    }
}

// Whether the operator's rights on the file's family let the write through.
bool FamilyAllows(ChannelHub &hub, int ch, WriteCommand command, const QString &file, const QString &item,
                  const QString &record, const QString &value)
{
    return WriteAllowed(hub, ch, {command, TrimBlanks(file), TrimBlanks(item), TrimBlanks(record), value});
}

// 修改记录 and 替换记录; the latter first sends the record as it stood.
void ModifyRecord(ChannelHub &hub, int ch, QString &msg, bool sendOld)
{
    const bool whole = LongValueComplete(hub, ch, msg, kValueTag);
    const QString file = Arg(msg, kFileTag);
    const QString item = Arg(msg, kItemTag);
    const QString record = Arg(msg, kRecordTag);
    const QString value = Arg(msg, kValueTag);
    QString old;
    int r;
    if (!whole)
        r = kRecordWriteFailed; // a cut value never reaches the file
    else if (!MayWrite(hub, ch, file, item, record, value))
        r = kRecordNoDatabase;
    else if (!FamilyAllows(hub, ch, sendOld ? WriteCommand::ReplaceRecord : WriteCommand::ModifyRecord, file, item,
                           record, value))
        r = kRecordWriteFailed;
    else
        r = SetRecord(file, item, record, value, old);

    const bool changed = r == kRecordReplaced || r == kRecordAdded || r == kRecordRemoved
        || r == kRecordItemCreated;
    if (sendOld && changed && !old.isEmpty()) {
        if (RecordAccessFor(hub, ch, file, TrimBlanks(item), TrimBlanks(record)) != RecordAccess::Full)
            old = WithoutPassword(old);
        hub.SendToChannel(ch, u'<' + record + u'>' + old + QStringLiteral("</") + record + u'>');
    }
    AnswerRecordResult(hub, ch, r, file,
                       {QStringLiteral("记录设定成功"), QStringLiteral("记录创建成功"), QStringLiteral("记录删除成功"),
                        QStringLiteral("项目记录创建"), QStringLiteral(":项目记录创建"), QStringLiteral("库不存在错误！"),
                        QStringLiteral("记录保存错误！")});
}

} // namespace

void proc_cmd9(ChannelHub &hub, int ch, QString &msg)
{
    const bool whole = LongValueComplete(hub, ch, msg, kValueTag);
    const QString file = Arg(msg, kFileTag);
    const QString item = Arg(msg, kItemTag);
    const QString record = Arg(msg, kRecordTag);
    const QString value = Arg(msg, kValueTag);
    int r = kRecordNoDatabase;
    if (whole && MayWrite(hub, ch, file, item, record, value)) {
        if (RecordWriteBreaksFile(item, record, value) || IsBackupName(file)
            || !FamilyAllows(hub, ch, WriteCommand::CreateRecord, file, item, record, value)) {
            r = kRecordWriteFailed; // and no database file is made for it either
        } else {
            if (!ServerPath::fileExists(file))
                CreateDbFile(file, DatabaseHeader(hub.UserName(ch), nullptr));
            r = CreateRecord(file, item, record, value);
        }
    }
    AnswerRecordResult(hub, ch, r, file,
                       {QStringLiteral("记录修改成功"), QStringLiteral("记录增加成功"), QStringLiteral("记录删除成功"),
                        QStringLiteral("记录增加成功"), QStringLiteral(":记录创建"), QStringLiteral("记录增加错误！"),
                        QStringLiteral("记录增加错误！")});
}

void proc_cmd10(ChannelHub &hub, int ch, QString &msg)
{
    const QString file = Arg(msg, kFileTag);
    const QString t = MayList(hub, ch, file) ? ListRecords(file, Arg(msg, kItemTag), ch)
                                             : ErrorReply(QStringLiteral("数据库操作错误"));
    SendAndLog(hub, ch, t, QStringLiteral(":数据库记录错误！"), QStringLiteral(":记录清单") + file);
}

void proc_cmd11(ChannelHub &hub, int ch, QString &msg)
{
    const QString file = Arg(msg, kFileTag);
    const QString item = Arg(msg, kItemTag);
    const QString record = Arg(msg, kRecordTag);
    QString t;
    switch (ReadAccess(hub, ch, file, item, record)) {
    case RecordAccess::Full:
        t = ReadRecord(file, item, record);
        break;
    case RecordAccess::OwnRecord:
        t = WithoutPassword(ReadRecord(file, item, record));
        break;
    case RecordAccess::None:
        t = ErrorReply(QStringLiteral("数据库不存在"));
        break;
    }
    if (!t.isEmpty())
        SendAndLog(hub, ch, t, QStringLiteral(":记录读取错误！"), QStringLiteral(":读取记录:") + record);
}

void proc_cmd12(ChannelHub &hub, int ch, QString &msg)
{
    ModifyRecord(hub, ch, msg, false);
}

void proc_cmd13(ChannelHub &hub, int ch, QString &msg)
{
    const QString file = Arg(msg, kFileTag);
    const QString item = Arg(msg, kItemTag);
    const QString record = Arg(msg, kRecordTag);
    int r = kRecordNoDatabase;
    if (MayWrite(hub, ch, file, item, record, QString()))
        r = FamilyAllows(hub, ch, WriteCommand::DeleteRecord, file, item, record, QString())
            ? SetRecord(file, item, record, QString())
            : kRecordWriteFailed;
    AnswerRecordResult(hub, ch, r, file,
                       {QStringLiteral("记录设定成功"), QStringLiteral("记录创建成功"), QStringLiteral("记录删除成功"),
                        QStringLiteral("记录创建成功"), QStringLiteral(":记录创建"), QStringLiteral("记录设定错误！"),
                        QStringLiteral("记录设定错误！")});
}

void proc_cmd14(ChannelHub &hub, int ch, QString &msg)
{
    const QString file = Arg(msg, kFileTag);
    // The search's own answer for a missing database, which names the file.
    const QString t = MayList(hub, ch, file)
        ? FindRecords(file, Arg(msg, kItemTag), Arg(msg, QStringLiteral("记录必选项")),
                      Arg(msg, QStringLiteral("记录任选项")), Arg(msg, QStringLiteral("记录排除项")), ch)
        : QStringLiteral("<ERROR>\r\n数据库") + file + QStringLiteral("不存在\r\n</ERROR>\r\n");
    SendAndLog(hub, ch, t, QStringLiteral(":记录查找错误！"), QStringLiteral(":查找记录") + file);
}

void proc_cmd16(ChannelHub &hub, int ch, QString &msg)
{
    const QString file = Arg(msg, kFileTag);
    const QString t = MayList(hub, ch, file)
        ? QueryRecords(file, Arg(msg, kItemTag), Arg(msg, QStringLiteral("记录查询条件")), ch)
        : kError;
    if (!t.contains(kError)) {
        hub.SendToChannel(ch, t);
        CommandStatus(hub, ch, QStringLiteral(":字段查找记录") + file);
    } else {
        Answer(hub, ch, false, QStringLiteral("记录查找错误！"), QStringLiteral(":记录查找错误！"));
    }
}

void proc_cmd17(ChannelHub &hub, int ch, QString &msg)
{
    const QString file = Arg(msg, kFileTag);
    const QString item = Arg(msg, kItemTag);
    const QString record = Arg(msg, kRecordTag);
    QString t;
    switch (ReadAccess(hub, ch, file, item, record)) {
    case RecordAccess::Full:
        t = ReadRecordBuffered(file, item, record, ch);
        break;
    case RecordAccess::OwnRecord: {
        // The read-ahead would carry the other operators' records: the own
        // record goes alone, without its password.
        const QString own = ReadRecord(file, item, record);
        if (own.contains(kError))
            t = ErrorReply(QStringLiteral("没有找到记录"));
        else
            hub.SendToChannel(ch, WithoutPassword(own));
        break;
    }
    case RecordAccess::None:
        t = ErrorReply(QStringLiteral("数据库操作错误"));
        break;
    }
    if (!t.isEmpty()) {
        hub.SendToChannel(ch, t);
        CommandStatus(hub, ch, QStringLiteral(":记录读取错误！"));
    }
}

void proc_cmd25(ChannelHub &hub, int ch, QString &msg)
{
    ModifyRecord(hub, ch, msg, true);
}
