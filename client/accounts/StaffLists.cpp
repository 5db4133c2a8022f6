#include "StaffLists.h"

#include <ShellEnv.h>

#include <ClientTagText.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <Numbers.h>
#include <ServApiCommands.h>

#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>


namespace {

int LimitOf(const ShellEnv &env, const QString &control, int fallback)
{
    bool ok = false;
    const double v = env.setting(control).trimmed().toDouble(&ok);
    if (!ok || v < 10)
        return fallback;
    return int(v);
}

} // namespace

int EmplMaxOf(const ShellEnv &env)
{
    return LimitOf(env, QStringLiteral("EmplMax"), 1000);
}

int DeptMaxOf(const ShellEnv &env)
{
    return LimitOf(env, QStringLiteral("DeptMax"), 100);
}

void CorrectListLimits(ShellEnv &env)
{
    bool ok = false;
    double v = env.setting(QStringLiteral("DeptMax")).trimmed().toDouble(&ok);
    if (!ok || v < 10)
        env.setSetting(QStringLiteral("DeptMax"), QStringLiteral("100"));
    v = env.setting(QStringLiteral("EmplMax")).trimmed().toDouble(&ok);
    if (!ok || v < 10)
        env.setSetting(QStringLiteral("EmplMax"), QStringLiteral("1000"));
}

void LoadDepartmentsToList(const ShellEnv &env, QComboBox *ComBm)
{
    const QString file = BriefFile();
    const int most = DeptMaxOf(env);
    for (int i = 1; i <= most; ++i) {
        const QString name = ApiListItems(file, i);
        if (name.isEmpty())
            break;
        if (name != QStringLiteral("库说明"))
            ComBm->addItem(name);
    }
}

void LoadCategoryToList(QListWidget *Lst, const QString &dbf, const QString &Subj)
{
    if (Lst->count() > 0)
        return;
    const QString category = ApiReadRecord(dbf, QString(), Subj);
    if (IsErrorReply(category))
        return;
    for (int k = 1; k <= kMaxCategoryEntries; ++k) {
        const QString entry =
            ClientGetTagValue(category, QStringLiteral("记录") + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')));
        if (entry.isEmpty())
            break;
        Lst->addItem(ClientGetTagValue(entry, QStringLiteral("内容")));
    }
}

void FillOrderLists(const ShellEnv &env, const QComboBox *ComBm, QListWidget *Bmtmp, QListWidget *Zwtmp)
{
    const QString file = CategoryFile();
    LoadCategoryToList(Zwtmp, file, QStringLiteral("岗位定义"));
    LoadCategoryToList(Bmtmp, file, QStringLiteral("部门名称"));
    for (int i = 0; i + 1 < ComBm->count(); ++i) {
        const QString d = ComBm->itemText(i).trimmed();
        bool known = false;
        for (int j = 0; j < Bmtmp->count() && !known; ++j)
            known = Bmtmp->item(j)->text().trimmed() == d;
        if (!known)
            Bmtmp->addItem(d);
    }
}

QStringList ListTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList ComboTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

ListingGaps WalkStaff(const StaffWalk &walk)
{
    ListingGaps gaps;
    const QString &d = walk.chosen;
    if (d == QString::fromUtf16(kAllDepartments)) {
        for (const QString &e : walk.departments) {
            if (e == d)
                continue;
            const StaffNames staff = DepartmentStaff(walk.briefFile, e, walk.emplMax);
            gaps.take(e, staff);
            for (const QString &name : staff.names)
                walk.addEmployee(e, name);
            if (walk.stopped())
                return gaps;
        }
        return gaps;
    }
    const StaffNames own = DepartmentStaff(walk.briefFile, d, walk.emplMax);
    gaps.take(d, own);
    for (const QString &name : own.names) {
        walk.addEmployee(d, name);
        if (walk.stopped())
            break;
    }
    if (!walk.partTime)
        return gaps;
    for (const QString &e : walk.departments) {
        if (e == d)
            continue;
        const StaffNames staff = ReadStaffNames(
            [&](int i) { return ApiQueryRecords(walk.briefFile, e, walk.partTimeCondition, i); }, walk.emplMax);
        gaps.take(PartTimeName(e), staff);
        for (const QString &name : staff.names)
            walk.addEmployee(e, name);
        if (walk.stopped())
            return gaps;
    }
    return gaps;
}

void OrderByClickedHeader(FlexGrid &grid, const QStringList &departmentOrder, const QStringList &postOrder)
{
    if (grid.Rows() <= 1 || grid.MouseRow() != 0)
        return;
    const int c = grid.MouseCol();
    const QString header = grid.TextMatrix(0, c);
    const QStringList *order = nullptr;
    if (header == QStringLiteral("所在部门"))
        order = &departmentOrder;
    else if (header == QStringLiteral("职务"))
        order = &postOrder;
    if (!order) {
        SortByClickedHeader(grid);
        return;
    }
    QList<QStringList> rows;
    for (int r = 1; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int col = 0; col < grid.Cols(); ++col)
            cells << grid.TextMatrix(r, col);
        rows << cells;
    }
    qsizetype placed = 0;
    for (const QString &entry : *order) {
        const QString v = entry.trimmed();
        for (qsizetype i = placed; i < rows.size(); ++i) {
            if (rows.at(i).value(c).trimmed() == v) {
                rows.move(i, placed);
                ++placed;
            }
        }
    }
    for (int r = 1; r < grid.Rows(); ++r)
        for (int col = 0; col < grid.Cols(); ++col)
            grid.setTextMatrix(r, col, rows.at(r - 1).at(col));
}

namespace {

class FixedColumnsKeeper : public QObject
{
public:
    explicit FixedColumnsKeeper(FlexGrid &grid)
        : QObject(&grid)
        , m_grid(grid)
    {
        grid.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_grid && event->type() == QEvent::Show) {
            // The adapter places its scroll position in a call it posts on
            // showing; this one is posted behind it.
            QTimer::singleShot(0, this, [this] {
                QTimer::singleShot(0, this, [this] { m_grid.table()->horizontalScrollBar()->setValue(0); });
            });
        }
        return false;
    }

private:
    FlexGrid &m_grid;
};

} // namespace

void KeepFixedColumnsInView(FlexGrid &grid)
{
    new FixedColumnsKeeper(grid);
}
