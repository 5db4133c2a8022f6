#include "FrmYgxx.h"

#include "EmployeeChange.h"
#include "StaffData.h"
#include <ShellEnv.h>
#include "StaffWidgets.h"

#include <Clock.h>
#include <ClientTagText.h>
#include <CommonSub.h>
#include <FileTransfer.h>
#include <FlexGrid.h>
#include <ItemRecords.h>
#include <Prompt.h>
#include <RecordEdit.h>
#include <RecordGrid.h>
#include <ReplyKind.h>
#include <ServApiCommands.h>
#include <WaitScope.h>
#include <WindowEffects.h>
#include <WindowOwner.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {
constexpr int kButtonRefreshMs = 500;
const QString kListCaption = u"员工信息清单"_qs;

FrmYgxx::Query &CurrentStaffQuery()
{
    static FrmYgxx::Query query;
    return query;
}

FrmYgxx::Query &DepartedStaffQuery()
{
    static FrmYgxx::Query query;
    return query;
}

EditorFactory &Factory()
{
    static EditorFactory factory;
    return factory;
}

QString Number3(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
}

const QStringList &FixedTitles()
{
    static const QStringList titles = {u"序号"_qs, u"编号"_qs, u"工号"_qs, u"姓名"_qs, u"所在部门"_qs};
    return titles;
}

const QStringList &DefaultTitles()
{
    static const QStringList titles = {u"序号"_qs,     u"编号"_qs,      u"工号"_qs,      u"姓名"_qs,
                                       u"所在部门"_qs, u"职务"_qs,      u"性别"_qs,      u"联系电话"_qs,
                                       u"备注说明"_qs, u"照片"_qs,      u"兼职部门1"_qs, u"兼职职务1"_qs,
                                       u"兼职部门2"_qs, u"兼职职务2"_qs, u"识别卡号"_qs,  u"状态"_qs};
    return titles;
}

QStringList Entries(const QListWidget *list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

// A name from data reduced to a plain file name, so a download can never be
// written outside the work folder.
QString PlainFileName(const QString &name)
{
    QString plain = name;
    plain.replace(u'\\', u'/');
    plain = plain.mid(plain.lastIndexOf(u'/') + 1);
    if (plain == u"."_qs || plain == u".."_qs)
        return QString();
    return plain;
}
} // namespace

void FrmYgxx::setEditorFactory(EditorFactory factory)
{
    Factory() = std::move(factory);
}

void FrmYgxx::setStaffQueries(Query current, Query former)
{
    CurrentStaffQuery() = std::move(current);
    DepartedStaffQuery() = std::move(former);
}

void FrmYgxx::LoadBmToList(QComboBox *ComBm) { ::LoadBmToList(ComBm); }
void FrmYgxx::LoadBmToList(QListWidget *ComBm) { ::LoadBmToList(ComBm); }

FrmYgxx::FrmYgxx(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"FrmYgxx"_qs);
    setWindowTitle(u"员工信息管理"_qs);

    auto *label1 = new QLabel(u"部门"_qs, this);
    label1->setToolTip(u"若没有部门，可从“部门信息管理”中添加部门！"_qs);
    m_ComBm = new QComboBox(this);
    m_ComBm->setObjectName(u"ComBm"_qs);
    m_ComBm->setToolTip(u"通过选择部门，可查看该部门内的所有员工信息！"_qs);
    m_ComBm->setMinimumContentsLength(12);
    m_TxtBh = new QLineEdit(this);
    m_TxtBh->setToolTip(u"输入员工编号！"_qs);
    m_TxtXm = new QLineEdit(this);
    m_TxtXm->setToolTip(u"输入员工姓名！"_qs);
    m_YgqdFrm = new QGroupBox(kListCaption, this);
    m_YgxxQd = new FlexGrid(m_YgqdFrm);
    m_YgxxQd->setObjectName(u"YgxxQd"_qs);
    m_YgxxQd->setToolTip(u"请选择要操作的记录进行相应的操作！点击标题行可以进行相应的升降序排队。部门、职务的顺序可以根据分类名称中部门定义和岗位定义的次序决定。标题由分类名称“员工清单标题定义”决定。"_qs);
    m_BtTmp = new QListWidget(m_YgqdFrm);
    m_BtTmp->hide();
    m_Zwtmp = new QListWidget(this);
    m_Zwtmp->hide();
    m_Bmtmp = new QListWidget(this);
    m_Bmtmp->hide();
    auto *frameLayout = new QVBoxLayout(m_YgqdFrm);
    frameLayout->addWidget(m_YgxxQd);

    m_CmdAdd = MakePictureButton(this, QStyle::SP_FileIcon, u"增加"_qs, u"若有新员工，请单击本按钮，然后输入信息！"_qs);
    m_CmdModify = MakePictureButton(this, QStyle::SP_FileDialogContentsView, u"修改"_qs,
                                    u"请先从上边列表框中选择员工记录，单击本按钮后，输入修改信息！修改指定的用户信息，即用输入的信息替换清单中的内容"_qs);
    m_EditCmd = MakePictureButton(this, QStyle::SP_FileDialogDetailedView, u"编辑"_qs,
                                  u"请先从上边列表框中选择员工记录，单击本按钮后，编辑输入修改信息！修改指定的用户信息，即用输入的信息替换清单中的内容"_qs);
    m_CmdDel = MakePictureButton(this, QStyle::SP_TrashIcon, u"删除"_qs, u"请先从上边列表框中选择员工信息记录！"_qs);
    m_Scancmd = MakePictureButton(this, QStyle::SP_FileDialogListView, u"查询"_qs, u"若要查询员工信息，请单击本按钮！"_qs);
    m_HistCmd = MakePictureButton(this, QStyle::SP_BrowserReload, u"离职"_qs, u"查询离职员工信息，请单击本按钮！"_qs);
    m_CmdPrint = MakePictureButton(this, QStyle::SP_DialogSaveButton, u"花名册"_qs, u"打印员工花名册！"_qs);
    m_Tj_cmd = MakePictureButton(this, QStyle::SP_FileDialogInfoView, u"编制"_qs, u"统计部门各人数和岗位人员分布"_qs);
    m_CmdPrint->setEnabled(false);

    auto *top = new QHBoxLayout;
    top->addWidget(label1);
    top->addWidget(m_ComBm, 2);
    top->addSpacing(12);
    top->addWidget(new QLabel(u"员工编号"_qs, this));
    top->addWidget(m_TxtBh, 1);
    top->addWidget(new QLabel(u"姓名"_qs, this));
    top->addWidget(m_TxtXm, 1);
    auto *buttons = new QHBoxLayout;
    for (QToolButton *b : {m_CmdAdd, m_CmdModify, m_EditCmd, m_CmdDel, m_Scancmd, m_HistCmd, m_Tj_cmd, m_CmdPrint})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_YgqdFrm, 1);
    layout->addLayout(buttons);
    resize(820, 520);

    connect(m_ComBm, &QComboBox::activated, this, [this] { ComBm_Click(); });
    connect(m_YgxxQd, &FlexGrid::clicked, this, &FrmYgxx::YgxxQd_Click);
    connect(m_CmdDel, &QToolButton::clicked, this, &FrmYgxx::CmdDel_Click);
    connect(m_CmdAdd, &QToolButton::clicked, this, &FrmYgxx::CmdAdd_Click);
    connect(m_CmdModify, &QToolButton::clicked, this, &FrmYgxx::CmdModify_Click);
    connect(m_EditCmd, &QToolButton::clicked, this, &FrmYgxx::EditCmd_Click);
    connect(m_Tj_cmd, &QToolButton::clicked, this, &FrmYgxx::Tj_cmd_Click);
    connect(m_CmdPrint, &QToolButton::clicked, this, &FrmYgxx::CmdPrint_Click);
    connect(m_Scancmd, &QToolButton::clicked, this, &FrmYgxx::Scancmd_Click);
    connect(m_HistCmd, &QToolButton::clicked, this, &FrmYgxx::HistCmd_Click);

    DeptMaxValue();
    EmplMaxValue();
    {
        WaitScope scope(this);
        const QString categories = CategoryFile();
        m_BtTmp->clear();
        load_ParaList(m_BtTmp, categories, u"员工清单标题定义"_qs);
        setTitles();
        m_mayEdit = ShellEnv::current().hasPrivilege(u"员工信息"_qs);
        for (QToolButton *b : {m_CmdAdd, m_CmdDel, m_CmdModify, m_EditCmd})
            b->setEnabled(m_mayEdit);
        AutoFitColumns(*m_YgxxQd, this);
        load_ParaList(m_Zwtmp, categories, u"岗位定义"_qs);
        load_ParaList(m_Bmtmp, categories, u"部门名称"_qs);
        ::LoadBmToList(m_ComBm);
        m_ComBm->addItem(QString::fromUtf16(kAllDepartments));
        QStringList order;
        for (const QString &entry : Entries(m_Bmtmp))
            order << entry.trimmed();
        for (int i = 0; i + 1 < m_ComBm->count(); ++i) {
            const QString department = m_ComBm->itemText(i).trimmed();
            if (!order.contains(department)) {
                order << department;
                m_Bmtmp->addItem(department);
            }
        }
        m_ComBm->setCurrentIndex(-1);
    }
    SetComboDropHeight(m_ComBm);
    m_Timer1 = new QTimer(this);
    connect(m_Timer1, &QTimer::timeout, this, &FrmYgxx::Timer1_Timer);
    m_Timer1->start(kButtonRefreshMs);
}

FrmYgxx::~FrmYgxx() = default;

QString FrmYgxx::listedDepartment() const
{
    return m_ComBm->property("Tag").toString();
}

void FrmYgxx::setTitles()
{
    QStringList titles = FixedTitles();
    const bool own = m_BtTmp->count() > 0;
    titles = own ? FixedTitles() + Entries(m_BtTmp) : DefaultTitles();
    m_YgxxQd->setRows(1);
    m_YgxxQd->setFixedRows(1);
    m_YgxxQd->setCols(int(titles.size()));
    m_YgxxQd->setFixedCols(1);
    for (int c = 0; c < titles.size(); ++c) {
        m_YgxxQd->setTextMatrix(0, c, titles[c]);
        if (c <= 1)
            m_YgxxQd->setColAlignment(c, Qt::AlignCenter);
        else if (!own)
            m_YgxxQd->setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void FrmYgxx::appendRecordRow(const QString &record, RunningColumnFit &columns)
{
    const int row = m_YgxxQd->Rows();
    m_YgxxQd->setRows(row + 1);
    m_YgxxQd->setTextMatrix(row, 0, Number3(row));
    for (int c = 1; c < m_YgxxQd->Cols(); ++c)
        m_YgxxQd->setTextMatrix(row, c, TrimBlank(ClientGetTagValue(record, m_YgxxQd->TextMatrix(0, c))));
    // Fitted after every row as always, measuring only the new one.
    columns.fit();
}

void FrmYgxx::ComBm_Click()
{
    m_ComBm->setEnabled(false);
    const QString d = m_ComBm->currentText();
    // The grid now belongs to this choice: a listing of another department
    // still running stops at its next reply instead of adding its rows.
    MarkContentChanged(this);
    WaitScope scope(this);
    if (!d.isEmpty()) {
        m_YgqdFrm->setTitle(d + kListCaption);
        m_YgxxQd->setRows(1);
        m_TxtBh->clear();
        m_TxtXm->clear();
        const QString brief = BriefFile();
        const QString detail = DetailFile();
        const int most = EmplMaxValue();
        QStringList departments;
        if (d == QString::fromUtf16(kAllDepartments)) {
            for (int i = 0; i + 1 < m_ComBm->count(); ++i)
                departments << m_ComBm->itemText(i);
        } else {
            departments << d;
        }
        // EmplMax bounds what the list shows of a department, not what is
        // there: a department cut at it is named once the listing is done.
        ListingGaps gaps;
        {
            // The rows appear at most every few tenths of a second while they
            // come, not in a repaint of the whole grid inside every wait.
            GridPaintHold hold(*m_YgxxQd, kGridProgressPaintMs);
            RunningColumnFit columns(*m_YgxxQd);
            const auto append = [&](const QString &record) {
                appendRecordRow(record, columns);
                hold.progress();
            };
            for (const QString &department : departments) {
                const StaffNames staff = DepartmentStaff(brief, department, most);
                if (scope.stale())
                    return;
                gaps.take(department, staff);
                // The department's records come in one reply, not a few a reply.
                ItemRecords details(detail, department);
                for (const QString &n : staff.names) {
                    ReplyKind kind = ReplyKind::Ok;
                    const QString record = details.record(n, &kind);
                    if (scope.stale())
                        return;
                    // The rows that could be read stay; that the list is not
                    // whole is told once, at its end.
                    if (kind == ReplyKind::Failed)
                        gaps.noteFailed();
                    else
                        append(record);
                }
            }
            if (d != QString::fromUtf16(kAllDepartments)) {
                const QString conditions = PartTimeConditions(d);
                for (int k = 0; k < m_ComBm->count(); ++k) {
                    const QString dk = m_ComBm->itemText(k);
                    if (dk == d)
                        continue;
                    const StaffNames staff =
                        ReadStaffNames([&](int i) { return ApiQueryRecords(brief, dk, conditions, i); }, most);
                    if (scope.stale())
                        return;
                    gaps.take(PartTimeName(dk), staff);
                    for (const QString &n : staff.names) {
                        ReplyKind kind = ReplyKind::Ok;
                        const QString record = ApiReadRecordBuffered(brief, dk, n, &kind);
                        if (scope.stale())
                            return;
                        if (kind == ReplyKind::Failed)
                            gaps.noteFailed();
                        else
                            append(ClientSetTagValue(record, u"所在部门"_qs, dk));
                    }
                }
            }
        }
        gaps.tell(most, this);
    }
    m_ComBm->setProperty("Tag", m_ComBm->currentText());
    m_ComBm->setEnabled(true);
}

void FrmYgxx::selectDepartment(const QString &department)
{
    int index = m_ComBm->findText(department);
    if (index < 0) {
        // A department added since the window opened goes before 所有部门.
        index = std::max(0, m_ComBm->count() - 1);
        m_ComBm->insertItem(index, department);
    }
    m_ComBm->setCurrentIndex(index);
}

void FrmYgxx::orderRowsBy(int col, const QStringList &order)
{
    const int rows = m_YgxxQd->Rows();
    const int cols = m_YgxxQd->Cols();
    struct Row
    {
        qsizetype rank;
        QStringList cells;
    };
    std::vector<Row> data;
    for (int r = 1; r < rows; ++r) {
        Row row;
        const qsizetype at = order.indexOf(m_YgxxQd->TextMatrix(r, col).trimmed());
        row.rank = at < 0 ? order.size() : at;
        for (int c = 0; c < cols; ++c)
            row.cells << m_YgxxQd->TextMatrix(r, c);
        data.push_back(std::move(row));
    }
    std::stable_sort(data.begin(), data.end(), [](const Row &a, const Row &b) { return a.rank < b.rank; });
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            m_YgxxQd->setTextMatrix(r, c, data[size_t(r - 1)].cells[c]);
}

void FrmYgxx::YgxxQd_Click(int row, int col)
{
    if (m_YgxxQd->Rows() < 2)
        return;
    const QString title = m_YgxxQd->TextMatrix(0, col);
    if (row == 0) {
        if (title == u"所在部门"_qs) {
            QStringList order;
            for (const QString &entry : Entries(m_Bmtmp))
                order << entry.trimmed();
            // The last entry takes no place of its own: its rows stay behind.
            if (!order.isEmpty())
                order.removeLast();
            orderRowsBy(col, order);
        } else if (title == u"职务"_qs) {
            QStringList order;
            for (const QString &entry : Entries(m_Zwtmp))
                order << entry.trimmed();
            orderRowsBy(col, order);
        } else {
            SortByClickedHeader(*m_YgxxQd);
        }
        return;
    }
    const int current = m_YgxxQd->Row();
    if (current < 1)
        return;
    m_TxtBh->setText(m_YgxxQd->TextMatrix(current, FindColumn(*m_YgxxQd, u"编号"_qs)));
    m_TxtXm->setText(m_YgxxQd->TextMatrix(current, FindColumn(*m_YgxxQd, u"姓名"_qs)));
    if (title == u"照片"_qs)
        showPhoto(m_YgxxQd->TextMatrix(current, col));
    KeepRowVisible(*m_YgxxQd);
}

void FrmYgxx::showPhoto(const QString &cell)
{
    WaitScope scope(this);
    if (cell.isEmpty())
        return;
    const QString plain = PlainFileName(cell);
    const QString local = plain.isEmpty() ? QString() : QDir(ShellEnv::current().workFolder()).filePath(plain);
    const bool fetched = !local.isEmpty() && ApiDownloadFile(ShellEnv::current().setting(u"YgZp"_qs) + cell, local) == 0;
    if (scope.stale()) {
        // Another list came meanwhile: the photo is no longer the row's.
        if (fetched)
            QFile::remove(local);
        return;
    }
    if (!fetched) {
        Prompt::show(u"照片文件读取失败，若需要查看，请再次点击本行！"_qs, u"提示"_qs, Prompt::Ok, Prompt::Warning, this);
        return;
    }
    if (m_showPhoto)
        m_showPhoto(local);
    QFile::remove(local);
}

void FrmYgxx::selectEmployeeRow(int row)
{
    if (row < 1 || row >= m_YgxxQd->Rows())
        return;
    m_YgxxQd->setRow(row);
    m_TxtBh->setText(m_YgxxQd->TextMatrix(row, FindColumn(*m_YgxxQd, u"编号"_qs)));
    m_TxtXm->setText(m_YgxxQd->TextMatrix(row, FindColumn(*m_YgxxQd, u"姓名"_qs)));
}

void FrmYgxx::appendStoredRow(const QString &record)
{
    UpdateRecordRow(record, *m_YgxxQd, QString(), -1);
    const int last = m_YgxxQd->Rows() - 1;
    m_YgxxQd->setTextMatrix(last, 0, Number3(last));
    // The new texts may be wider than the column fitted before them.
    AutoFitColumns(*m_YgxxQd, this);
    selectEmployeeRow(last);
}

int FrmYgxx::rowOfNumber(const QString &number) const
{
    const int col = FindColumn(*m_YgxxQd, u"编号"_qs);
    for (int r = 1; r < m_YgxxQd->Rows(); ++r)
        if (m_YgxxQd->TextMatrix(r, col) == number)
            return r;
    return -1;
}

void FrmYgxx::CmdDel_Click()
{
    const QString department = m_ComBm->currentText();
    if (department.isEmpty())
        return;
    if (department == QString::fromUtf16(kAllDepartments)) {
        Prompt::show(u"请先选择具体部门，再删除相应的员工信息，减少误操作！"_qs, u"提示"_qs, Prompt::Ok, Prompt::NoIcon, this);
        return;
    }
    const int row = m_YgxxQd->Row();
    if (row < 1)
        return;
    const QString rowDepartment = m_YgxxQd->TextMatrix(row, FindColumn(*m_YgxxQd, u"所在部门"_qs));
    const QString number = m_TxtBh->text();
    if (number.isEmpty()) {
        Prompt::show(u"请选择要删除的记录！"_qs, u"提示"_qs, Prompt::Ok, Prompt::Warning, this);
        return;
    }
    m_CmdDel->setEnabled(false);
    WaitScope scope(this);
    const QString brief = ApiReadRecord(BriefFile(), rowDepartment, number);
    if (scope.stale()) {
        // The list shows other rows now: the employee picked is not in view.
        m_CmdDel->setEnabled(m_mayEdit);
        return;
    }
    if (!brief.isEmpty()) {
        const QString name = ClientGetTagValue(brief, u"姓名"_qs);
        if (Prompt::show(u"确认要删除员工:"_qs + name + u" 的所有信息吗？"_qs, u"注意"_qs, Prompt::Ok | Prompt::Cancel,
                         Prompt::Warning, this)
            == Prompt::Ok) {
            if (DelYgxx(department, number) && !scope.stale()) {
                const int at = rowOfNumber(number);
                if (at > 0)
                    DeleteGridRow(*m_YgxxQd, at, 0);
            }
            m_TxtBh->clear();
            m_TxtXm->clear();
        }
    }
    m_CmdDel->setEnabled(m_mayEdit);
}

std::unique_ptr<EmployeeEditor> FrmYgxx::openEditor(EditorMode mode, const QString &tag, const QString &record,
                                                    QString *baseline)
{
    if (!Factory())
        return nullptr;
    std::unique_ptr<EmployeeEditor> editor = Factory()(mode);
    if (!editor)
        return nullptr;
    editor->setLuru(ShellEnv::current().operatorName());
    editor->setTag(tag);
    if (!record.isEmpty())
        editor->SetYgxx(record);
    // What the editor would write untouched: the save changes only what
    // differs from it.
    if (baseline)
        *baseline = record.isEmpty() ? QString() : editor->GetYgxx();
    // A new employee starts in the department the list shows.
    const QString listed = listedDepartment();
    if (record.isEmpty() && !listed.isEmpty() && listed != QString::fromUtf16(kAllDepartments))
        editor->setYgbm(listed);
    if (!waitForEditor(*editor))
        return nullptr;
    return editor;
}

bool FrmYgxx::waitForEditor(EmployeeEditor &editor)
{
    QEventLoop wait;
    bool finished = false;
    editor.setHiddenHandler([&] {
        finished = true;
        wait.quit();
    });
    // One editor at a time: all three edit buttons stay off while it is
    // open, since a second hand-over would take the first one's result.
    m_editorOpen = true;
    for (QToolButton *b : {m_CmdAdd, m_CmdModify, m_EditCmd})
        b->setEnabled(false);
    QPointer<FrmYgxx> self(this);
    ShowOwnedEditor(editor.window());
    if (!finished)
        wait.exec();
    if (!self)
        return false;
    editor.setHiddenHandler({});
    editorHidden();
    return true;
}

QString FrmYgxx::untouchedRecord(EditorMode mode, const QString &record)
{
    std::unique_ptr<EmployeeEditor> editor = Factory() ? Factory()(mode) : nullptr;
    if (!editor)
        return QString();
    editor->setLuru(ShellEnv::current().operatorName());
    editor->setTag(record);
    editor->SetYgxx(record);
    return editor->GetYgxx();
}

void FrmYgxx::ShowOwnedEditor(QWidget *editor)
{
    editor->setParent(this, Qt::Window);
    SetWindowOwner(editor, this);
    editor->show();
    editor->raise();
}

void FrmYgxx::editorHidden()
{
    m_editorOpen = false;
    for (QToolButton *b : {m_CmdAdd, m_CmdModify, m_EditCmd})
        b->setEnabled(m_mayEdit);
}

bool FrmYgxx::addStorable(EmployeeEditor &editor, QString &R, QString &dept, QString &num)
{
    WaitScope scope(this);
    R = editor.GetYgxx();
    dept = TrimBlank(editor.Ygbm());
    num = TrimBlank(editor.YgBh());
    // A number names one employee in every department. A read that failed
    // leaves it unknown whether the number is free: storing then could
    // write over another employee.
    const QStringList departments = ListDepartments();
    const auto inUse = [&](const QString &number) -> std::optional<bool> {
        for (const QString &d : departments) {
            const QString found = ApiReadRecord(DetailFile(), d, number);
            if (ReplyIsFailure(found)) {
                Prompt::show(kReadFailedNotice, u"错误提示"_qs, Prompt::Ok, Prompt::Warning, this);
                return std::nullopt;
            }
            if (!ReplyIsMissing(found))
                return true;
        }
        return false;
    };
    bool used = num.isEmpty();
    if (!used) {
        const std::optional<bool> typed = inUse(num);
        if (!typed)
            return false;
        used = *typed;
    }
    if (used) {
        // No number is offered that is not known to be free: one after a
        // largest that could not be read, or one a detailed record holds
        // without its brief, would be stored over another employee.
        const QString largest = GetMaxBh(departments);
        if (largest.isEmpty())
            return false;
        const QString next = NextAutoNumber(largest);
        const std::optional<bool> taken = inUse(next);
        if (!taken)
            return false;
        if (*taken) {
            Prompt::show(u"自动生成的号码:"_qs + next + u"也已经使用，新员工信息没有保存！"_qs, u"提示"_qs, Prompt::Ok,
                         Prompt::Warning, this);
            return false;
        }
        if (Prompt::show(u"这个员工编号已经使用,不能增加,采用自动生成的号码:"_qs + next, u"请选择"_qs,
                         Prompt::Yes | Prompt::No, Prompt::Question, this)
            == Prompt::Yes) {
            editor.setYgBh(next);
            num = editor.YgBh();
            R = ClientSetTagValue(R, u"编号"_qs, num);
        } else {
            num.clear();
        }
    }
    if (dept.isEmpty() || num.isEmpty()) {
        Prompt::show(u"没有所在部门或员工编号，新员工信息没有保存！"_qs, u"提示"_qs, Prompt::Ok, Prompt::Warning, this);
        return false;
    }
    R = UploadEmployeePhoto(R, false, QString(), this);
    if (!WithOneRetry([&] { return ApiModifyRecord(DetailFile(), dept, num, R) == 0; })) {
        Prompt::show(u"新员工信息保存失败！"_qs, u"错误提示"_qs, Prompt::Ok, Prompt::Warning, this);
        return false;
    }
    return true;
}

void FrmYgxx::CmdAdd_Click()
{
    if (m_editorOpen)
        return;
    if (m_InputMode.isEmpty())
        m_InputMode = Prompt::show(u"选择表格方式输入新员工信息？"_qs, u"请选择输入方式"_qs, Prompt::Yes | Prompt::No,
                                   Prompt::Question, this)
                == Prompt::Yes
            ? u"表格"_qs
            : u"卡片"_qs;
    const EditorMode mode = m_InputMode == u"卡片"_qs ? EditorMode::Card : EditorMode::Table;
    std::unique_ptr<EmployeeEditor> editor = openEditor(mode, u" "_qs, QString());
    // A save that cannot go through shows the editor again with everything
    // typed, so the operator mends it instead of typing it all again; only
    // the operator's No to saving ends the add without a record.
    QString R;
    QString dept;
    QString num;
    for (;;) {
        if (!editor || editor->tag().isEmpty())
            return;
        if (addStorable(*editor, R, dept, num))
            break;
        if (!waitForEditor(*editor))
            return;
    }
    WaitScope scope(this);
    ShellEnv &env = ShellEnv::current();
    env.DispMsg(u"员工详细信息已经更新!"_qs, u"成功"_qs);
    if (StoreEmployeeBrief(dept, num, R)) {
        if (mode == EditorMode::Table)
            env.DispMsg(u"员工简明信息已经更新!"_qs, u"成功"_qs);
        else
            Prompt::show(u"员工简明信息已经更新!"_qs, u"成功"_qs, Prompt::Ok, Prompt::NoIcon, this);
    }
    if (scope.stale()) {
        // The list changed meanwhile and is no longer the one to add to.
    } else if (listedDepartment() == dept) {
        appendStoredRow(R);
    } else {
        selectDepartment(dept);
        ComBm_Click();
        selectEmployeeRow(rowOfNumber(num));
    }
    env.SaveLogRec(u"新增员工信息"_qs, u"员工部门:"_qs + editor->Ygbm() + u",编号:"_qs + editor->YgBh());
}

void FrmYgxx::CmdModify_Click()
{
    modify(EditorMode::Card, u"这是该员工的兼职岗位，或员工信息读取错误,不能修改?"_qs);
}

void FrmYgxx::EditCmd_Click()
{
    modify(EditorMode::Table, u"员工信息读取错误,不能修改?"_qs);
}

void FrmYgxx::modify(EditorMode mode, const QString &readFailure)
{
    const int row = m_YgxxQd->Row();
    if (row <= 0 || m_editorOpen)
        return;
    if (m_ComBm->currentText().contains(u"所有"_qs) || m_ComBm->currentText().contains(u"全部"_qs))
        selectDepartment(m_YgxxQd->TextMatrix(row, FindColumn(*m_YgxxQd, u"所在部门"_qs)));
    QString oldDept = m_ComBm->currentText();
    QString oldNum = m_TxtBh->text();
    if (oldNum.isEmpty()) {
        Prompt::show(u"请选择要修改的记录,再执行本功能！"_qs, u"提示"_qs, Prompt::Ok, Prompt::Warning, this);
        return;
    }
    QString R0;
    {
        WaitScope scope(this);
        R0 = ApiReadRecord(DetailFile(), oldDept, oldNum);
        if (scope.stale())
            return;
    }
    if (ClassifyReply(R0) != ReplyKind::Ok) {
        Prompt::show(readFailure, u"错误提示"_qs, Prompt::Ok, Prompt::NoIcon, this);
        return;
    }
    QString opened;
    std::unique_ptr<EmployeeEditor> editor = openEditor(mode, R0, R0, &opened);
    const QString openedDept = oldDept;
    const QString openedNum = oldNum;
    // A change that cannot go through (the server not reached, a value that
    // cannot be worked out) has told why: the editor shows again with
    // everything typed, so the operator mends it or tries once more; only
    // the operator's No to saving ends the change unstored.
    std::optional<WaitScope> scope;
    ChangeOutcome out;
    for (;;) {
        if (!editor || editor->tag().isEmpty())
            return;
        oldDept = openedDept;
        oldNum = openedNum;
        QString baseline = opened;
        // The card's number box can load another employee's stored record:
        // the edit then belongs to that employee, on top of his record as
        // loaded. It is no number change, and the employee first opened stays
        // as he is.
        if (editor->tag() != R0) {
            const QString loaded = editor->tag();
            oldDept = ClientGetTagValue(loaded, u"所在部门"_qs);
            oldNum = ClientGetTagValue(loaded, u"编号"_qs);
            if (oldDept.isEmpty() || oldNum.isEmpty()) {
                Prompt::show(u"员工信息读取错误,修改没有保存!"_qs, u"错误提示"_qs, Prompt::Ok, Prompt::Warning, this);
                return;
            }
            baseline = untouchedRecord(mode, loaded);
        }
        const QString edited = editor->GetYgxx();
        if (edited == baseline)
            return;
        scope.emplace(this);
        out = ChangeEmployee({oldDept, oldNum, baseline, edited}, this);
        if (out.result == ChangeResult::Stored)
            break;
        scope.reset();
        if (!waitForEditor(*editor))
            return;
    }
    if (out.oldNumberRemoved) {
        const int at = rowOfNumber(oldNum);
        if (at > 0)
            DeleteGridRow(*m_YgxxQd, at, 0);
    }
    if (scope->stale()) {
        // The list changed meanwhile and is no longer the one to update.
    } else if (listedDepartment() != out.department) {
        selectDepartment(out.department);
        ComBm_Click();
        selectEmployeeRow(rowOfNumber(out.number));
    } else {
        const int at = rowOfNumber(out.number);
        if (at > 0)
            DeleteGridRow(*m_YgxxQd, at, 0);
        appendStoredRow(out.record);
    }
    ShellEnv::current().SaveLogRec(u"修改员工信息"_qs,
                                   u"员工部门:"_qs + editor->Ygbm() + u",编号:"_qs + editor->YgBh());
}

void FrmYgxx::Tj_cmd_Click()
{
    if (IsWaiting(this))
        return;
    m_ComBm->setCurrentIndex(-1);
    MarkContentChanged(this);
    WaitScope scope(this);
    QCoreApplication::processEvents();
    m_YgqdFrm->setTitle(kListCaption);
    m_YgxxQd->setRows(1);
    m_TxtBh->clear();
    m_TxtXm->clear();
    QStringList departments;
    for (int i = 0; i + 1 < m_ComBm->count(); ++i)
        departments << m_ComBm->itemText(i);
    FlexGrid table;
    const bool whole = FillStaffingTable(table, departments, Entries(m_Zwtmp));
    if (scope.stale())
        return;
    if (!whole)
        Prompt::show(kReadFailedNotice, u"提示"_qs, Prompt::Ok, Prompt::Warning, this);
    if (m_showTable)
        m_showTable(table, Clock::today().toString(u"yyyy年MM月份"_qs) + u"员工编制表"_qs, this);
}

void FrmYgxx::CmdPrint_Click()
{
    if (m_YgxxQd->Rows() <= 1 || IsWaiting(this))
        return;
    // The roster reads the list as it fills: the list must stay the one it
    // started from, or the roster mixes two departments.
    WaitScope scope(this);
    FlexGrid roster;
    FillRoster(roster, *m_YgxxQd, [&scope] { return scope.stale(); });
    if (scope.stale())
        return;
    if (m_showTable)
        m_showTable(roster, m_ComBm->currentText() + u"员工花名册"_qs, this);
    ShellEnv::current().SaveLogRec(u"执行员工名册打印功能"_qs,
                                   u"共有:"_qs + QString::number(m_YgxxQd->Rows() - 1) + u"条信息打印或显示"_qs);
}

void FrmYgxx::Scancmd_Click()
{
    setEnabled(false);
    {
        WaitScope scope(this);
        if (CurrentStaffQuery())
            CurrentStaffQuery()(this);
    }
    setEnabled(true);
}

void FrmYgxx::HistCmd_Click()
{
    setEnabled(false);
    {
        WaitScope scope(this);
        if (DepartedStaffQuery())
            DepartedStaffQuery()(this);
    }
    setEnabled(true);
}

void FrmYgxx::Timer1_Timer()
{
    m_CmdPrint->setEnabled(m_YgxxQd->Rows() >= 1);
}

void FrmYgxx::LoadYglstByBm(const QString &bm, QComboBox *ComBm, QListWidget *Yglst)
{
    if (bm.isEmpty() || !ComBm || !Yglst)
        return;
    Yglst->clear();
    const QString conditions = PartTimeConditions(bm, true);
    const QString brief = BriefFile();
    const int most = EmplMaxValue();
    // The names listed so far, so each one is checked without a walk over
    // the list (the list starts empty and only this adds to it).
    QSet<QString> listed;
    for (int k = 0; k < ComBm->count(); ++k) {
        const QString dk = ComBm->itemText(k);
        // Every employee of the department itself is a hit: their records
        // come in one reply. Of the others only the part-time staff are.
        std::optional<ItemRecords> own;
        if (dk == bm)
            own.emplace(brief, dk);
        for (int i = 1; i <= most; ++i) {
            const QString n = ApiQueryRecords(brief, dk, conditions, i);
            if (n.isEmpty())
                break;
            const QString name =
                ClientGetTagValue(own ? own->record(n) : ApiReadRecordBuffered(brief, dk, n), u"姓名"_qs);
            if (!name.isEmpty() && !listed.contains(name)) {
                listed.insert(name);
                Yglst->addItem(name);
            }
        }
    }
}

void FrmYgxx::closeEvent(QCloseEvent *event)
{
    // A close asked for while a handler waits reaches this only after it.
    if (m_editorOpen) {
        event->ignore();
        return;
    }
    m_Timer1->stop();
    if (m_closeHook)
        m_closeHook();
    event->accept();
}

bool FillStaffingTable(FlexGrid &table, const QStringList &departments, const QStringList &posts)
{
    bool whole = true;
    table.Clear();
    table.setCols(3);
    table.setRows(1);
    table.setFixedRows(1);
    table.setColAlignment(0, Qt::AlignCenter);
    table.setTextMatrix(0, 0, u"序号"_qs);
    table.setTextMatrix(0, 1, u"部门"_qs);
    table.setTextMatrix(0, 2, u"人数"_qs);
    for (int i = 0; i < posts.size(); ++i) {
        table.setCols(i + 4);
        table.setTextMatrix(0, i + 3, posts[i]);
    }
    const QString brief = BriefFile();
    for (const QString &d : departments) {
        const int row = table.Rows();
        table.setRows(row + 1);
        table.setTextMatrix(row, 0, QStringLiteral("%1").arg(row, 2, 10, QChar(u'0')));
        table.setTextMatrix(row, 1, d);
        table.setTextMatrix(row, 2, u"0"_qs);
        const StaffNames staff = DepartmentStaff(brief, d);
        whole = whole && !staff.failed;
        ItemRecords records(brief, d);
        for (const QString &name : staff.names) {
            ReplyKind kind = ReplyKind::Ok;
            const QString record = records.record(name, &kind);
            whole = whole && kind != ReplyKind::Failed;
            table.setTextMatrix(row, 2, QString::number(table.TextMatrix(row, 2).toInt() + 1));
            const QString post = ClientGetTagValue(record, u"职务"_qs).trimmed();
            int col = -1;
            for (int c = 3; c < table.Cols(); ++c)
                if (table.TextMatrix(0, c) == post) {
                    col = c;
                    break;
                }
            if (col < 0) {
                col = table.Cols();
                table.setCols(col + 1);
                table.setTextMatrix(0, col, post);
            }
            table.setTextMatrix(row, col, QString::number(table.TextMatrix(row, col).toInt() + 1));
        }
        QCoreApplication::processEvents();
    }
    const int total = table.Rows();
    table.setRows(total + 1);
    table.setTextMatrix(total, 0, u"合计"_qs);
    for (int c = 2; c < table.Cols(); ++c) {
        int sum = 0;
        for (int r = 1; r < total; ++r)
            sum += table.TextMatrix(r, c).toInt();
        table.setTextMatrix(total, c, QString::number(sum));
    }
    for (int r = 1; r <= total; ++r)
        for (int c = 3; c < table.Cols(); ++c)
            if (table.TextMatrix(r, c).toInt() == 0)
                table.setTextMatrix(r, c, QString());
    return whole;
}

const QStringList &RosterTitles()
{
    static const QStringList titles = {
        u"序号"_qs,       u"编号"_qs,     u"工号"_qs,     u"姓名"_qs,       u"所在部门"_qs,   u"性别"_qs,
        u"职务"_qs,       u"状态"_qs,     u"毕业院校"_qs, u"学历学位"_qs,   u"证书编号"_qs,   u"专业"_qs,
        u"职称"_qs,       u"外语语种"_qs, u"外语级别"_qs, u"身份证号"_qs,   u"户口地址"_qs,   u"参加工作"_qs,
        u"下岗失业证"_qs, u"岗前培训"_qs, u"业务专长"_qs, u"驾驶技能"_qs,   u"取证时间"_qs,   u"生日"_qs,
        u"籍贯"_qs,       u"政治面貌"_qs, u"入党团时间"_qs, u"身高"_qs,     u"体重"_qs,       u"婚姻状态"_qs,
        u"视力"_qs,       u"民族"_qs,     u"血型"_qs,     u"邮政编码"_qs,   u"通讯地址"_qs,   u"家庭住址"_qs,
        u"联系电话"_qs,   u"住宅电话"_qs, u"个人电邮"_qs, u"个人QQ"_qs,     u"身体情况"_qs,   u"先天疾患"_qs,
        u"其他情况"_qs,   u"照片"_qs,     u"识别卡号"_qs, u"兼职部门1"_qs,  u"兼职职务1"_qs,  u"兼职部门2"_qs,
        u"兼职职务2"_qs,  u"服役情况"_qs, u"复转时间"_qs, u"劳动合同"_qs,   u"劳动合同号"_qs, u"合同生效"_qs,
        u"合同截止"_qs,   u"合同摘要"_qs, u"其它保险"_qs, u"应收保证金余额"_qs};
    return titles;
}

void FillRoster(FlexGrid &roster, const FlexGrid &list, const std::function<bool()> &stopped)
{
    const QStringList &titles = RosterTitles();
    roster.Clear();
    roster.setCols(int(titles.size()));
    roster.setRows(1);
    roster.setFixedRows(1);
    for (int c = 0; c < titles.size(); ++c)
        roster.setTextMatrix(0, c, titles[c]);
    roster.setRows(list.Rows());
    const QString detail = DetailFile();
    const int deptCol = FindColumn(list, u"所在部门"_qs);
    const int numberCol = FindColumn(list, u"编号"_qs);
    constexpr int kListColumns = 5; // 序号 to 所在部门, the same in both title sets
    for (int r = 1; r < list.Rows(); ++r) {
        for (int c = 0; c < kListColumns; ++c)
            roster.setTextMatrix(r, c, list.TextMatrix(r, c));
        const QString record = ApiReadRecordBuffered(detail, list.TextMatrix(r, deptCol), list.TextMatrix(r, numberCol));
        if (stopped && stopped())
            return;
        for (int c = kListColumns; c < titles.size(); ++c)
            roster.setTextMatrix(r, c, ClientGetTagValue(record, titles[c]));
    }
}
