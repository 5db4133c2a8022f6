#include "CmnGrd.h"

#include "Clock.h"
#include "CommonSub.h"
#include "ProgramWindow.h"
#include "FlexGrid.h"
#include "GridExport.h"
#include "GridPrintout.h"
#include "Numbers.h"
#include "GridStats.h"
#include "Prompt.h"
#include "PrtPrev.h"
#include "WaitFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// The chooser: its mouse down and up come after the list has moved its
// current entry, as the handlers expect.
class ChooserList : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void mouseDown();
    void mouseUp(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QListWidget::mousePressEvent(event);
        emit mouseDown();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QListWidget::mouseReleaseEvent(event);
        // The entry under the pointer, which the pressed mouse made current.
        const QModelIndex at = indexAt(event->position().toPoint());
        emit mouseUp(at.isValid() ? at.row() : -1);
    }
};

namespace {

const QString kCaption = QStringLiteral("参考清单");
const QString kWait = QStringLiteral("Wait");
const QString kCheck = QStringLiteral("Check");
const QString kAbort = QStringLiteral("Abort");

constexpr int kIdleIntervalMs = 500;
constexpr int kWaitIntervalMs = 1000; // the row count refreshes once a second while rows arrive

// The statistics grid's label column, and the room the value column leaves.
constexpr int kStatusLabelTwips = 650;
constexpr int kStatusValueMarginTwips = 670;

// How many font names the lists hold before the printer's fonts are added:
// the seeded one. A list that already holds more has been filled.
constexpr int kSeededFontEntries = 4;

constexpr int pixels(int twips)
{
    return twips / FlexGrid::kTwipsPerPixel;
}

// The hourglass on a widget for the lifetime of the object.
class Hourglass
{
public:
    explicit Hourglass(QWidget *w)
        : m_w(w)
    {
        m_w->setCursor(Qt::WaitCursor);
    }
    ~Hourglass()
    {
        if (m_w)
            m_w->unsetCursor();
    }

private:
    QPointer<QWidget> m_w;
};

QPushButton *pictureButton(QStyle::StandardPixmap pixmap, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setIcon(parent->style()->standardIcon(pixmap));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    b->setFixedSize(36, 36);
    return b;
}

QLineEdit *numberBox(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setMaximumWidth(60);
    return e;
}

} // namespace

CmnGrd &CmnGrd::instance()
{
    return ProgramWindow<CmnGrd>();
}

CmnGrd::CmnGrd()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("CmnGrd"));
    buildWindow();
    Form_Load();
}

QListWidget *CmnGrd::SelList() const
{
    return m_SelList;
}

void CmnGrd::buildWindow()
{
    m_Grd = new FlexGrid(this);
    m_Grd->setObjectName(QStringLiteral("Grd"));
    m_GrdView = new FlexGrid(this);
    m_GrdView->setObjectName(QStringLiteral("GrdView"));
    for (FlexGrid *g : {m_Grd, m_GrdView})
        g->setMinimumSize(pixels(9645), pixels(7980));

    m_PrtPar = new QTabWidget(this);
    m_PrtPar->setObjectName(QStringLiteral("PrtPar"));
    m_PrtPar->addTab(buildPrintSettings(), QStringLiteral("打 印 参 数 设 定"));
    // It lies over the view; nothing of the view may show through its tab bar.
    m_PrtPar->setAutoFillBackground(true);

    m_Label1 = new QLabel(QStringLiteral("显示字段选择"), this);
    m_SelList = new ChooserList(this);
    m_SelList->setObjectName(QStringLiteral("SelList"));
    m_SelList->setToolTip(QStringLiteral("可以用拖动的方式改变字段的次序"));
    m_SelList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_AutoSet = new QPushButton(QStringLiteral("自动"), this);
    m_AllSet = new QPushButton(QStringLiteral("全选"), this);
    m_AllClr = new QPushButton(QStringLiteral("全清"), this);
    m_AutoSet->setObjectName(QStringLiteral("AutoSet"));
    m_AllSet->setObjectName(QStringLiteral("AllSet"));
    m_AllClr->setObjectName(QStringLiteral("AllClr"));

    m_Label2 = new QLabel(QStringLiteral("当前统计数据"), this);
    m_StatusGrd = new FlexGrid(this);
    m_StatusGrd->setObjectName(QStringLiteral("StatusGrd"));
    m_StatusGrd->setFixedRows(0);
    m_StatusGrd->setRows(kStatisticsRows);
    m_StatusGrd->setCols(2);
    m_StatusGrd->setFixedCols(1);
    m_StatusGrd->setFixedHeight(kStatisticsRows * m_StatusGrd->RowHeight(0) / FlexGrid::kTwipsPerPixel + 4);

    m_CmdStop = pictureButton(QStyle::SP_BrowserStop, QStringLiteral("停止打印"), this);
    m_FileSave = pictureButton(QStyle::SP_DialogSaveButton,
                               QStringLiteral("将清单保存为文本文件，供其它软件引用或导入．"), this);
    m_PrtSet = pictureButton(QStyle::SP_FileDialogDetailedView,
                             QStringLiteral("设定纸张、标题、字号等打印参数；再一次点击就关闭设定窗口"), this);
    m_Print_cmd = pictureButton(QStyle::SP_FileDialogContentsView, QStringLiteral("打印选择定制的清单"), this);
    m_CmdStop->setObjectName(QStringLiteral("CmdStop"));
    m_FileSave->setObjectName(QStringLiteral("FileSave"));
    m_PrtSet->setObjectName(QStringLiteral("PrtSet"));
    m_Print_cmd->setObjectName(QStringLiteral("Print_cmd"));
    m_PercentBar = new QProgressBar(this);
    m_PercentBar->setObjectName(QStringLiteral("PercentBar"));
    m_PercentBar->setTextVisible(false);
    m_PercentBar->setMaximumHeight(14);

    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(QStringLiteral("Timer1"));

    // The data grid, the view and the print settings share one rectangle.
    auto *area = new QGridLayout;
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(m_Grd, 0, 0);
    area->addWidget(m_GrdView, 0, 0);
    area->addWidget(m_PrtPar, 0, 0);

    auto *ticks = new QHBoxLayout;
    ticks->setSpacing(2);
    for (QPushButton *b : {m_AutoSet, m_AllSet, m_AllClr}) {
        b->setMinimumWidth(40);
        ticks->addWidget(b);
    }
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(m_CmdStop);
    pictures->addStretch(1);
    for (QPushButton *b : {m_FileSave, m_PrtSet, m_Print_cmd})
        pictures->addWidget(b);

    auto *side = new QVBoxLayout;
    side->addWidget(m_Label1);
    side->addWidget(m_SelList, 1);
    side->addLayout(ticks);
    side->addSpacing(6);
    side->addWidget(m_Label2);
    side->addWidget(m_StatusGrd);
    side->addSpacing(6);
    side->addLayout(pictures);
    side->addWidget(m_PercentBar);

    auto *sideBox = new QWidget(this);
    sideBox->setLayout(side);
    sideBox->setFixedWidth(190);

    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(pixels(45), pixels(45), pixels(45), pixels(45));
    top->addLayout(area, 1);
    top->addWidget(sideBox);

    connect(m_Timer1, &QTimer::timeout, this, &CmnGrd::Timer1_Timer);
    connect(m_SelList, &QListWidget::itemChanged, this, [this] { RebuildView(); });
    connect(m_SelList, &ChooserList::mouseDown, this, &CmnGrd::onSelListMouseDown);
    connect(m_SelList, &ChooserList::mouseUp, this, &CmnGrd::onSelListMouseUp);
    connect(m_AutoSet, &QPushButton::clicked, this, &CmnGrd::AutoSet_Click);
    connect(m_AllSet, &QPushButton::clicked, this, &CmnGrd::AllSet_Click);
    connect(m_AllClr, &QPushButton::clicked, this, &CmnGrd::AllClr_Click);
    connect(m_CmdStop, &QPushButton::clicked, this, &CmnGrd::CmdStop_Click);
    connect(m_FileSave, &QPushButton::clicked, this, &CmnGrd::FileSave_Click);
    connect(m_PrtSet, &QPushButton::clicked, this, &CmnGrd::PrtSet_Click);
    connect(m_Print_cmd, &QPushButton::clicked, this, &CmnGrd::Print_cmd_Click);
    connect(m_AligList, &QListWidget::itemClicked, this, [this] { AligList_Click(); });
    connect(m_GrdView, &FlexGrid::clicked, this, &CmnGrd::onViewClick);
    connect(m_GrdView, &FlexGrid::doubleClicked, this, [this] { onViewDoubleClick(); });
    connect(m_GrdView, &FlexGrid::cellEntered, this, [this] { onViewCellEntered(); });
    connect(m_StatusGrd, &FlexGrid::clicked, this, [this] { onStatusGrdClick(); });
}

QWidget *CmnGrd::buildPrintSettings()
{
    auto *page = new QWidget;

    auto *paper = new QGroupBox(QStringLiteral("纸张参数"), page);
    auto *paperForm = new QFormLayout(paper);
    auto cmRow = [&](QFormLayout *form, const QString &label, QLineEdit *&box) {
        box = numberBox(page);
        auto *row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(new QLabel(QStringLiteral("厘米"), page));
        row->addStretch(1);
        form->addRow(label, row);
    };
    cmRow(paperForm, QStringLiteral("纸宽："), m_wd);
    cmRow(paperForm, QStringLiteral("纸高："), m_ht);
    cmRow(paperForm, QStringLiteral("打印左边距："), m_lm);
    cmRow(paperForm, QStringLiteral("打印右边距："), m_rm);
    cmRow(paperForm, QStringLiteral("打印上边距："), m_tm);
    cmRow(paperForm, QStringLiteral("打印下边距："), m_bm);

    auto *table = new QGroupBox(QStringLiteral("表格参数"), page);
    auto *tableForm = new QFormLayout(table);
    m_SepFlg = new QComboBox(page);
    m_SepFlg->addItems(ExportSeparatorNames());
    tableForm->addRow(QStringLiteral("分隔符："), m_SepFlg);
    m_AutoAdj = new QCheckBox(QStringLiteral("自动调整单元字号"), page);
    tableForm->addRow(m_AutoAdj);
    m_font1 = new QComboBox(page);
    tableForm->addRow(QStringLiteral("表头字体："), m_font1);
    m_fsiz1 = numberBox(page);
    tableForm->addRow(QStringLiteral("表头字号："), m_fsiz1);
    m_lw1 = numberBox(page);
    tableForm->addRow(QStringLiteral("表头线宽："), m_lw1);
    m_font2 = new QComboBox(page);
    tableForm->addRow(QStringLiteral("表芯字体："), m_font2);
    m_fsiz2 = numberBox(page);
    tableForm->addRow(QStringLiteral("表芯字号："), m_fsiz2);
    m_lw2 = numberBox(page);
    tableForm->addRow(QStringLiteral("表芯线宽："), m_lw2);

    auto *title = new QGroupBox(QStringLiteral("标题参数"), page);
    auto *titleForm = new QFormLayout(title);
    m_bt = new QLineEdit(page);
    titleForm->addRow(QStringLiteral("标题内容："), m_bt);
    m_font3 = new QComboBox(page);
    titleForm->addRow(QStringLiteral("标题字体："), m_font3);
    m_fsiz3 = numberBox(page);
    titleForm->addRow(QStringLiteral("标题字号："), m_fsiz3);
    m_fbld = new QCheckBox(QStringLiteral("标题粗体"), page);
    titleForm->addRow(m_fbld);
    m_Bgap = numberBox(page);
    auto *gapRow = new QHBoxLayout;
    gapRow->addWidget(m_Bgap);
    gapRow->addWidget(new QLabel(QStringLiteral("厘米"), page));
    gapRow->addStretch(1);
    titleForm->addRow(QStringLiteral("表底边距："), gapRow);

    auto *headFoot = new QGroupBox(QStringLiteral("页眉页脚参数参数"), page);
    auto *headFootBox = new QVBoxLayout(headFoot);
    auto *hfForm = new QFormLayout;
    m_ym = new QLineEdit(page);
    m_yj = new QLineEdit(page);
    hfForm->addRow(QStringLiteral("页眉文字："), m_ym);
    hfForm->addRow(QStringLiteral("页脚文字："), m_yj);
    headFootBox->addLayout(hfForm);
    headFootBox->addWidget(new QLabel(QStringLiteral("字段打印对齐方式"), page));
    m_AligList = new QListWidget(page);
    m_AligList->setObjectName(QStringLiteral("AligList"));
    m_AligList->setToolTip(
        QStringLiteral("设定字段打印的对齐方式，->右对齐、<-左对齐、-居中、<>匀齐。单击轮流切换"));
    headFootBox->addWidget(m_AligList, 1);

    for (QComboBox *box : {m_SepFlg, m_font1, m_font2, m_font3})
        box->setEditable(false);

    auto *grid = new QGridLayout(page);
    grid->addWidget(paper, 0, 0);
    grid->addWidget(title, 1, 0);
    grid->addWidget(table, 0, 1);
    grid->addWidget(headFoot, 1, 1);
    grid->setRowStretch(1, 1);
    return page;
}

void CmnGrd::Form_Load()
{
    setWindowTitle(kCaption);
    m_timerTag.clear();
    m_dragStart = -1;
    m_filling = false;

    m_Grd->setVisible(false);
    m_Grd->setFixedCols(0);
    m_Grd->setFixedRows(0);
    m_Grd->setRows(2);
    m_Grd->setCols(2);
    m_Grd->setFixedRows(1);
    m_Grd->Clear();
    m_GrdView->setVisible(true);
    m_GrdView->setFixedCols(0);
    m_GrdView->setFixedRows(0);
    m_GrdView->setRows(2);
    m_GrdView->setCols(2);
    m_GrdView->setFixedRows(1);
    m_GrdView->Clear();
    m_StatusGrd->Clear();
    m_SelList->clear();
    m_AligList->clear();

    m_CmdStop->setVisible(false);
    m_PercentBar->setVisible(false);
    m_PercentBar->setValue(0);
    m_PrtPar->setVisible(false);
    m_Print_cmd->setEnabled(true);

    m_wd->setText(QStringLiteral("21"));
    m_ht->setText(QStringLiteral("28"));
    m_lm->setText(QStringLiteral("1.5"));
    m_rm->setText(QStringLiteral("1.0"));
    m_tm->setText(QStringLiteral("1.5"));
    m_bm->setText(QStringLiteral("1.0"));
    m_SepFlg->setCurrentIndex(-1);
    m_AutoAdj->setChecked(false);
    for (QComboBox *box : {m_font1, m_font2, m_font3}) {
        box->clear();
        box->setCurrentIndex(-1);
    }
    m_fsiz1->setText(QStringLiteral("10"));
    m_lw1->setText(QStringLiteral("2"));
    m_fsiz2->setText(QStringLiteral("8"));
    m_lw2->setText(QStringLiteral("1"));
    m_bt->clear();
    m_fsiz3->setText(QStringLiteral("12"));
    m_fbld->setChecked(true);
    m_Bgap->setText(QStringLiteral("0.5"));
    m_ym->clear();
    m_yj->clear();

    m_Timer1->setInterval(kIdleIntervalMs);
    m_Timer1->start();
}

bool CmnGrd::busy() const
{
    return testAttribute(Qt::WA_SetCursor) && cursor().shape() == Qt::WaitCursor;
}

// A window shown becomes the active one; showing counts as well, since a
// window shown again may keep its activation from before it was hidden.
bool CmnGrd::event(QEvent *event)
{
    const QEvent::Type t = event->type();
    if ((t == QEvent::WindowActivate || t == QEvent::Show) && m_SelList->count() == 0)
        firstActivation();
    return QWidget::event(event);
}

void CmnGrd::fillChooser(bool tickOnlyFilled)
{
    m_filling = true;
    m_SelList->clear();
    m_AligList->clear();
    const int rows = m_Grd->Rows();
    for (int c = 0; c < m_Grd->Cols(); ++c) {
        const QString name = m_Grd->TextMatrix(0, c);
        bool tick = !tickOnlyFilled;
        for (int r = 1; r < rows && !tick; ++r)
            tick = !m_Grd->TextMatrix(r, c).isEmpty();
        auto *item = new QListWidgetItem(name, m_SelList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
        m_AligList->addItem(name);
    }
    m_filling = false;
}

void CmnGrd::firstActivation()
{
    fillChooser(false);
    m_filling = true;
    const QString *labels = StatisticsLabels();
    for (int r = 0; r < kStatisticsRows; ++r)
        m_StatusGrd->setTextMatrix(r, 0, labels[r]);
    m_StatusGrd->setColWidth(0, kStatusLabelTwips);
    m_StatusGrd->setColWidth(1, std::max(0, m_StatusGrd->Width() - kStatusValueMarginTwips));
    if (m_font1->count() == 0)
        m_font1->addItem(QStringLiteral("黑体"));
    if (m_font2->count() == 0)
        m_font2->addItem(QStringLiteral("宋体"));
    if (m_font3->count() == 0)
        m_font3->addItem(QStringLiteral("黑体"));
    for (QComboBox *box : {m_font1, m_font2, m_font3})
        box->setCurrentIndex(-1);
    m_bt->setText(windowTitle());
    m_filling = false;
    RebuildView();
}

void CmnGrd::LoadFieldList()
{
    fillChooser(true);
    RebuildView();
}

void CmnGrd::RebuildView()
{
    if (m_filling)
        return;
    if (m_rebuilding) {
        m_rebuildAgain = true;
        return;
    }
    m_rebuilding = true;
    do {
        m_rebuildAgain = false;
        const int rows = m_Grd->Rows();
        const int fixedRows = rows > 1 ? 1 : 0;
        const int fixedCols = m_Grd->Cols() > 1 ? 1 : 0;
        m_GrdView->setFixedCols(0);
        m_GrdView->setCols(1);
        if (fixedRows == 0) {
            m_GrdView->setFixedRows(0);
            m_GrdView->setRows(rows);
        } else {
            m_GrdView->setRows(rows);
            m_GrdView->setFixedRows(1);
        }
        m_GrdView->setFixedCols(fixedCols);
        Hourglass hourglass(m_GrdView);
        m_GrdView->Clear();
        int k = 0;
        for (int i = 0; i < m_SelList->count() && !m_rebuildAgain; ++i) {
            QListWidgetItem *entry = m_SelList->item(i);
            if (entry && entry->checkState() == Qt::Checked) {
                const int col = FindColumn(*m_Grd, entry->text());
                if (col >= 0) {
                    ++k;
                    m_GrdView->setCols(k);
                    for (int r = 0; r < rows; ++r)
                        m_GrdView->setTextMatrix(r, k - 1, m_Grd->TextMatrix(r, col));
                }
            }
            QCoreApplication::processEvents();
        }
        if (!m_rebuildAgain)
            AutoFitColumns(*m_GrdView, this);
    } while (m_rebuildAgain);
    m_rebuilding = false;
}

void CmnGrd::Timer1_Timer()
{
    if (m_timerTag == kWait) {
        m_Grd->setVisible(true);
        m_GrdView->setVisible(false);
        m_StatusGrd->setTextMatrix(0, 1, QString::number(m_Grd->Cols()));
        m_StatusGrd->setTextMatrix(1, 1, QString::number(m_Grd->Rows()));
        m_Timer1->setInterval(kWaitIntervalMs);
    } else if (m_timerTag == kCheck) {
        // Emptied first: the rebuild yields, and a tick meanwhile must not
        // start a second one.
        m_timerTag.clear();
        m_Grd->setVisible(false);
        m_GrdView->setVisible(true);
        LoadFieldList();
        m_Timer1->setInterval(kIdleIntervalMs);
    }
    if (m_GrdView->Rows() >= 2 && m_GrdView->FixedRows() != 1)
        m_GrdView->setFixedRows(1);
}

void CmnGrd::showModal(QWidget *owner)
{
    m_modal.run(*this, owner);
}

void CmnGrd::openForSearch(QWidget *owner)
{
    m_modal.open(*this, owner);
}

bool CmnGrd::presentSearch(bool found, QWidget *owner)
{
    if (!found) {
        m_modal.close(*this);
        return false;
    }
    m_timerTag = kCheck;
    // The next tick builds the view; it comes now rather than up to a
    // second after the last row.
    if (m_Timer1->isActive())
        m_Timer1->start(0);
    showModal(owner);
    return true;
}

bool CmnGrd::Unload()
{
    if (!mayClose())
        return false;
    hide();
    return true;
}

void CmnGrd::closeEvent(QCloseEvent *event)
{
    if (mayClose())
        event->accept();
    else
        event->ignore();
}

bool CmnGrd::mayClose()
{
    if (busy())
        return false;
    m_SelList->clear();
    m_PrtPar->setVisible(false);
    m_PercentBar->setVisible(false);
    if (m_timerTag == kWait) {
        m_timerTag = kAbort;
        return false;
    }
    m_timerTag.clear();
    Form_Load();
    return true;
}

void CmnGrd::onSelListMouseDown()
{
    if (m_SelList->currentRow() >= 0)
        m_dragStart = m_SelList->currentRow();
    m_SelList->setCursor(Qt::SizeVerCursor);
    RebuildView();
}

void CmnGrd::onSelListMouseUp(int row)
{
    m_SelList->unsetCursor();
    if (row >= 0 && row != m_SelList->currentRow())
        m_SelList->setCurrentRow(row);
    const int target = m_SelList->currentRow();
    if (m_dragStart < 0 || target < 0 || target == m_dragStart || m_dragStart >= m_SelList->count())
        return;
    m_filling = true;
    QListWidgetItem *moved = m_SelList->takeItem(m_dragStart);
    const Qt::CheckState tick = moved->checkState();
    m_SelList->insertItem(target, moved);
    m_SelList->setCurrentRow(target);
    m_filling = false;
    m_dragStart = -1;
    // Giving the tick back is what rebuilds the view, as a tick change does.
    moved->setCheckState(tick);
    RebuildView();
}

void CmnGrd::AutoSet_Click()
{
    LoadFieldList();
}

void CmnGrd::setAllTicks(bool ticked)
{
    m_filling = true;
    for (int i = 0; i < m_SelList->count(); ++i)
        m_SelList->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    RebuildView();
}

void CmnGrd::AllSet_Click()
{
    setAllTicks(true);
}

void CmnGrd::AllClr_Click()
{
    setAllTicks(false);
}

void CmnGrd::CmdStop_Click()
{
    m_timerTag = kAbort;
    m_CmdStop->setVisible(false);
}

QString CycleAlignMarker(const QString &entry)
{
    const QString s = entry.right(2);
    const QString base = entry.left(entry.size() - 2);
    if (s == QLatin1String("->"))
        return base + QStringLiteral("<-");
    if (s == QLatin1String("<-"))
        return base + QStringLiteral("<>");
    if (s == QLatin1String("<>"))
        return base + QStringLiteral(" -");
    if (s == QLatin1String(" -"))
        return base;
    return entry + QStringLiteral("->");
}

void CmnGrd::AligList_Click()
{
    QListWidgetItem *item = m_AligList->currentItem();
    if (item)
        item->setText(CycleAlignMarker(item->text()));
}

void CmnGrd::onViewClick(int row, int col)
{
    Q_UNUSED(row);
    Q_UNUSED(col);
    const int mouseRow = m_GrdView->MouseRow();
    if (mouseRow != 0) {
        m_GrdView->setRow(mouseRow);
        m_GrdView->setRowSel(mouseRow);
        m_GrdView->setCol(0);
        m_GrdView->setColSel(m_GrdView->Cols() - 1);
    } else {
        SortByClickedHeader(*m_GrdView);
    }
}

void CmnGrd::onViewDoubleClick()
{
    if (m_dblClkIgnore == 0)
        hide();
}

void CmnGrd::onViewCellEntered()
{
    const int c = m_GrdView->MouseCol();
    const int r = m_GrdView->MouseRow();
    if (c == m_statCol && r == m_statRow)
        return;
    m_statCol = c;
    m_statRow = r;
    const ColumnStatistics s = ComputeColumnStatistics(*m_GrdView, c);
    const QString values[kStatisticsRows] = {s.columns, s.rows, s.largest, s.smallest,
                                             s.sum,     s.mean, s.deviation, s.range};
    for (int i = 0; i < kStatisticsRows; ++i)
        m_StatusGrd->setTextMatrix(i, 1, values[i]);
}

void CmnGrd::onStatusGrdClick()
{
    m_StatusGrd->setToolTip(m_StatusGrd->TextMatrix(m_StatusGrd->MouseRow(), 1));
}

void CmnGrd::FileSave_Click()
{
    if (m_GrdView->Rows() < 2)
        return;
    const QString name = DefaultExportName(Clock::today());
    const QString filter = QStringLiteral("(文本文档) (*.txt);;(所有文件) (*.*)");
    QString file;
    if (m_saveDialog)
        file = m_saveDialog(this, name, filter);
    else if (!Prompt::headless())
        file = QFileDialog::getSaveFileName(this, QString(), name, filter);
    auto fail = [this] { Prompt::show(QStringLiteral("文件无法生成!"), QStringLiteral("错误"), Prompt::Ok,
                                      Prompt::NoIcon, this); };
    if (file.isEmpty()) {
        fail();
        return;
    }
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail();
        return;
    }
    const bool written = WriteGridText(*m_GrdView, m_SepFlg->currentText(), out) && out.flush();
    out.close();
    if (!written || out.error() != QFileDevice::NoError) {
        fail();
        return;
    }
    WaitFrm::instance().DispMsg(QStringLiteral("表格内容已经成功保存在:") + file, 0, QStringLiteral("文件保存"));
}

void CmnGrd::PrtSet_Click()
{
    {
        Hourglass hourglass(this);
        QCoreApplication::processEvents();
        if (m_font1->count() < kSeededFontEntries) {
            const QStringList families = QFontDatabase::families();
            for (const QString &f : families) {
                m_font1->addItem(f);
                m_font2->addItem(f);
                m_font3->addItem(f);
            }
        }
    }
    const bool show = !m_PrtPar->isVisible();
    m_PrtPar->setVisible(show);
    if (show)
        m_PrtPar->raise();
}

GridPrintSettings CmnGrd::printSettings() const
{
    auto val = [](const QLineEdit *e) { return float(NumberValue(e->text())); };
    auto width = [](const QLineEdit *e) { return int(RoundHalfEven(NumberValue(e->text()))); };
    GridPrintSettings s;
    s.paperWidth = val(m_wd);
    s.paperHeight = val(m_ht);
    s.leftMargin = val(m_lm);
    s.rightMargin = val(m_rm);
    s.topMargin = val(m_tm);
    s.bottomMargin = val(m_bm);
    s.fitCells = m_AutoAdj->isChecked();
    s.headFont = m_font1->currentText();
    s.headFontSize = val(m_fsiz1);
    s.headLineWidth = width(m_lw1);
    s.cellFont = m_font2->currentText();
    s.cellFontSize = val(m_fsiz2);
    s.cellLineWidth = width(m_lw2);
    s.title = m_bt->text();
    s.titleFont = m_font3->currentText();
    s.titleFontSize = val(m_fsiz3);
    s.titleBold = m_fbld->isChecked();
    s.bottomGap = val(m_Bgap);
    s.pageHead = m_ym->text();
    s.pageTail = m_yj->text();
    for (int i = 0; i < m_AligList->count(); ++i)
        s.alignments << m_AligList->item(i)->text();
    return s;
}

void CmnGrd::Print_cmd_Click()
{
    // The view is what is printed, so its rows bound the pages and the bar.
    const int rows = m_GrdView->Rows();
    m_PercentBar->setRange(0, std::max(0, rows - 1));
    m_PercentBar->setValue(0);
    m_PercentBar->setVisible(true);
    m_Print_cmd->setEnabled(false);
    {
        Hourglass hourglass(this);
        RecordGridPrintout(*m_GrdView, printSettings(), [this](int row, const QString &tip) {
            m_PercentBar->setValue(row);
            m_PercentBar->setToolTip(tip);
        });
    }
    m_Print_cmd->setEnabled(true);
    m_PercentBar->setVisible(false);
    if (m_preview)
        m_preview();
    else
        PrintPreview();
}

void CmnGrd::CmnGrdPrint(const FlexGrid &Grd, const QString &Title)
{
    if (Grd.Rows() == 1)
        return;
    setWindowTitle(Title);
    m_Grd->Clear();
    m_Grd->setCols(Grd.Cols());
    m_Grd->setRows(1);
    openForSearch(Grd.window());
    m_dblClkIgnore = 1;
    {
        Hourglass hourglass(this);
        for (int c = 0; c < Grd.Cols(); ++c)
            m_Grd->setTextMatrix(0, c, Grd.TextMatrix(0, c));
        const int row = Grd.Row(), rowSel = Grd.RowSel(), col = Grd.Col(), colSel = Grd.ColSel();
        const bool block = row > 0 && rowSel > 0 && col >= 0 && colSel >= 0 && (row != rowSel || col != colSel);
        int first = 1, last = Grd.Rows() - 1;
        if (block) {
            first = std::min(row, rowSel);
            last = std::max(row, rowSel);
        }
        const int rows = last - first + 2;
        m_Grd->setRows(std::max(1, rows));
        for (int c = 0; c < Grd.Cols(); ++c) {
            for (int r = first; r <= last; ++r)
                m_Grd->setTextMatrix(r - first + 1, c, Grd.TextMatrix(r, c));
            QCoreApplication::processEvents();
        }
    }
    presentSearch(true, Grd.window());
    Unload();
}

#include "CmnGrd.moc"
