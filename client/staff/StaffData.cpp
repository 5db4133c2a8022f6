#include "StaffData.h"

#include <algorithm>

#include <ShellEnv.h>

#include <Clock.h>
#include <ClientTagText.h>
#include <CommonSub.h>
#include <Prompt.h>
#include <ReplyKind.h>
#include <ServApiCommands.h>
#include <StationChanges.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>

namespace {

QString Setting(const char16_t *control)
{
    return ShellEnv::current().setting(QString::fromUtf16(control));
}

// A 16-bit count of the settings store; a value below 10 would make every
// list useless, so it is put back to the default there.
int LimitSetting(const QString &control, int fallback)
{
    bool ok = false;
    const int value = TrimBlank(ShellEnv::current().setting(control)).toInt(&ok);
    if (!ok || value < 10 || value > 32767) {
        ShellEnv::current().setSetting(control, QString::number(fallback));
        return fallback;
    }
    return value;
}

// A read that brought no record: nothing arrived, or the server's error reply.
bool ReadFailed(const QString &text)
{
    return text.isEmpty() || IsErrorReply(text);
}

// Category entries are looked up by these names only: 记录01 ... 记录99, 记录100 ...
QString EntryName(int i)
{
    return u"记录"_qs + QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'));
}

template<typename List>
void AppendAll(List *list, const QStringList &names)
{
    if (!list)
        return;
    for (const QString &name : names)
        list->addItem(name);
}

} // namespace

QString BriefFile() { return Setting(u"YgxxPath") + Setting(u"YgJmxx"); }
QString DetailFile() { return Setting(u"YgxxPath") + Setting(u"Ygxx"); }
QString BriefHistoryFile() { return Setting(u"YgxxPath") + Setting(u"YgJmxxLs"); }
QString DetailHistoryFile() { return Setting(u"YgxxPath") + Setting(u"YgxxLs"); }
QString CategoryFile() { return Setting(u"XtsjLj") + Setting(u"Flmcxx"); }

int DeptMaxValue() { return LimitSetting(u"DeptMax"_qs, 100); }
int EmplMaxValue() { return LimitSetting(u"EmplMax"_qs, 1000); }

StaffNames ReadStaffNames(const std::function<QString(int i)> &entry, int most)
{
    StaffNames out;
    for (int i = 1;; ++i) {
        const QString name = entry(i);
        if (name.isEmpty()) {
            out.failed = ApiLastListFailed();
            break;
        }
        if (most >= 0 && out.names.size() >= most) {
            out.cut = true;
            break;
        }
        out.names << name;
    }
    return out;
}

StaffNames DepartmentStaff(const QString &briefFile, const QString &department, int most)
{
    return ReadStaffNames([&](int i) { return ApiListRecords(briefFile, department, i); }, most);
}

void ListingGaps::take(const QString &department, const StaffNames &names)
{
    if (names.cut && !m_cut.contains(department))
        m_cut << department;
    m_failed = m_failed || names.failed;
}

QString ListingGaps::CutNotice(const QStringList &departments, int most)
{
    return departments.join(u"、"_qs) + QStringLiteral("部门员工超过单部门员工最大数%1，只列出前%1名！").arg(most)
           + u"（可在系统参数设定中修改单部门员工最大数）"_qs;
}

void ListingGaps::tell(int most, QWidget *owner) const
{
    if (!m_cut.isEmpty())
        Prompt::show(CutNotice(m_cut, most), u"提示"_qs, Prompt::Ok, Prompt::Information, owner);
    if (m_failed)
        TellReadFailed();
}

QString PartTimeName(const QString &department)
{
    return department + u"（兼职）"_qs;
}

QStringList ListItemNames(const QString &file, int most)
{
    QStringList names;
    for (int i = 1; i <= most; ++i) {
        const QString name = ApiListItems(file, i);
        if (name.isEmpty()) {
            if (ApiLastListFailed())
                TellReadFailed();
            break;
        }
        if (name != QString::fromUtf16(kHeaderItem))
            names << name;
    }
    return names;
}

QStringList ListDepartments()
{
    return ListItemNames(BriefFile(), DeptMaxValue());
}

void LoadBmToList(QComboBox *list) { AppendAll(list, ListDepartments()); }
void LoadBmToList(QListWidget *list) { AppendAll(list, ListDepartments()); }

int AddDepartment(const QString &name)
{
    const QString detail = DetailFile();
    ApiCreateDatabase(detail);
    const int r1 = ApiCreateItem(detail, name, QString()) == 0 ? 0 : 1;
    QCoreApplication::processEvents();
    const QString brief = BriefFile();
    ApiCreateDatabase(brief);
    const int r2 = ApiCreateItem(brief, name, QString()) == 0 ? 0 : 1;
    QCoreApplication::processEvents();
    return 2 * r1 + r2;
}

int DeleteDepartment(const QString &name)
{
    const QString brief = BriefFile();
    // The detail file is asked too: its records are the employees' full
    // records, and a brief item emptied by hand must not take them along.
    if (!ApiListRecords(brief, name, 1).isEmpty() || !ApiListRecords(DetailFile(), name, 1).isEmpty())
        return -1;
    const int r1 = ApiDeleteItem(brief, name) == 0 ? 0 : 1;
    QCoreApplication::processEvents();
    const int r2 = ApiDeleteItem(DetailFile(), name) == 0 ? 0 : 1;
    return 2 * r1 + r2;
}

QStringList CategoryContents(const QString &file, const QString &category)
{
    constexpr int kMostEntries = 2000;
    QStringList contents;
    const QString text = ApiReadRecord(file, QString(), category);
    for (int i = 1; i <= kMostEntries; ++i) {
        const QString entry = ClientGetTagValue(text, EntryName(i));
        if (entry.isEmpty())
            break;
        contents << ClientGetTagValue(entry, u"内容"_qs);
    }
    return contents;
}

void load_ParaList(QComboBox *Lst, const QString &dbf, const QString &Subj)
{
    if (Lst && Lst->count() == 0)
        AppendAll(Lst, CategoryContents(dbf, Subj));
}

void load_ParaList(QListWidget *Lst, const QString &dbf, const QString &Subj)
{
    if (Lst && Lst->count() == 0)
        AppendAll(Lst, CategoryContents(dbf, Subj));
}

const QStringList &BriefFields()
{
    static const QStringList fields = {
        u"编号"_qs,     u"工号"_qs,     u"姓名"_qs,     u"所在部门"_qs, u"职务"_qs,     u"兼职部门1"_qs,
        u"兼职职务1"_qs, u"兼职部门2"_qs, u"兼职职务2"_qs, u"性别"_qs,     u"联系电话"_qs, u"照片"_qs,
        u"考勤时段"_qs, u"识别卡号"_qs, u"生日"_qs,     u"状态"_qs};
    return fields;
}

QString MakeEmployeeBrief(const QString &record)
{
    QString brief;
    for (const QString &field : BriefFields())
        brief = ClientSetTagValue(brief, field, ClientGetTagValue(record, field));
    return brief;
}

QString EmployeePhotoName(const QString &name, const QString &number, const QString &localPath)
{
    // The extension is taken from the file's own name: a "." in a folder name
    // would carry the folder path into the server name, which the server
    // refuses, and the record would then name a photo that is not there.
    const qsizetype slash = std::max(localPath.lastIndexOf(u'\\'), localPath.lastIndexOf(u'/'));
    const qsizetype dot = localPath.indexOf(u'.', slash + 1);
    return name + number + (dot >= 0 ? localPath.mid(dot) : QString());
}

QString AddHistoryFields(const QString &record, const QString &date, const QString &operatorName)
{
    QString text = ClientSetTagValue(record, u"处理日期"_qs, date);
    return ClientSetTagValue(text, u"操作人"_qs, operatorName);
}

QString PartTimeConditions(const QString &department, bool home)
{
    QStringList objects = {u"兼职部门1"_qs, u"兼职部门2"_qs};
    if (home)
        objects << u"所在部门"_qs;
    QString text = u"<记录查询条件>\r\n"_qs;
    for (int k = 0; k < objects.size(); ++k) {
        const QString n = QStringLiteral("%1").arg(k, 2, 10, QChar(u'0'));
        text += u'<' + n + u">\r\n<关系>或者</关系>\r\n<对象>"_qs + objects[k] + u"</对象>\r\n<条件>等于</条件>\r\n<目标>"_qs
            + department + u"</目标>\r\n</"_qs + n + u">\r\n"_qs;
    }
    return text + u"</记录查询条件>\r\n"_qs;
}

QString GetMaxBh(const QStringList &departments)
{
    static const QString conditions = u"<记录查询条件>\r\n<00>\r\n<关系></关系>\r\n<对象>编号</对象>\r\n"
                                      u"<条件>数值最大</条件>\r\n<目标></目标>\r\n</00>\r\n</记录查询条件>\r\n"_qs;
    const QString brief = BriefFile();
    qint64 largest = 0;
    for (const QString &department : departments) {
        for (int i = 1;; ++i) {
            const QString name = ApiQueryRecords(brief, department, conditions, i);
            if (name.isEmpty()) {
                // The largest number may be among those not read.
                if (ApiLastListFailed()) {
                    TellReadFailed();
                    return QString();
                }
                break;
            }
            largest = std::max(largest, TrimBlank(name).toLongLong());
        }
    }
    return QStringLiteral("%1").arg(largest, 3, 10, QChar(u'0'));
}

QString NextAutoNumber(const QString &M)
{
    const qint64 next = TrimBlank(M).toLongLong() + 1;
    return QStringLiteral("%1").arg(next, int(M.size()), 10, QChar(u'0'));
}

namespace {

// Writes the history copy under a name of its own: deletions within one
// second would otherwise share the time stamp and the later would replace
// the earlier copy.
bool WriteDetailHistory(const QString &file, const QString &text)
{
    const QString item = QString::fromUtf16(kHistoryItem);
    const QString stamp = Clock::now().toString(u"yyMMddHHmmss"_qs);
    constexpr int kMostSuffixes = 100;
    for (int k = 0; k < kMostSuffixes; ++k) {
        const QString name = k == 0 ? stamp : stamp + u'_' + QString::number(k);
        if (ReadFailed(ApiReadRecord(file, item, name)))
            return ApiModifyRecord(file, item, name, text) == 0;
    }
    return false;
}

void PrepareHistoryFile(const QString &file)
{
    ApiCreateDatabase(file);
    ApiCreateItem(file, QString::fromUtf16(kHistoryItem), QString());
}

} // namespace

void TellEmployeesChanged()
{
    TellStationChanged(BriefFile());
}

bool StoreEmployeeBrief(const QString &department, const QString &number, const QString &record)
{
    if (ApiModifyRecord(BriefFile(), department, number, MakeEmployeeBrief(record)) != 0)
        return false;
    TellEmployeesChanged();
    return true;
}

bool DelYgxx(const QString &department, const QString &number)
{
    ShellEnv &env = ShellEnv::current();
    const QString date = Clock::today().toString(u"yyyy-MM-dd"_qs);
    const QString brief = BriefFile();
    const QString briefRecord = ApiReadRecord(brief, department, number);

    // A record is deleted only once its history copy stands, so no failure
    // on the way can lose an employee.
    bool briefDeleted = false;
    if (!ReadFailed(briefRecord)) {
        const QString history = BriefHistoryFile();
        PrepareHistoryFile(history);
        const bool briefKept = ApiModifyRecord(history, QString::fromUtf16(kHistoryItem), number,
                                    AddHistoryFields(briefRecord, date, env.operatorName()))
            == 0;
        briefDeleted = briefKept && ApiDeleteRecord(brief, department, number) == 0;
    }
    if (!briefDeleted) {
        Prompt::show(u"信息删除失败！"_qs, u"提示"_qs, Prompt::Ok, Prompt::Information);
        return false;
    }
    TellEmployeesChanged();
    env.DispMsg(u"简明信息删除成功！"_qs, u"提示"_qs);
    env.DispMsg(u"简明信息删除后成功存入简明历史纪录库中！"_qs, u"提示"_qs);

    const QString detail = DetailFile();
    const QString detailRecord = ApiReadRecord(detail, department, number);
    if (!ReadFailed(detailRecord)) {
        const QString history = DetailHistoryFile();
        PrepareHistoryFile(history);
        if (WriteDetailHistory(history, AddHistoryFields(detailRecord, date, env.operatorName()))
            && ApiDeleteRecord(detail, department, number) == 0) {
            env.DispMsg(u"信息删除成功！"_qs, u"提示"_qs);
            env.DispMsg(u"信息删除后成功存入历史纪录库中！"_qs, u"提示"_qs);
        } else {
            Prompt::show(u"员工详细信息删除失败！"_qs, u"提示"_qs, Prompt::Ok, Prompt::Warning);
        }
    }
    env.SaveLogRec(u"删除员工信息"_qs, u"员工部门:"_qs + department + u",编号:"_qs + number);
    return true;
}
