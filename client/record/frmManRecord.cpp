#include "frmManRecord.h"

#include "UnseenStarts.h"

#include "CardLayout.h"
#include "DatePicker.h"

#include <AutoCam.h>
#include <ClientTagText.h>
#include <CommonSub.h>
#include <FileTransfer.h>
#include <FlexGrid.h>
#include <Numbers.h>
#include <PrtPrev.h>
#include <Prompt.h>
#include <ServApiCommands.h>
#include <ShellEnv.h>
#include <WaitFrm.h>
#include <WaitScope.h>
#include <WorkFolder.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

// The card window itself: its making, the hand-over with the employee list
// (loading, building and closing). Each tab's controls and handlers live in
// a file of their own (CardWorkTab, CardBasicTab, CardHistoryTabs,
// CardPeriodTab, CardWelfareTab, CardMaterialsTab), the controls and panel
// builders in CardLayout, the queries and the printout in CardPrintout.

using namespace EmployeeRecord;
using namespace CardLayout;

QString frmManRecord::setting(const QString &control) const
{
    // The client's own folders and files where the settings leave one empty.
    static const QHash<QString, QString> defaults = {
        {u"YgxxPath"_qs, u"Ygxx\\"_qs},   {u"Ygxx"_qs, u"Ygxx.QEX"_qs},     {u"YgJmxx"_qs, u"YgJmxx.QEX"_qs},
        {u"YgxxLs"_qs, u"YgxxLs.QEX"_qs}, {u"YgZp"_qs, u"Ygzp\\"_qs},     {u"XtsjLj"_qs, u"tessel\\"_qs},
        {u"Flmcxx"_qs, u"Flmcxx.QEX"_qs}, {u"XtgsLj"_qs, u"format\\"_qs}, {u"DeptMax"_qs, u"100"_qs},
        {u"EmplMax"_qs, u"1000"_qs},
    };
    return m_env.settingOr(control, defaults.value(control));
}

int frmManRecord::limit(const QString &control) const
{
    return int(NumberValue(setting(control)));
}

frmManRecord::frmManRecord(QWidget *parent)
    : QWidget(parent, Qt::Window), m_env(ShellEnv::current())
{
    m_unseenStarts = new UnseenStarts(this);
    setWindowTitle(u"员工信息"_qs);
    m_inputBox = [this](const QString &prompt, const QString &title, const QString &def) {
        if (Prompt::headless())
            return QString();
        bool ok = false;
        const QString t = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, def, &ok);
        return ok ? t : QString();
    };
    m_log = [this](const QString &content, const QString &remark) { m_env.SaveLogRec(content, remark); };
    m_dispMsg = [](const QString &text, const QString &prompt) { WaitFrm::instance().DispMsg(text, 1, prompt); };
    m_chooseFile = [this] {
        if (Prompt::headless())
            return QString();
        return QFileDialog::getOpenFileName(this, QString(), QString(), u"图片文件(*.JPG *.jpg)"_qs);
    };
    m_preview = [] { PrintPreview(); };
    buildUi();
    Form_Load();
    m_baseline = buildRecord(controlTexts());
}

frmManRecord::~frmManRecord()
{
    // The final unload removes the window's own temporary photo; a picture
    // the operator chose from the disk is the operator's and stays.
    if (!m_photoTag.isEmpty() && isOwnTemporaryFile(m_photoTag))
        QFile::remove(m_photoTag);
    if (!m_lastCameraPicture.isEmpty() && isOwnTemporaryFile(m_lastCameraPicture))
        QFile::remove(m_lastCameraPicture);
}

bool frmManRecord::isOwnTemporaryFile(const QString &path) const
{
    const QString dir = QFileInfo(WorkFolder::path()).absoluteFilePath();
    const QFileInfo fi(path);
    return fi.isAbsolute() && QFileInfo(fi.absolutePath()).absoluteFilePath() == dir;
}

void frmManRecord::message(const QString &text, const QString &title)
{
    Prompt::show(text, title.isEmpty() ? windowTitle() : title, Prompt::Ok, Prompt::NoIcon, this);
}


// --- Layout ------------------------------------------------------------------

void frmManRecord::buildUi()
{
    auto *outer = new QVBoxLayout(this);
    m_tab = new QTabWidget(this);
    m_tab->setObjectName(u"YgxxTab"_qs);
    m_tab->addTab(buildWorkTab(), u"工作信息"_qs);
    m_tab->addTab(buildBasicTab(), u"基本信息"_qs);
    addHistoryTab(u"Grjl"_qs);
    addHistoryTab(u"Pxjl"_qs);
    m_tab->addTab(buildPeriodTab(), u"考勤参数"_qs);
    addHistoryTab(u"Gzjl"_qs);
    addHistoryTab(u"Jcjl"_qs);
    addHistoryTab(u"Jtqk"_qs);
    m_tab->addTab(buildWelfareTab(), u"劳动保障"_qs);
    m_tab->addTab(buildMaterialsTab(), u"物资领用"_qs);
    outer->addWidget(m_tab, 1);
    // A transfer typed into the work history starts from the current post.
    new FocusHook(control(u"Drbm"_qs), [this] { Drbm_GotFocus(); }, nullptr);
    new FocusHook(control(u"Drzw"_qs), [this] { Drzw_GotFocus(); }, nullptr);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"上岗状态"_qs));
    QComboBox *zt = combo(u"Zt"_qs, kStatusItems);
    zt->setToolTip(u"当前所处的状态，发生变化将被记录在工作经历中"_qs);
    connect(zt, qOverload<int>(&QComboBox::activated), this, [this, zt](int i) { Zt_Click(zt->itemText(i)); });
    new FocusHook(zt, [this] { Zt_GotFocus(); }, nullptr);
    bottom->addWidget(zt);
    bottom->addWidget(new QLabel(u"录入员"_qs));
    bottom->addWidget(lineEdit(u"Luru"_qs, u"填写本信息的记录员的姓名"_qs));
    bottom->addStretch();
    auto *dygsXz = new QLabel(u"打印格式选择："_qs, this);
    dygsXz->setObjectName(u"DygsXz"_qs);
    m_controls.insert(u"DygsXz"_qs, dygsXz);
    bottom->addWidget(dygsXz);
    QComboBox *dygs = combo(u"DygsQd"_qs, {}, false);
    dygs->setToolTip(u"请选择一个打印格式，然后点击“打印”图标,ESC中止打印"_qs);
    bottom->addWidget(dygs);
    dygsXz->hide();
    dygs->hide();
    new DoubleClickHook(dygs, [this] { DygsQd_DblClick(); });
    bottom->addWidget(button(u"cmdSinglePrint"_qs, u"打印 (&P)"_qs, {}, [this] { cmdSinglePrint_Click(); }));
    outer->addLayout(bottom);
    resize(900, 600);
}


// --- Creation and closing ------------------------------------------------------

void frmManRecord::Form_Load()
{
    WaitScope scope(this);
    const QString categoryFile = setting(u"XtsjLj"_qs) + setting(u"Flmcxx"_qs);
    const QString posts = ApiReadRecord(categoryFile, QString(), u"岗位定义"_qs);
    if (!posts.isEmpty() && !IsErrorReply(posts)) {
        QStringList items;
        for (int n = 1; n <= 2000; ++n) {
            const QString entry = ClientGetTagValue(posts, u"记录"_qs + EntryName(n));
            if (entry.isEmpty())
                break;
            items.append(ClientGetTagValue(entry, u"内容"_qs));
        }
        for (const QString &name : {u"YgZw"_qs, u"Grzw"_qs}) {
            QComboBox *c = ctl<QComboBox>(name);
            c->clear();
            c->addItems(items);
            c->setCurrentIndex(-1);
            c->setEditText(QString());
        }
    }
    const QString file = setting(u"YgxxPath"_qs) + setting(u"Ygxx"_qs);
    for (int i = 1; i <= limit(u"DeptMax"_qs); ++i) {
        const QString name = ApiListItems(file, i);
        if (name.isEmpty())
            break;
        if (name == u"库说明")
            continue;
        for (const QString &b : {u"Ygbm"_qs, u"JzBm1"_qs, u"JzBm2"_qs})
            ctl<QComboBox>(b)->addItem(name);
    }
    for (const QString &b : {u"Ygbm"_qs, u"JzBm1"_qs, u"JzBm2"_qs}) {
        ctl<QComboBox>(b)->setCurrentIndex(-1);
        ctl<QComboBox>(b)->setEditText(QString());
    }
    for (const ListLayout &layout : Lists()) {
        FlexGrid *g = grid(layout.grid);
        g->setCols(int(layout.headers.size()));
        g->setRows(1);
        for (int c = 0; c < layout.headers.size(); ++c)
            g->setTextMatrix(0, c, layout.headers[c]);
        g->setColAlignment(0, Qt::AlignCenter);
        AutoFitColumns(*g, this);
    }
    m_photoBox = QRect(0, 0, kPhotoW, kPhotoH);
    const QDate today = QDate::currentDate();
    for (const QString &d : {u"Flrq"_qs, u"Htsx"_qs, u"Hjsj"_qs, u"Lyjsrq"_qs})
        ctl<DatePicker>(d)->setDate(today);
    ctl<DatePicker>(u"Htjz"_qs)->setDate(today.addDays(365));
    // No day is the employee's until entered: a new card must not store
    // today as the start of work or any of the dependent dates.
    for (const QString &d : {u"Cjgz"_qs, u"Fzsj"_qs, u"Dtsj"_qs, u"Qzsj"_qs})
        ctl<DatePicker>(d)->clearDate();
    // The contract dates start at today and a year on; a new employee's
    // record holds them only once the operator has seen or picked them.
    for (const QString &d : {u"Htsx"_qs, u"Htjz"_qs}) {
        auto *picker = ctl<DatePicker>(d);
        m_unseenStarts->add(picker, d, picker->text());
        connect(picker, &QDateEdit::dateChanged, m_unseenStarts, [this, d] {
            if (!m_loading)
                m_unseenStarts->forget(d);
        });
    }
    ctl<QComboBox>(u"Cobzc"_qs)->setEditText(u"工程师"_qs);
}

bool frmManRecord::busy() const
{
    return IsWaiting(this);
}

// A close while an operation waits (a switch to another employee, a photo
// download) reaches here only after it has finished, so the answer applies
// to the record the window holds then.
void frmManRecord::closeEvent(QCloseEvent *event)
{
    event->ignore();
    Prompt::Button answer;
    if (m_tag == u" ")
        answer = Prompt::show(u"保存当前新员工记录吗？"_qs, u"确认"_qs, Prompt::Yes | Prompt::No, Prompt::NoIcon, this);
    else
        answer = Prompt::show(u"保存当前记录可能发生的变化吗？"_qs, u"警告"_qs, Prompt::Yes | Prompt::No,
                              Prompt::Warning, this);
    if (answer != Prompt::Yes) {
        m_tag.clear();
        setInputText(u"YgBh"_qs, {});
        setInputText(u"YgGh"_qs, {});
        setInputText(u"Ygbm"_qs, {});
    }
    hide();
    emit closedByOperator();
}

// --- Loading and building ---------------------------------------------------------

void frmManRecord::SetYgxx(const QString &Rec)
{
    if (Rec.isEmpty())
        return;
    // What a stored record holds is the employee's, seen or not.
    m_unseenStarts->clear();
    // Another employee: an operation still waiting on the one shown before
    // must not go on with it.
    MarkContentChanged(this);
    WaitScope scope(this);
    // A stored record keeps its contract dates as they are, even out of order.
    const QScopedValueRollback loading(m_loading, true);
    const QString top = TopLevelText(Rec);
    auto field = [&top](const QString &tag) { return TopLevelValueIn(top, tag); };
    m_cardTag = field(u"识别卡号"_qs);
    setInputText(u"YgGh"_qs, field(u"工号"_qs));
    setInputText(u"YgBh"_qs, field(u"编号"_qs));
    if (inputText(u"YgGh"_qs).isEmpty())
        setInputText(u"YgGh"_qs, inputText(u"YgBh"_qs));
    setInputText(u"YgXm"_qs, field(u"姓名"_qs));
    setInputText(u"Zt"_qs, field(u"状态"_qs));
    const QList<QPair<QString, QString>> remembered = {
        {u"YgZw"_qs, u"职务"_qs},   {u"Ygbm"_qs, u"所在部门"_qs},  {u"JzBm1"_qs, u"兼职部门1"_qs},
        {u"JzZw1"_qs, u"兼职职务1"_qs}, {u"JzBm2"_qs, u"兼职部门2"_qs}, {u"JzZw2"_qs, u"兼职职务2"_qs}};
    for (const auto &[name, tag] : remembered) {
        setInputText(name, field(tag));
        m_comboTags[name] = inputText(name);
    }
    static const QSet<QString> handled = {u"编号"_qs, u"工号"_qs, u"姓名"_qs, u"状态"_qs, u"职务"_qs, u"所在部门"_qs,
                                          u"兼职部门1"_qs, u"兼职职务1"_qs, u"兼职部门2"_qs, u"兼职职务2"_qs,
                                          u"照片"_qs, u"识别卡号"_qs};
    for (const TopField &f : TopFields()) {
        if (handled.contains(f.tag))
            continue;
        const QString value = field(f.tag);
        if (f.kind == FieldKind::Date) {
            auto *d = ctl<DatePicker>(f.control);
            // A record without the date must not show another employee's.
            if (!d->setText(value))
                d->clearDate();
        } else {
            setInputText(f.control, value);
        }
    }
    m_extraFields = UnknownTopFields(Rec);

    m_photoTag = field(u"照片"_qs);
    AutoCam::load_picture(m_photo, QString(), m_photoBox.x(), m_photoBox.y(), m_photoBox.width(),
                          m_photoBox.height());
    if (!m_photoTag.isEmpty()) {
        const QString local = WorkFolder::fileFor(QString(m_photoTag).replace(u'\\', u'/').section(u'/', -1));
        const bool downloaded = ApiDownloadFile(setting(u"YgZp"_qs) + m_photoTag, local) == 0;
        // A newer hand-over fills the window itself.
        if (scope.stale()) {
            QFile::remove(local);
            return;
        }
        if (downloaded) {
            showPhoto(local);
            QFile::remove(local);
        }
    }

    static const QStringList loadOrder = {u"考勤时段"_qs, u"工作经历"_qs, u"个人简历"_qs, u"培训简历"_qs,
                                          u"奖惩纪录"_qs, u"家庭情况"_qs, u"福利待遇"_qs, u"物资领用"_qs};
    for (const QString &tag : loadOrder) {
        const ListLayout *layout = FindList(tag);
        FlexGrid *g = grid(layout->grid);
        g->setRows(1);
        const GridRows rows = EntryRows(layout->headers, ListEntries(Rec, tag));
        g->setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                g->setTextMatrix(r + 1, c, rows[r][c]);
    }
    for (const QString &name : {u"Gzjl"_qs, u"Grjl"_qs, u"Pxjl"_qs, u"Kqsd"_qs, u"Jcjl"_qs, u"Jtqk"_qs, u"Flqd"_qs,
                                u"WzQd"_qs})
        AutoFitColumns(*grid(name), this);
    m_baseline = buildRecord(controlTexts());
    m_numberShown = inputText(u"YgBh"_qs);
}

void frmManRecord::showPhoto(const QString &file)
{
    AutoCam::load_picture(m_photo, file, m_photoBox.x(), m_photoBox.y(), m_photoBox.width(), m_photoBox.height());
}

ControlTexts frmManRecord::controlTexts() const
{
    ControlTexts controls;
    for (const TopField &f : TopFields()) {
        const QString shown = inputText(f.control);
        controls.insert(f.control, m_unseenStarts->holdsUnseenStart(f.control, shown) ? QString() : shown);
    }
    if (controls.value(u"YgGh"_qs).isEmpty())
        controls.insert(u"YgGh"_qs, controls.value(u"YgBh"_qs));
    controls.insert(u"ImgZp.Tag"_qs, m_photoTag);
    controls.insert(u"CmdKaH.Tag"_qs, m_cardTag);
    return controls;
}

QString frmManRecord::buildRecord(const ControlTexts &controls) const
{
    QHash<QString, GridRows> lists;
    for (const ListLayout &layout : Lists()) {
        const FlexGrid *g = grid(layout.grid);
        GridRows rows;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList row;
            for (int c = 0; c < g->Cols(); ++c)
                row.append(g->TextMatrix(r, c));
            rows.append(row);
        }
        lists.insert(layout.tag, rows);
    }
    return Build(controls, lists, m_extraFields);
}

bool frmManRecord::hasUnsavedChanges() const
{
    ControlTexts controls = controlTexts();
    // The number box holds the number asked for, not an edit of this card;
    // 工号 counts only when the operator typed it, since the card fills it
    // from the number by itself.
    controls.insert(u"YgBh"_qs, TopLevelValue(m_baseline, u"编号"_qs));
    if (!ctl<QLineEdit>(u"YgGh"_qs)->isModified())
        controls.insert(u"YgGh"_qs, TopLevelValue(m_baseline, u"工号"_qs));
    return buildRecord(controls) != m_baseline;
}

void frmManRecord::GetYgxx(QString &Rec)
{
    if (inputText(u"YgGh"_qs).isEmpty())
        setInputText(u"YgGh"_qs, inputText(u"YgBh"_qs));
    Rec = buildRecord(controlTexts());
}

QString frmManRecord::GetYgxx()
{
    QString rec;
    GetYgxx(rec);
    return rec;
}

