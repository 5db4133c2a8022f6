#include "WriteRights.h"

#include "ChannelHub.h"
#include "CommandSupport.h"
#include "Database.h"
#include "OperatorLogin.h"
#include "Rights.h"
#include "ServerPath.h"
#include "TagText.h"

namespace {

using C = WriteCommand;

// The commands the windows send to a database they keep records in: the file
// and its items made when missing, the records set one by one.
const QList<WriteCommand> kKeptRecords = {C::CreateDatabase, C::CreateItem, C::ModifyRecord};

QString key(const ChannelHub &hub, const char16_t *name)
{
    return hub.settings().fileFamilyKeys.value(QString::fromUtf16(name));
}

bool folderPattern(const QString &pattern)
{
    return pattern.endsWith(u'\\') || pattern.endsWith(u'/');
}

bool atOrBelowNoCase(const QString &path, const QString &folder)
{
    return path.compare(folder, Qt::CaseInsensitive) == 0
        || (path.size() > folder.size() && path.startsWith(folder, Qt::CaseInsensitive)
            && path.at(folder.size()) == u'/');
}

bool matches(const FileFamily &family, const QStringList &paths)
{
    const QString pattern = RealPathOfSetting(family.pattern);
    for (const QString &p : paths) {
        if (folderPattern(family.pattern) ? atOrBelowNoCase(p, pattern) && p.size() > pattern.size()
                                          : p.compare(pattern, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool holdsAny(ChannelHub &hub, int ch, const QStringList &rights)
{
    for (const QString &r : rights)
        if (HasRight(hub, ch, r))
            return true;
    return false;
}

// A write of the operator item into a file: only a user administrator makes
// a file hold passwords.
bool writesOperatorItem(const WriteAsk &ask)
{
    const QString op = QString::fromUtf16(kOperatorItem);
    if (ask.item == op)
        return true;
    return ask.item.isEmpty() && ask.record == op
        && (ask.command == C::CreateRecord || ask.command == C::ModifyRecord || ask.command == C::ReplaceRecord);
}

bool recordExists(const QString &file, const QString &item, const QString &record)
{
    return ServerPath::fileExists(file) && !ReadRecord(file, item, record).startsWith(QStringLiteral("<ERROR>"));
}

// A device record that every logged-in operator may add: a new record of the
// family's add item, a new photo, or the empty file and items they go into.
bool addsNewDeviceRecord(const FileFamily &family, const WriteAsk &ask)
{
    if (family.addItem.isEmpty())
        return false;
    switch (ask.command) {
    case C::CreateDatabase:
    case C::CreateItem:
        return ask.value.isEmpty() && family.addItem != u"*";
    case C::CreateRecord:
    case C::ModifyRecord:
        return ask.item == family.addItem && !ask.record.isEmpty() && !ask.value.isEmpty()
            && !recordExists(ask.file, ask.item, ask.record);
    case C::Upload:
        return family.addItem == u"*" && !ServerPath::fileExists(ask.file);
    default:
        return false;
    }
}

} // namespace

QList<FileFamily> FileFamilies(const ChannelHub &hub)
{
    const QString system = key(hub, u"系统数据文件夹");
    const QString punches = key(hub, u"考勤信息文件夹");
    const QString staff = key(hub, u"员工信息文件夹");
    const QString admin = QString::fromUtf16(kUserAdminRight);
    const QString corrections = QStringLiteral("考勤修订");
    const QString staffRight = QStringLiteral("员工信息");
    const QString departments = QStringLiteral("部门信息");
    const QString accounts = QStringLiteral("员工账目");
    const QString materials = QStringLiteral("领用物资");
    const QList<WriteCommand> staffFile = {C::CreateDatabase, C::CreateItem, C::DeleteItem, C::ModifyRecord,
                                           C::DeleteRecord};
    return {
        {QStringLiteral("操作记录"), key(hub, u"操作记录文件夹"), {}, kKeptRecords, {}},
        {QStringLiteral("开锁记录"), punches + key(hub, u"开锁记录文件夹"), {admin}, kKeptRecords,
         QStringLiteral("门禁开锁记录")},
        {QStringLiteral("考勤记录"), punches, {corrections},
         {C::CreateDatabase, C::CreateItem, C::DeleteItem, C::CreateRecord, C::ModifyRecord},
         QStringLiteral("上班记录")},
        {QStringLiteral("考勤结果"), key(hub, u"考勤结果文件夹"), {corrections}, kKeptRecords, {}},
        {QStringLiteral("考勤照片"), key(hub, u"考勤照片文件夹"), {admin}, {C::Upload}, QStringLiteral("*")},
        {QStringLiteral("门岗照片"), key(hub, u"门岗照片文件夹"), {admin}, {C::Upload}, QStringLiteral("*")},
        {QStringLiteral("员工账目"), staff + key(hub, u"员工账目文件夹"), {accounts}, kKeptRecords, {}},
        {QStringLiteral("员工信息"), staff + key(hub, u"员工信息数据库"),
         {staffRight, departments, accounts, materials}, staffFile, {}},
        {QStringLiteral("员工简明信息"), staff + key(hub, u"员工简明信息数据库"), {staffRight, departments}, staffFile,
         {}},
        {QStringLiteral("员工信息历史"), staff + key(hub, u"员工信息数据库历史"), {staffRight}, kKeptRecords, {}},
        {QStringLiteral("员工简明信息历史"), staff + key(hub, u"员工简明信息数据库历史"), {staffRight}, kKeptRecords,
         {}},
        {QStringLiteral("员工照片"), key(hub, u"员工照片文件夹"), {staffRight}, {C::Upload}, {}},
        {QStringLiteral("分类参数"), system + key(hub, u"分类名称数据库"), {QStringLiteral("分类参数")}, kKeptRecords,
         {}},
        {QStringLiteral("工作日"), system + key(hub, u"工作日数据库"), {QStringLiteral("参数设定")}, kKeptRecords, {}},
        {QStringLiteral("操作员"), hub.settings().User_Define_file, {admin}, {}, {}, true},
    };
}

const FileFamily *FamilyOf(const QList<FileFamily> &families, const QString &file)
{
    const QStringList paths = RealPathsOf(file);
    for (const FileFamily &f : families)
        if (!TrimBlanks(f.pattern).isEmpty() && matches(f, paths))
            return &f;
    return nullptr;
}

bool WriteAllowed(ChannelHub &hub, int ch, const WriteAsk &ask)
{
    if (hub.UserName(ch).isEmpty())
        return false;
    if (HasRight(hub, ch, QString::fromUtf16(kUserAdminRight)))
        return true;
    if (ask.command == C::DeleteDatabase || ask.command == C::Rename || ask.command == C::Copy)
        return false;
    // The operator file keeps its own rule: the own password only.
    if (IsOperatorFile(hub, ask.file))
        return true;
    if (writesOperatorItem(ask))
        return false;
    const QList<FileFamily> families = FileFamilies(hub);
    const FileFamily *family = FamilyOf(families, ask.file);
    if (!family) {
        CommandStatus(hub, ch, QStringLiteral(":文件不属任何文件族:") + ask.file);
        return true;
    }
    if (!family->commands.contains(ask.command))
        return false;
    if (family->rights.isEmpty() || holdsAny(hub, ch, family->rights))
        return true;
    return addsNewDeviceRecord(*family, ask);
}
