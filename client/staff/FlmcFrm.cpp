#include "FlmcFrm.h"

#include "PaddedTextExport.h"
#include "StaffData.h"
#include <ShellEnv.h>
#include "StaffWidgets.h"

#include <Clock.h>
#include <ClientTagText.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <RecordGrid.h>
#include <ServApiCommands.h>
#include <WaitScope.h>
#include <WindowEffects.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kMostCategories = 1000;
constexpr int kMostEntries = 2000;
constexpr int kMostFieldsRead = 20;
// Column widths are fitted after this many entries of a load, not after each.
constexpr int kFitEvery = 100;
constexpr int kButtonRefreshMs = 500;
const QString kModified = u"已修改"_qs;

bool IsReadOnlyCategory(const QString &cat)
{
    return cat == u"房态"_qs || cat == u"信用保证种类"_qs;
}

// The keys the 快捷键 column takes: digits, "-", letters and the editing keys.
bool ShortcutKeyAllowed(int key)
{
    return (key >= '0' && key <= '9') || key == '-' || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z')
        || key == 13 || key == 10 || key == 8 || key == 27 || key == 3 || key == 22;
}

// Typed text becomes a field value: its angle brackets would open or close
// elements of the category file.
QString FieldSafe(QString value)
{
    value.replace(u'<', u'＜');
    value.replace(u'>', u'＞');
    return value;
}
} // namespace

FlmcFrm::FlmcFrm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"FlmcFrm"_qs);
    setWindowTitle(u"分类定义信息管理"_qs);

    auto *label1 = new QLabel(u"分类信息名称"_qs, this);
    label1->setToolTip(u"若没有部门，可从“部门信息管理”中添加部门！"_qs);
    m_FlmcQd = new QComboBox(this);
    m_FlmcQd->setObjectName(u"FlmcQd"_qs);
    m_FlmcQd->setToolTip(u"通过选择分类名称列出需要编辑修改的清单"_qs);
    m_FlmcQd->setMinimumContentsLength(16);
    m_FlxxQd = new FlexGrid(this);
    m_FlxxQd->setObjectName(u"FlxxQd"_qs);
    m_FlxxQd->setToolTip(u"请选择要操作的记录进行相应的操作！"_qs);
    m_FlxxQd->setTabBehavior(FlexGrid::TabBehavior::Cells);

    m_CmdAdd = MakePictureButton(this, QStyle::SP_FileIcon, QString(), u"在清单的末尾增加一个空纪录，供修改。"_qs);
    m_CmdDel = MakePictureButton(this, QStyle::SP_TrashIcon, QString(), u"删除指定的行"_qs);
    m_CmdSave = MakePictureButton(this, QStyle::SP_DialogSaveButton, QString(), u"开始修改指定的行"_qs);
    m_CmdPrint = MakePictureButton(this, QStyle::SP_FileDialogDetailedView, QString(), u"将清单打印输出"_qs);
    m_CmdFile = MakePictureButton(this, QStyle::SP_DialogOpenButton, QString(), u"将清单保存为文本文件，供其它软件引用或导入．"_qs);
    m_LbAdd = new ClickLabel(u"增加定义"_qs, this);
    m_LbDel = new ClickLabel(u"删除信息"_qs, this);
    m_LbModify = new ClickLabel(u"更改设定"_qs, this);
    m_LbPrint = new ClickLabel(u"打印输出"_qs, this);
    m_LbSave = new ClickLabel(u"清单文件"_qs, this);

    auto *top = new QHBoxLayout;
    top->addWidget(label1);
    top->addWidget(m_FlmcQd, 1);
    auto *buttons = new QGridLayout;
    buttons->setVerticalSpacing(0);
    const QList<QPair<QToolButton *, ClickLabel *>> pairs = {{m_CmdAdd, m_LbAdd},
                                                            {m_CmdDel, m_LbDel},
                                                            {m_CmdSave, m_LbModify},
                                                            {m_CmdPrint, m_LbPrint},
                                                            {m_CmdFile, m_LbSave}};
    for (int i = 0; i < pairs.size(); ++i) {
        buttons->addWidget(pairs[i].first, 0, i, Qt::AlignHCenter);
        buttons->addWidget(pairs[i].second, 1, i, Qt::AlignHCenter | Qt::AlignTop);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_FlxxQd, 1);
    layout->addLayout(buttons);
    resize(560, 480);

    connect(m_FlmcQd, &QComboBox::activated, this, [this] { FlmcQd_Click(); });
    connect(m_FlxxQd, &FlexGrid::keyPress, this, &FlmcFrm::FlxxQd_KeyPress);
    connect(m_FlxxQd, &FlexGrid::cellEntered, this, [this] { FlxxQd_EnterCell(); });
    connect(m_FlxxQd, &FlexGrid::gotFocus, this, [this] { FlxxQd_EnterCell(); });
    connect(m_FlxxQd, &FlexGrid::cellLeft, this, [this] { FlxxQd_LeaveCell(); });
    connect(m_CmdAdd, &QToolButton::clicked, this, &FlmcFrm::CmdAdd_Click);
    connect(m_LbAdd, &ClickLabel::clicked, this, &FlmcFrm::CmdAdd_Click);
    connect(m_CmdDel, &QToolButton::clicked, this, &FlmcFrm::CmdDel_Click);
    connect(m_LbDel, &ClickLabel::clicked, this, &FlmcFrm::CmdDel_Click);
    connect(m_CmdSave, &QToolButton::clicked, this, &FlmcFrm::CmdSave_Click);
    connect(m_LbModify, &ClickLabel::clicked, this, &FlmcFrm::CmdSave_Click);
    connect(m_CmdPrint, &QToolButton::clicked, this, &FlmcFrm::CmdPrint_Click);
    connect(m_LbPrint, &ClickLabel::clicked, this, &FlmcFrm::CmdPrint_Click);
    connect(m_CmdFile, &QToolButton::clicked, this, &FlmcFrm::CmdFile_Click);
    connect(m_LbSave, &ClickLabel::clicked, this, &FlmcFrm::CmdFile_Click);

    m_askFileName = [this](const QString &defaultName) {
        if (Prompt::headless())
            return QString();
        return QInputDialog::getText(this, u"保存文件提示"_qs, u"本查询结果的存放文件名："_qs, QLineEdit::Normal,
                                     defaultName);
    };

    {
        WaitScope scope(this);
        for (const QString &name : ListItemNames(CategoryFile(), kMostCategories))
            AddUniqueItem(m_FlmcQd, name);
        m_FlmcQd->setCurrentIndex(-1);
    }
    setDefaultColumns();
    fit();
    m_Timer1 = new QTimer(this);
    connect(m_Timer1, &QTimer::timeout, this, &FlmcFrm::Timer1_Timer);
    m_Timer1->start(kButtonRefreshMs);
    SetComboDropHeight(m_FlmcQd);
    Timer1_Timer();
}

QString FlmcFrm::shownCategory() const
{
    return m_FlmcQd->property("Tag").toString();
}

void FlmcFrm::setDefaultColumns()
{
    m_FlxxQd->setRows(1);
    m_FlxxQd->setFixedRows(1);
    m_FlxxQd->setCols(3);
    m_FlxxQd->setFixedCols(1);
    m_FlxxQd->setColAlignment(0, Qt::AlignCenter);
    m_FlxxQd->setTextMatrix(0, 0, u"编号"_qs);
    m_FlxxQd->setTextMatrix(0, 1, u"内容"_qs);
    m_FlxxQd->setTextMatrix(0, 2, u"快捷键"_qs);
}

void FlmcFrm::fit()
{
    AutoFitColumns(*m_FlxxQd, this);
}

void FlmcFrm::FlmcQd_Click()
{
    const QString file = CategoryFile();
    const QString cat = m_FlmcQd->currentText();
    // One load at a time: while it waits the window takes no input, and the
    // button refresh leaves the chooser disabled.
    if (cat.isEmpty() || IsWaiting(this))
        return;
    m_FlmcQd->setEnabled(false);
    if (shownCategory() != cat) {
        MarkContentChanged(this);
        WaitScope scope(this);
        m_FlxxQd->setRows(1);
        m_FlxxQd->setFixedCols(0);
        m_FlxxQd->setCols(1);
        m_FlxxQd->setTextMatrix(0, 0, u"编号"_qs);
        m_FlxxQd->setColAlignment(0, Qt::AlignCenter);
        const QString text = ApiReadRecord(file, QString(), cat);
        if (scope.stale())
            return;
        for (int i = 1; i <= kMostEntries; ++i) {
            const QString name = ClientTagName(text, i);
            if (name.isEmpty())
                break;
            const QString entry = ClientGetTagValue(text, name);
            for (int j = 1; j <= kMostFieldsRead; ++j) {
                const QString field = ClientTagName(entry, j);
                if (field.isEmpty())
                    continue;
                if (FindColumn(*m_FlxxQd, field) < 0) {
                    const int col = m_FlxxQd->Cols();
                    m_FlxxQd->setCols(col + 1);
                    m_FlxxQd->setTextMatrix(0, col, field);
                }
            }
            const int row = m_FlxxQd->Rows();
            m_FlxxQd->setRows(row + 1);
            m_FlxxQd->setTextMatrix(row, 0, QStringLiteral("%1").arg(row, 2, 10, QChar(u'0')));
            for (int col = 1; col < m_FlxxQd->Cols(); ++col)
                m_FlxxQd->setTextMatrix(row, col, ClientGetTagValue(entry, m_FlxxQd->TextMatrix(0, col)));
            if (i % kFitEvery == 0) {
                fit();
                QCoreApplication::processEvents();
                if (scope.stale())
                    return;
            }
        }
        if (m_FlxxQd->Cols() == 1) {
            const int rows = m_FlxxQd->Rows();
            setDefaultColumns();
            m_FlxxQd->setRows(rows);
        }
        m_FlxxQd->setFixedCols(1);
        const bool editable = !IsReadOnlyCategory(cat);
        m_CmdAdd->setEnabled(editable);
        m_CmdDel->setEnabled(editable);
        m_FlxxQd->setEnabled(editable);
        m_FlxxQd->setTag(QString());
    }
    fit();
    m_FlmcQd->setProperty("Tag", cat);
    m_FlmcQd->setEnabled(true);
}

void FlmcFrm::FlxxQd_KeyPress(int KeyAscii)
{
    const int row = m_FlxxQd->Row();
    const int col = m_FlxxQd->Col();
    if (col == 2 && !ShortcutKeyAllowed(KeyAscii))
        return;
    QString s = m_FlxxQd->TextMatrix(row, col);
    const QString before = s;
    if (KeyAscii == 27)
        s.clear();
    else if (KeyAscii == 8)
        s.chop(1);
    else if (KeyAscii == 3)
        m_copyBuffer = s;
    else if (KeyAscii == 22)
        s += m_copyBuffer;
    else if (KeyAscii >= 32)
        s += QString(QChar(char16_t(KeyAscii))).toUpper();
    if (s != before) {
        m_FlxxQd->setTextMatrix(row, col, s);
        m_FlxxQd->setTag(kModified);
    }
    int toRow = row;
    int toCol = col;
    if (KeyAscii == 13 || KeyAscii == 9) {
        toCol = col + 1;
        if (toCol >= m_FlxxQd->Cols()) {
            toCol = 1;
            toRow = std::min(row + 1, m_FlxxQd->Rows() - 1);
        }
        m_FlxxQd->setFocus();
    }
    m_FlxxQd->setRow(toRow);
    m_FlxxQd->setCol(toCol);
    m_FlxxQd->setTopRow(toRow);
    m_FlxxQd->setLeftCol(toCol);
    fit();
}

void FlmcFrm::FlxxQd_EnterCell()
{
    if (m_FlxxQd->Col() == 0 && m_FlxxQd->Cols() > 1)
        m_FlxxQd->setCol(1);
}

void FlmcFrm::FlxxQd_LeaveCell()
{
    const int row = m_FlxxQd->Row();
    const int col = m_FlxxQd->Col();
    if (row < 1 || col < 1)
        return;
    const QString text = m_FlxxQd->TextMatrix(row, col);
    const QString trimmed = TrimText(text);
    if (trimmed != text)
        m_FlxxQd->setTextMatrix(row, col, trimmed);
    fit();
}

// The labels reach the handlers too: the handler refuses a read-only
// category itself, not only through its disabled button.
void FlmcFrm::CmdAdd_Click()
{
    // The labels under the buttons act too: a read-only category refuses
    // the action itself, not only its disabled button.
    if (IsReadOnlyCategory(shownCategory()))
        return;
    const int last = m_FlxxQd->Rows() - 1;
    if (!m_FlxxQd->TextMatrix(last, 1).isEmpty()) {
        m_FlxxQd->setRows(last + 2);
        m_FlxxQd->setTextMatrix(last + 1, 0, QStringLiteral("%1").arg(last + 1, 2, 10, QChar(u'0')));
    }
    m_FlxxQd->setRow(m_FlxxQd->Rows() - 1);
    m_FlxxQd->setCol(1);
    FlxxQd_EnterCell();
    m_FlxxQd->setTag(kModified);
}

void FlmcFrm::CmdDel_Click()
{
    if (IsReadOnlyCategory(shownCategory()))
        return;
    const int row = m_FlxxQd->Row();
    if (row < 1)
        return;
    if (m_FlxxQd->Rows() == 2) {
        Prompt::show(u"分类信息属于系统重要信息,不能全部删除!最后一行只能修改"_qs, u"非法操作"_qs,
                     Prompt::Ok | Prompt::Cancel, Prompt::NoIcon, this);
        return;
    }
    if (Prompt::show(u"确认删除条目？"_qs, u"重要提示"_qs, Prompt::Yes | Prompt::No, Prompt::Question, this)
        != Prompt::Yes)
        return;
    DeleteGridRow(*m_FlxxQd, row, 0);
    fit();
    m_FlxxQd->setTag(kModified);
}

void FlmcFrm::CmdSave_Click()
{
    const QString cat = m_FlmcQd->currentText();
    if (m_FlxxQd->Tag().isEmpty() || cat.isEmpty() || IsReadOnlyCategory(shownCategory()))
        return;
    if (IsWaiting(this))
        return;
    const QString file = CategoryFile();
    // Readers stop at the first missing entry, so an entry without 内容
    // cannot stand between others: a row left wholly empty goes (from the
    // screen too), a row with other cells but no 内容 stops the save.
    for (int row = m_FlxxQd->Rows() - 1; row >= 1; --row) {
        if (!m_FlxxQd->TextMatrix(row, 1).trimmed().isEmpty())
            continue;
        bool blank = true;
        for (int col = 2; col < m_FlxxQd->Cols(); ++col)
            blank = blank && m_FlxxQd->TextMatrix(row, col).trimmed().isEmpty();
        if (!blank) {
            m_FlxxQd->setRow(row);
            m_FlxxQd->setCol(1);
            Prompt::show(u"第"_qs + QString::number(row) + u"行的内容为空，请填写内容或删除该行后再保存！"_qs,
                         u"提示"_qs, Prompt::Ok, Prompt::Warning, this);
            return;
        }
        if (m_FlxxQd->Rows() > 2)
            DeleteGridRow(*m_FlxxQd, row, 0);
        else
            m_FlxxQd->setRows(1);
    }
    WaitScope scope(this);
    QString text;
    for (int row = 1; row < m_FlxxQd->Rows(); ++row) {
        QString entry;
        for (int col = 1; col < m_FlxxQd->Cols(); ++col) {
            const QString cell = m_FlxxQd->TextMatrix(row, col);
            // An empty cell is kept as one blank, so every entry carries
            // every column.
            entry = ClientSetTagValue(entry, m_FlxxQd->TextMatrix(0, col), cell.isEmpty() ? u" "_qs : FieldSafe(cell));
        }
        text = ClientSetTagValue(text, u"记录"_qs + QStringLiteral("%1").arg(row, 2, 10, QChar(u'0')), entry);
    }
    int rc = ApiModifyRecord(file, QString(), cat, text);
    if (rc != 0)
        rc = ApiModifyRecord(file, QString(), cat, text);
    if (text.isEmpty())
        rc = ApiCreateItem(file, cat, QString());
    if (rc != 0) {
        // The entries stay on screen, still marked as changed, for another try.
        Prompt::show(u"记录修改失败"_qs, u"数据库错误"_qs, Prompt::Ok | Prompt::Cancel, Prompt::NoIcon, this);
        return;
    }
    Prompt::show(u"分类名称修改成功"_qs, u"操作正常"_qs, Prompt::Ok | Prompt::Cancel, Prompt::NoIcon, this);
    m_FlxxQd->setTag(QString());
    ShellEnv::current().SaveLogRec(u"修改分类名称定义"_qs, cat);
}

void FlmcFrm::CmdFile_Click()
{
    const QString cat = m_FlmcQd->currentText();
    const QString defaultName = cat + Clock::today().toString(u"yyMMdd"_qs) + u".txt"_qs;
    if (m_FlxxQd->Rows() <= 1 || !m_askFileName)
        return;
    const QString name = m_askFileName(defaultName);
    if (name.isEmpty())
        return;
    PaddedTextExport(*m_FlxxQd, name);
}

void FlmcFrm::CmdPrint_Click()
{
    if (IsWaiting(this))
        return;
    // Held from the log record on: another category picked while it is
    // written would reload the list printed under this one's name.
    WaitScope scope(this);
    const QString cat = m_FlmcQd->currentText();
    ShellEnv::current().SaveLogRec(u"执行分类名称打印功能"_qs, u"分类名称："_qs + cat);
    if (!scope.stale() && m_printGrid && m_FlxxQd->Rows() > 1)
        m_printGrid(*m_FlxxQd, u"分类名称："_qs + cat);
}

void FlmcFrm::Timer1_Timer()
{
    const bool rows = m_FlxxQd->Rows() >= 1;
    m_CmdFile->setEnabled(rows);
    m_CmdPrint->setEnabled(rows);
    const bool modified = !m_FlxxQd->Tag().isEmpty();
    m_CmdSave->setEnabled(modified);
    m_FlmcQd->setEnabled(!modified && !IsWaiting(this));
}

void FlmcFrm::closeEvent(QCloseEvent *event)
{
    // A close asked for while a handler waits reaches this only after it.
    m_Timer1->stop();
    event->accept();
}
