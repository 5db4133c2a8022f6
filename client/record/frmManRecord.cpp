#include "frmManRecord.h"

#include "DatePicker.h"
#include "EmployeeQuery.h"
#include "RecordRules.h"

#include <AnalysisPIN.h>
#include <AutoCam.h>
#include <Numbers.h>
#include <BarCodeMaker.h>
#include <ClientShell.h>
#include <ClientTagText.h>
#include <CommonSub.h>
#include <FileTransfer.h>
#include <FlexGrid.h>
#include <ParaFrm.h>
#include <PrintFormat.h>
#include <PrintFormatFile.h>
#include <PrintJob.h>
#include <PrtPrev.h>
#include <Prompt.h>
#include <RecordGrid.h>
#include <ServApiCommands.h>
#include <WaitFrm.h>
#include <WaitScope.h>
#include <WorkFolder.h>
#include <loginfrm.h>

#include <QApplication>
#include <QScopedValueRollback>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace EmployeeRecord;

namespace {

const QStringList kStatusItems = {u"参观实习"_qs, u"试用期"_qs, u"全职聘用"_qs, u"兼职聘用"_qs,
                                  u"项目聘任"_qs, u"辞职"_qs,   u"辞退"_qs,     u"开除"_qs};
const QStringList kPosts = {u"部门经理"_qs, u"小组长"_qs, u"员工"_qs,     u"秘书"_qs,   u"主任"_qs,   u"经理助理"_qs,
                            u"文秘"_qs,     u"销售代表"_qs, u"技术员"_qs, u"资料员"_qs, u"管理员"_qs, u"程序员"_qs,
                            u"采购员"_qs,   u"检验员"_qs, u"司机"_qs,     u"项目经理"_qs};
const QStringList kEducation = {u"小学"_qs, u"初中"_qs, u"高中"_qs, u"中专"_qs,  u"大专"_qs,
                                u"本科"_qs, u"硕士"_qs, u"博士"_qs, u"博士后"_qs};
const QStringList kProvinces = {
    u"甘肃"_qs, u"陕西"_qs, u"北京"_qs, u"广东"_qs, u"江苏"_qs, u"上海"_qs, u"重庆"_qs, u"四川"_qs,
    u"黑龙江"_qs, u"河南"_qs, u"河北"_qs, u"沈阳"_qs, u"辽宁"_qs, u"福建"_qs, u"湖南"_qs, u"湖北"_qs,
    u"天津"_qs, u"山东"_qs, u"山西"_qs, u"广西"_qs, u"贵州"_qs, u"江西"_qs, u"云南"_qs, u"青海"_qs,
    u"宁夏"_qs, u"新疆"_qs, u"西藏"_qs, u"内蒙古"_qs, u"海南"_qs, u"香港"_qs, u"澳门"_qs, u"台湾"_qs};
const QString kWorkTabName = u"工作经历"_qs;
constexpr int kWorkTab = 5;
constexpr int kPhotoW = 150; // pixels; the photo box of the card
constexpr int kPhotoH = 180;

// Runs a handler when its widget loses or gets the focus.
class FocusHook : public QObject
{
public:
    FocusHook(QWidget *w, std::function<void()> in, std::function<void()> out)
        : QObject(w), m_in(std::move(in)), m_out(std::move(out))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Opening a combo box's own list moves the focus for a moment; the
        // operator has not left the box.
        if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
            return false;
        if (static_cast<QFocusEvent *>(e)->reason() == Qt::PopupFocusReason)
            return false;
        if (e->type() == QEvent::FocusIn && m_in)
            m_in();
        else if (e->type() == QEvent::FocusOut && m_out)
            m_out();
        return false;
    }

private:
    std::function<void()> m_in, m_out;
};

class DoubleClickHook : public QObject
{
public:
    DoubleClickHook(QWidget *w, std::function<void()> handler)
        : QObject(w), m_handler(std::move(handler))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick)
            m_handler();
        return false;
    }

private:
    std::function<void()> m_handler;
};

class ClickLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        if (onClick)
            onClick();
    }
};

bool isEntryRow(const FlexGrid &g, int row)
{
    return row >= 1 && row < g.Rows();
}

} // namespace

RecordSettings RecordSettings::fromShell()
{
    RecordSettings s;
    ClientShell *shell = ClientShell::current();
    if (!shell)
        return s;
    ParaFrm &p = shell->para();
    auto pick = [](const QString &v, const QString &def) { return v.isEmpty() ? def : v; };
    s.YgxxPath = pick(p.YgxxPath(), s.YgxxPath);
    s.Ygxx = pick(p.Ygxx(), s.Ygxx);
    s.YgJmxx = pick(p.YgJmxx(), s.YgJmxx);
    s.YgxxLs = pick(p.YgxxLs(), s.YgxxLs);
    s.YgZp = pick(p.YgZp(), s.YgZp);
    s.XtsjLj = pick(p.XtsjLj(), s.XtsjLj);
    s.Flmcxx = pick(p.Flmcxx(), s.Flmcxx);
    s.XtgsLj = pick(p.XtgsLj(), s.XtgsLj);
    s.DeptMax = int(NumberValue(p.DeptMax()));
    s.EmplMax = int(NumberValue(p.EmplMax()));
    s.Yhdwmc = p.Yhdwmc();
    s.operatorFullName = shell->login().operatorName();
    return s;
}

frmManRecord::frmManRecord(const RecordSettings &settings, QWidget *parent)
    : QWidget(parent, Qt::Window), m_settings(settings)
{
    setWindowTitle(u"员工信息"_qs);
    m_inputBox = [this](const QString &prompt, const QString &title, const QString &def) {
        if (Prompt::headless())
            return QString();
        bool ok = false;
        const QString t = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, def, &ok);
        return ok ? t : QString();
    };
    m_log = [](const QString &content, const QString &remark) {
        if (ClientShell *shell = ClientShell::current())
            shell->login().SaveLogRec(content, remark);
    };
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

// --- Controls --------------------------------------------------------------

QLineEdit *frmManRecord::lineEdit(const QString &name, const QString &tip)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    if (!tip.isEmpty())
        e->setToolTip(tip);
    m_controls.insert(name, e);
    return e;
}

QComboBox *frmManRecord::combo(const QString &name, const QStringList &items, bool editable)
{
    auto *c = new QComboBox(this);
    c->setObjectName(name);
    c->setEditable(editable);
    c->addItems(items);
    c->setCurrentIndex(-1);
    if (editable)
        c->setEditText(QString());
    m_controls.insert(name, c);
    return c;
}

DatePicker *frmManRecord::picker(const QString &name)
{
    auto *d = new DatePicker(this);
    d->setObjectName(name);
    m_controls.insert(name, d);
    return d;
}

FlexGrid *frmManRecord::makeGrid(const QString &name)
{
    auto *g = new FlexGrid(this);
    g->setObjectName(name);
    m_controls.insert(name, g);
    return g;
}

FlexGrid *frmManRecord::makeListGrid(const QString &name, std::function<void()> onRowClick)
{
    FlexGrid *g = makeGrid(name);
    connect(g, &FlexGrid::clicked, this, [onRowClick](int row, int) {
        if (row > 0)
            onRowClick();
    });
    return g;
}

QPushButton *frmManRecord::button(const QString &name, const QString &caption, const QString &tip,
                                  std::function<void()> handler)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    connect(b, &QPushButton::clicked, this, [handler] { handler(); });
    m_controls.insert(name, b);
    return b;
}

FlexGrid *frmManRecord::grid(const QString &name) const
{
    return qobject_cast<FlexGrid *>(control(name));
}

QString frmManRecord::inputText(const QString &name) const
{
    if (name == u"Luru")
        return ctl<QLineEdit>(name)->text();
    QWidget *w = control(name);
    if (auto *d = qobject_cast<DatePicker *>(w))
        return d->text();
    if (auto *t = qobject_cast<QTimeEdit *>(w))
        return t->time().toString(u"HH:mm:ss"_qs);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return {};
}

void frmManRecord::setInputText(const QString &name, const QString &text)
{
    QWidget *w = control(name);
    if (auto *d = qobject_cast<DatePicker *>(w)) {
        d->setText(text);
    } else if (auto *t = qobject_cast<QTimeEdit *>(w)) {
        const QTime tm = QTime::fromString(text, u"HH:mm:ss"_qs);
        if (tm.isValid())
            t->setTime(tm);
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(text);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->isEditable()) {
            const int i = c->findText(text);
            c->setCurrentIndex(i);
            c->setEditText(text);
        } else {
            c->setCurrentIndex(c->findText(text));
        }
    }
}

void frmManRecord::message(const QString &text, const QString &title)
{
    Prompt::show(text, title.isEmpty() ? windowTitle() : title, Prompt::Ok, Prompt::NoIcon, this);
}

// --- Layout ------------------------------------------------------------------

namespace {

// Label and control pairs in rows of `perRow` pairs.
void addPairs(QGridLayout *grid, const QList<QPair<QString, QWidget *>> &pairs, int perRow)
{
    int i = 0;
    for (const auto &[label, w] : pairs) {
        const int row = i / perRow;
        const int col = (i % perRow) * 2;
        auto *l = new QLabel(label);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, col);
        grid->addWidget(w, row, col + 1);
        ++i;
    }
    for (int c = 0; c < perRow; ++c)
        grid->setColumnStretch(c * 2 + 1, 1);
}

} // namespace

void frmManRecord::buildUi()
{
    auto *outer = new QVBoxLayout(this);
    m_tab = new QTabWidget(this);
    m_tab->setObjectName(u"YgxxTab"_qs);
    m_tab->addTab(buildWorkTab(), u"工作信息"_qs);
    m_tab->addTab(buildBasicTab(), u"基本信息"_qs);

    m_tab->addTab(buildHistoryTab(u"Grjl"_qs, u"个人历史简历"_qs,
                                  {{u"开始时间"_qs, u"Lsks"_qs}, {u"结束时间"_qs, u"Lsjs"_qs},
                                   {u"相关单位"_qs, u"Grdw"_qs}, {u"地点"_qs, u"Grdwdd"_qs},
                                   {u"经历说明"_qs, u"Grjlxxsm"_qs}, {u"证明人"_qs, u"Grxxzm"_qs}},
                                  u"AddJl"_qs, u"添加简历"_qs, u"DelJl"_qs, u"删除简历"_qs),
                  u"个人简历"_qs);
    auto *gqpxBox = new QWidget(this);
    {
        auto *h = new QHBoxLayout(gqpxBox);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(u"岗前培训"_qs));
        h->addWidget(combo(u"Gqpx"_qs, {u"待培训"_qs, u"培训中"_qs, u"已培训"_qs}));
        h->addStretch();
    }
    m_tab->addTab(buildHistoryTab(u"Pxjl"_qs, u"培训信息"_qs,
                                  {{u"培训时间"_qs, u"Pxsj"_qs}, {u"培训单位"_qs, u"Grpxdw"_qs},
                                   {u"证书证明"_qs, u"Grzszm"_qs}, {u"证书编号"_qs, u"GrZsbh"_qs},
                                   {u"培训状态"_qs, u"Grpxzt"_qs}, {u"培训费用(元)"_qs, u"Grpxf"_qs},
                                   {u"培训时数"_qs, u"Grpxs"_qs}, {u"培训说明"_qs, u"Grpxsm"_qs}},
                                  u"AddPxjl"_qs, u"添加培训"_qs, u"DelPxjl"_qs, u"删除培训"_qs, gqpxBox),
                  u"培训信息"_qs);
    m_tab->addTab(buildPeriodTab(), u"考勤参数"_qs);
    m_tab->addTab(buildHistoryTab(u"Gzjl"_qs, u"工作经历"_qs,
                                  {{u"工作开始"_qs, u"Gzsj"_qs}, {u"工作单位"_qs, u"Ydw"_qs},
                                   {u"工作部门"_qs, u"Grszbm"_qs}, {u"当时职务"_qs, u"Grzw"_qs},
                                   {u"当时职称"_qs, u"Cobzc"_qs}, {u"经历说明"_qs, u"Grjlsm"_qs},
                                   {u"证明人"_qs, u"Grjlzm"_qs}, {u"调入部门"_qs, u"Drbm"_qs},
                                   {u"调入岗位"_qs, u"Drzw"_qs}},
                                  u"AddGzjl"_qs, u"添加经历"_qs, u"DelGzjl"_qs, u"删除经历"_qs),
                  kWorkTabName);
    m_tab->addTab(buildHistoryTab(u"Jcjl"_qs, u"奖惩信息"_qs,
                                  {{u"获得时间"_qs, u"Hjsj"_qs}, {u"奖惩名称"_qs, u"Jcmc"_qs},
                                   {u"奖惩级别"_qs, u"Jcjb"_qs}, {u"奖惩单位"_qs, u"Jcdw"_qs},
                                   {u"奖惩说明"_qs, u"Jcsm"_qs}, {u"证明人"_qs, u"Jczm"_qs}},
                                  u"AddJc"_qs, u"添加纪录"_qs, u"DelJc"_qs, u"删除纪录"_qs),
                  u"奖惩纪录"_qs);
    auto *hyztBox = new QWidget(this);
    {
        auto *h = new QHBoxLayout(hyztBox);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(u"婚姻状态"_qs));
        h->addWidget(combo(u"Hyzt"_qs, {u"未婚"_qs, u"已婚"_qs, u"离异"_qs, u"鳏寡"_qs, u"其他"_qs}));
        h->addStretch();
    }
    m_tab->addTab(buildHistoryTab(u"Jtqk"_qs, u"家庭成员"_qs,
                                  {{u"关系"_qs, u"Qsgx"_qs}, {u"亲属姓名"_qs, u"Qsxm"_qs},
                                   {u"出生年月"_qs, u"Qssr"_qs}, {u"文化程度"_qs, u"Qswh"_qs},
                                   {u"个人情况"_qs, u"Qsqk"_qs}},
                                  u"AddQs"_qs, u"添加纪录"_qs, u"DelQs"_qs, u"删除纪录"_qs, hyztBox),
                  u"家庭情况"_qs);
    m_tab->addTab(buildWelfareTab(), u"劳动保障"_qs);
    m_tab->addTab(buildMaterialsTab(), u"物资领用"_qs);
    outer->addWidget(m_tab, 1);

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

QWidget *frmManRecord::buildWorkTab()
{
    auto *page = new QWidget(this);
    auto *h = new QHBoxLayout(page);

    auto *left = new QVBoxLayout;
    auto *photoFrame = new QFrame(page);
    photoFrame->setFrameShape(QFrame::Box);
    photoFrame->setFixedSize(kPhotoW + 2, kPhotoH + 2);
    auto *photo = new ClickLabel(photoFrame);
    photo->setObjectName(u"ImgZp"_qs);
    photo->setGeometry(1, 1, kPhotoW, kPhotoH);
    photo->setToolTip(u"如果要用现成图片，请单击本图片框添加现有图片！"_qs);
    photo->onClick = [this] { ImgZp_Click(); };
    m_photo = photo;
    m_controls.insert(u"ImgZp"_qs, photo);
    left->addWidget(photoFrame);
    auto addImageButton = [&](const QString &name, const QString &label, const QString &lbName, const QString &tip,
                              std::function<void()> handler) {
        left->addWidget(button(name, label, tip, handler));
        auto *lb = new ClickLabel(label, page);
        lb->setObjectName(lbName);
        lb->onClick = handler;
        lb->hide(); // the caption stands on the button itself
        m_controls.insert(lbName, lb);
    };
    addImageButton(u"CmdShX"_qs, u"拍摄扫描"_qs, u"lb1"_qs,
                   u"单击本按钮采集员工照片，若有现成照片，可单击上边的图片框添加！"_qs, [this] { CmdShX_Click(); });
    addImageButton(u"CmdBarCode"_qs, u"生成条码"_qs, u"lb2"_qs, u"生成员工编号的条形码！"_qs,
                   [this] { CmdBarCode_Click(); });
    addImageButton(u"CmdKaH"_qs, u"登记磁卡"_qs, u"lb3"_qs,
                   u"登记员工的磁卡号！必须先建立员工信息,后确定员工要用的磁卡。员工可以使用任意一种磁卡，如信用卡、借记卡、贵宾卡等。"_qs,
                   [this] { CmdKaH_Click(); });
    left->addStretch();
    h->addLayout(left);

    auto *right = new QVBoxLayout;
    auto *job = new QGroupBox(u"工作岗位"_qs, page);
    auto *jg = new QGridLayout(job);
    QLineEdit *bh = lineEdit(u"YgBh"_qs);
    QLineEdit *xm = lineEdit(u"YgXm"_qs);
    new FocusHook(bh, [this] { YgBh_GotFocus(); }, [this] { YgBh_LostFocus(); });
    new FocusHook(xm, [this] { YgXm_GotFocus(); }, nullptr);
    QComboBox *bm = combo(u"Ygbm"_qs);
    QComboBox *bm1 = combo(u"JzBm1"_qs);
    QComboBox *bm2 = combo(u"JzBm2"_qs);
    new FocusHook(bm, nullptr, [this] { Ygbm_LostFocus(); });
    new FocusHook(bm1, nullptr, [this] { JzBm1_LostFocus(); });
    new FocusHook(bm2, nullptr, [this] { JzBm2_LostFocus(); });
    addPairs(jg,
             {{u"编号"_qs, bh}, {u"姓名"_qs, xm}, {u"工号"_qs, lineEdit(u"YgGh"_qs)},
              {u"部门"_qs, bm}, {u"职务"_qs, combo(u"YgZw"_qs, kPosts)}, {QString(), new QWidget(job)},
              {u"兼职部门1"_qs, bm1}, {u"兼职职务1"_qs, combo(u"JzZw1"_qs, kPosts)}, {QString(), new QWidget(job)},
              {u"兼职部门2"_qs, bm2}, {u"兼职职务2"_qs, combo(u"JzZw2"_qs, kPosts)}, {QString(), new QWidget(job)}},
             3);
    right->addWidget(job);

    auto *contact = new QGroupBox(u"联系方式"_qs, page);
    auto *cg = new QGridLayout(contact);
    DatePicker *cjgz = picker(u"Cjgz"_qs);
    connect(cjgz, &QDateEdit::dateChanged, this, [this] { Cjgz_Change(); });
    QLineEdit *yggl = lineEdit(u"Yggl"_qs);
    yggl->setReadOnly(true);
    addPairs(cg,
             {{u"通讯地址"_qs, lineEdit(u"Txdz"_qs)}, {u"邮政编码"_qs, lineEdit(u"Yzbm"_qs)},
              {u"联系电话"_qs, lineEdit(u"Lxdh"_qs)}, {u"住宅电话"_qs, lineEdit(u"Zzdh"_qs)},
              {u"个人电邮"_qs, lineEdit(u"Grdy"_qs)}, {u"个人QQ"_qs, lineEdit(u"GrQQ"_qs)},
              {u"家庭住址"_qs, lineEdit(u"Jtzz"_qs)}, {u"户口地址"_qs, combo(u"Hkdz"_qs, kProvinces)},
              {u"参加工作"_qs, cjgz}, {u"工龄"_qs, yggl}},
             2);
    right->addWidget(contact);
    right->addStretch();
    h->addLayout(right, 1);
    return page;
}

QWidget *frmManRecord::buildBasicTab()
{
    auto *page = new QWidget(this);
    auto *g = new QGridLayout(page);
    QLineEdit *sfzh = lineEdit(u"Sfzh"_qs);
    new FocusHook(sfzh, nullptr, [this] { Sfzh_LostFocus(); });
    connect(sfzh, &QLineEdit::returnPressed, this, [this] { Sfzh_LostFocus(); });
    DatePicker *sr = picker(u"Sr"_qs);
    sr->setText(kUnknownBirthday);
    addPairs(g,
             {{u"身份证号"_qs, sfzh}, {u"生日"_qs, sr}, {u"性别"_qs, combo(u"YgXb"_qs, {u"男"_qs, u"女"_qs})},
              {u"籍贯"_qs, combo(u"Jg"_qs, kProvinces)},
              {u"民族"_qs, combo(u"Mz"_qs, {u"汉族"_qs, u"满族"_qs, u"藏族"_qs, u"维族"_qs, u"回族"_qs, u"土族"_qs,
                                             u"哈萨克"_qs, u"少数民族"_qs, u"不详"_qs})},
              {u"政治面貌"_qs, combo(u"Zzmm"_qs, {u"团员"_qs, u"党员"_qs, u"预备党员"_qs, u"群众"_qs, u"民主人士"_qs,
                                                   u"宗教人士"_qs})},
              {u"入党团时间"_qs, picker(u"Dtsj"_qs)},
              {u"身高(cm)"_qs, lineEdit(u"Sg"_qs)}, {u"体重(kg)"_qs, lineEdit(u"Tz"_qs)},
              {u"视力"_qs, combo(u"Sl"_qs, {u"正常"_qs, u"近视"_qs, u"高度近视"_qs, u"远视"_qs, u"高度远视"_qs,
                                             u"散光"_qs, u"其它"_qs})},
              {u"血型"_qs, combo(u"Xx"_qs, {u"A"_qs, u"O"_qs, u"B"_qs, u"AB"_qs})},
              {u"身体情况"_qs, lineEdit(u"Stqk"_qs)}, {u"先天疾患"_qs, lineEdit(u"Xtjh"_qs)},
              {u"其他情况"_qs, lineEdit(u"Qtqk"_qs)},
              {u"毕业院校"_qs, lineEdit(u"Byyx"_qs)}, {u"学历学位"_qs, combo(u"Ygxl"_qs, kEducation)},
              {u"专业"_qs, lineEdit(u"Ygzy"_qs)}, {u"职称"_qs, combo(u"Ygzc"_qs, kEducation)},
              {u"外语语种"_qs, combo(u"Ygwy"_qs, {u"英语"_qs, u"俄语"_qs, u"日语"_qs, u"德语"_qs, u"法语"_qs, u"其他"_qs})},
              {u"外语级别"_qs, combo(u"Wyjb"_qs, {u"英语"_qs, u"俄语"_qs, u"日语"_qs, u"其他"_qs})},
              {u"服役情况"_qs, combo(u"Fyqk"_qs, {u"无"_qs, u"2年"_qs, u"3年"_qs, u"4年"_qs, u"复原"_qs, u"转业"_qs,
                                                   u"退休"_qs, u"5年以上"_qs})},
              {u"复转时间"_qs, picker(u"Fzsj"_qs)}, {u"驾驶技能"_qs, combo(u"Jsjn"_qs)},
              {u"取证时间"_qs, picker(u"Qzsj"_qs)}, {u"业务专长"_qs, lineEdit(u"Ywzc"_qs)},
              {u"下岗失业证"_qs, combo(u"Xgsyz"_qs, {u"下岗"_qs, u"再就业"_qs, u"失业"_qs})},
              {u"证书编号"_qs, lineEdit(u"Zsbh"_qs)}},
             3);
    g->setRowStretch(g->rowCount(), 1);
    return page;
}

QWidget *frmManRecord::buildHistoryTab(const QString &gridName, const QString &frame,
                                       const QList<QPair<QString, QString>> &labelledInputs, const QString &addName,
                                       const QString &addCaption, const QString &delName, const QString &delCaption,
                                       QWidget *extra)
{
    static const QHash<QString, QStringList> comboItems = {
        {u"Grzw"_qs, {}},
        {u"Cobzc"_qs, {u"技术员"_qs, u"中级技术员"_qs, u"高级技术员"_qs, u"助理工程师"_qs, u"工程师"_qs,
                       u"高级工程师"_qs, u"教授"_qs, u"副教授"_qs, u"讲师"_qs, u"助教"_qs}},
        {u"Grpxzt"_qs, {u"有效"_qs, u"过期"_qs}},
        {u"Jcmc"_qs, {u"先进员工"_qs, u"技术标兵"_qs, u"优秀团员"_qs, u"优秀党员"_qs, u"劳动模范"_qs,
                      u"科技进步奖"_qs, u"发明奖"_qs, u"创新奖"_qs, u"严重警告"_qs}},
        {u"Jcjb"_qs, {u"小组级"_qs, u"部门级"_qs, u"公司级"_qs, u"县级"_qs, u"市级"_qs, u"省级"_qs, u"部级"_qs,
                      u"国家级"_qs}},
        {u"Qsgx"_qs, {u"丈夫"_qs, u"妻子"_qs, u"父亲"_qs, u"母亲"_qs, u"爷爷"_qs, u"奶奶"_qs, u"婶婶"_qs, u"叔叔"_qs,
                      u"儿子"_qs, u"女儿"_qs}},
        {u"Qswh"_qs, kEducation},
    };
    static const QStringList dates = {u"Gzsj"_qs, u"Lsks"_qs, u"Lsjs"_qs, u"Pxsj"_qs, u"Hjsj"_qs};

    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    v->addWidget(makeListGrid(gridName, [this, gridName] { historyRowClick(gridName); }), 1);
    auto *box = new QGroupBox(frame, page);
    auto *g = new QGridLayout(box);
    QList<QPair<QString, QWidget *>> pairs;
    QStringList inputs;
    for (const auto &[label, name] : labelledInputs) {
        QWidget *w;
        if (dates.contains(name))
            w = picker(name);
        else if (comboItems.contains(name))
            w = combo(name, comboItems.value(name));
        else
            w = lineEdit(name);
        pairs.append({label, w});
        inputs.append(name);
    }
    addPairs(g, pairs, 4);
    v->addWidget(box);
    auto *buttons = new QHBoxLayout;
    if (extra)
        buttons->addWidget(extra);
    buttons->addStretch();
    buttons->addWidget(button(addName, addCaption, {}, [this, gridName] { historyAdd(gridName); }));
    buttons->addWidget(button(delName, delCaption, {}, [this, gridName] { historyDelete(gridName); }));
    v->addLayout(buttons);

    inputs.append(u"Luru"_qs);
    HistoryPanel p;
    p.inputs = inputs;
    if (gridName == u"Gzjl") {
        p.required = {u"Grszbm"_qs, u"Grzw"_qs, u"Cobzc"_qs, u"Grjlsm"_qs};
        p.requiredMessage = u"各项信息不能有空白！"_qs;
        p.emptied = {u"Grszbm"_qs, u"Grzw"_qs, u"Cobzc"_qs, u"Grjlsm"_qs, u"Grjlzm"_qs};
        new FocusHook(control(u"Drbm"_qs), [this] { Drbm_GotFocus(); }, nullptr);
        new FocusHook(control(u"Drzw"_qs), [this] { Drzw_GotFocus(); }, nullptr);
    } else if (gridName == u"Grjl") {
        p.required = {u"Grdw"_qs, u"Grdwdd"_qs, u"Grjlxxsm"_qs};
        p.requiredMessage = u"各项信息不能有空白！"_qs;
        p.emptied = {u"Grdw"_qs, u"Grdwdd"_qs, u"Grjlxxsm"_qs, u"Grxxzm"_qs};
    } else if (gridName == u"Pxjl") {
        p.required = {u"Grpxdw"_qs, u"Grpxf"_qs, u"Grpxs"_qs, u"Grpxsm"_qs};
        p.requiredMessage = u"各项信息不能为空"_qs;
        p.emptied = {u"Grpxdw"_qs, u"Grzszm"_qs, u"Grpxf"_qs, u"Grpxs"_qs, u"Grpxsm"_qs};
        p.refuseEmptyDelete = true;
    } else if (gridName == u"Jcjl") {
        p.required = {u"Jcjb"_qs, u"Jcdw"_qs, u"Jcsm"_qs};
        p.requiredMessage = u"各项信息不能有空白！"_qs;
        p.emptied = {u"Jcmc"_qs, u"Jcjb"_qs, u"Jcdw"_qs, u"Jcsm"_qs};
    } else if (gridName == u"Jtqk") {
        p.required = {u"Qsgx"_qs, u"Qsxm"_qs};
        p.requiredMessage = u"主要信息（关系、姓名）不能有空白！"_qs;
        p.emptied = {u"Qsgx"_qs, u"Qsxm"_qs, u"Qssr"_qs};
    }
    m_panels.insert(gridName, p);
    return page;
}

QWidget *frmManRecord::buildPeriodTab()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    v->addWidget(makeGrid(u"Kqsd"_qs), 1);
    auto *row = new QHBoxLayout;
    auto *info = new QGroupBox(u"班次信息"_qs, page);
    auto *g = new QGridLayout(info);
    QComboBox *bcmc = combo(u"Bcmc"_qs, {u"上午班"_qs, u"下午班"_qs, u"早班"_qs, u"晚班"_qs, u"夜班"_qs, u"全天班"_qs,
                                          u"自由班"_qs, u"加班"_qs, u"值班"_qs});
    bcmc->setEditText(u"早班"_qs);
    bcmc->setToolTip(u"上班采用的是何种班次"_qs);
    auto time = [this](const QString &name, QTime t) {
        auto *e = new QTimeEdit(t, this);
        e->setObjectName(name);
        e->setDisplayFormat(u"HH:mm:ss"_qs);
        m_controls.insert(name, e);
        return e;
    };
    QTimeEdit *kssj = time(u"Kssj"_qs, QTime(8, 0));
    kssj->setToolTip(u"请输入班次的开始时间，可以用“.”代替“:”"_qs);
    QTimeEdit *jssj = time(u"Jssj"_qs, QTime(18, 0));
    jssj->setToolTip(u"请输入班次的结束时间，可以用“.”代替“:”"_qs);
    QLineEdit *qqzs = lineEdit(u"Qqzs"_qs, u"缺勤的总天数"_qs);
    qqzs->setText(u"0"_qs);
    QLineEdit *tqsj = lineEdit(u"Tqsj"_qs, u"上班时打卡者所能提前的最长时间"_qs);
    tqsj->setText(u"30"_qs);
    QLineEdit *ycsj = lineEdit(u"Ycsj"_qs, u"员工下班时打卡所推迟的最晚时间"_qs);
    ycsj->setText(u"30"_qs);
    addPairs(g,
             {{u"班次名称"_qs, bcmc}, {u"缺勤折算(天)"_qs, qqzs}, {u"开始时间"_qs, kssj},
              {u"可提前(分钟)"_qs, tqsj}, {u"结束时间"_qs, jssj}, {u"可延迟(分钟)"_qs, ycsj}},
             2);
    row->addWidget(info, 2);
    auto *way = new QGroupBox(u"考勤方式"_qs, page);
    auto *wv = new QVBoxLayout(way);
    const QList<QPair<QString, QString>> ways = {{u"常规"_qs, u"规定每天必须考勤的班次"_qs},
                                                 {u"时间"_qs, u"规定每天工作够一定时间的考勤"_qs},
                                                 {u"倒班"_qs, u"每天任意登记某一个班次的考勤"_qs},
                                                 {u"登记"_qs, u"不定期,不定时,随意纪录上下班的考勤"_qs}};
    for (const auto &[caption, tip] : ways) {
        auto *r = new QRadioButton(caption, way);
        r->setToolTip(tip);
        r->setObjectName(u"Kqfs"_qs + QString::number(m_kqfs.size()));
        m_kqfs.append(r);
        wv->addWidget(r);
    }
    m_kqfs[0]->setChecked(true);
    row->addWidget(way);
    auto *week = new QGroupBox(u"星期设定"_qs, page);
    auto *wg = new QGridLayout(week);
    const QStringList days = {u"一"_qs, u"二"_qs, u"三"_qs, u"四"_qs, u"五"_qs, u"六"_qs, u"日"_qs};
    const QStringList dayNames = {u"一"_qs, u"二"_qs, u"三"_qs, u"四"_qs, u"五"_qs, u"六"_qs, u"日"_qs};
    for (int i = 0; i < 7; ++i) {
        auto *c = new QCheckBox(days[i], week);
        c->setObjectName(u"Xq"_qs + QString::number(i));
        c->setToolTip(u"定义本考勤时段对星期"_qs + dayNames[i] + u"有效"_qs);
        c->setChecked(i < 5);
        m_xq.append(c);
        wg->addWidget(c, i / 4, i % 4);
    }
    row->addWidget(week);
    v->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button(u"TjSd"_qs, u"增加时段"_qs, u"按照当前详细参数信息增加一个时段设定。"_qs, [this] { TjSd_Click(); }));
    buttons->addWidget(button(u"ScSd"_qs, u"删除时段"_qs, u"删除当前清单中选中的时段信息。"_qs, [this] { ScSd_Click(); }));
    buttons->addWidget(button(u"Qksd"_qs, u"清空时段"_qs, u"删除当前清单中所有的时段信息。"_qs, [this] { Qksd_Click(); }));
    buttons->addWidget(button(u"KbSd"_qs, u"复制时段"_qs, u"保存当前时段设定，用于其它员工设定的时候快速粘贴。"_qs,
                              [this] { KbSd_Click(); }));
    buttons->addWidget(button(u"ZtSd"_qs, u"粘贴时段"_qs, u"将已经保存到缓冲区的时段信息复制到当前清单中。"_qs,
                              [this] { ZtSd_Click(); }));
    v->addLayout(buttons);
    return page;
}

QWidget *frmManRecord::buildWelfareTab()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    v->addWidget(makeListGrid(u"Flqd"_qs, [this] { Flqd_Click(); }), 1);
    auto *box = new QGroupBox(u"福利待遇"_qs, page);
    auto *g = new QGridLayout(box);
    QLineEdit *fldw = lineEdit(u"Fldw"_qs);
    QLineEdit *flgr = lineEdit(u"Flgr"_qs);
    QLineEdit *fldwJe = lineEdit(u"FldwJe"_qs);
    QLineEdit *flgrJe = lineEdit(u"FlgrJe"_qs);
    QLineEdit *fljs = lineEdit(u"Fljs"_qs);
    connect(fldw, &QLineEdit::textChanged, this, [this] { welfareAmount(u"Fldw"_qs, u"FldwJe"_qs); });
    connect(flgr, &QLineEdit::textChanged, this, [this] { welfareAmount(u"Flgr"_qs, u"FlgrJe"_qs); });
    // Both shares are taken of the base, so a new base alone changes them.
    connect(fljs, &QLineEdit::textChanged, this, [this] {
        welfareAmount(u"Fldw"_qs, u"FldwJe"_qs);
        welfareAmount(u"Flgr"_qs, u"FlgrJe"_qs);
    });
    auto total = [this] {
        setInputText(u"Flhj"_qs, RecordRules::SumOf(inputText(u"FldwJe"_qs), inputText(u"FlgrJe"_qs)));
    };
    connect(fldwJe, &QLineEdit::textChanged, this, total);
    connect(flgrJe, &QLineEdit::textChanged, this, total);
    addPairs(g,
             {{u"福利种类"_qs, combo(u"Flzl"_qs, {u"养老保险金"_qs, u"失业保险金"_qs, u"医疗保险金"_qs, u"住房公积金"_qs,
                                                   u"员工互助金"_qs, u"子女教育保险"_qs, u"意外伤害保险"_qs})},
              {u"办理状态"_qs, combo(u"Flzt"_qs, {u"已办理"_qs, u"无"_qs, u"过期"_qs, u"停止"_qs})},
              {u"办理日期"_qs, picker(u"Flrq"_qs)}, {u"工资基数"_qs, fljs},
              {u"单位比例"_qs, fldw}, {u"个人比例"_qs, flgr}, {u"单位负担"_qs, fldwJe}, {u"个人负担"_qs, flgrJe},
              {u"合计"_qs, lineEdit(u"Flhj"_qs)}, {u"经办人"_qs, lineEdit(u"Fljb"_qs)}},
             4);
    v->addWidget(box);
    auto *contract = new QGroupBox(u"劳动合同"_qs, page);
    auto *cg = new QGridLayout(contract);
    DatePicker *htsx = picker(u"Htsx"_qs);
    DatePicker *htjz = picker(u"Htjz"_qs);
    connect(htsx, &QDateEdit::dateChanged, this, [this] { Htsx_Change(); });
    connect(htjz, &QDateEdit::dateChanged, this, [this] { Htjz_Change(); });
    addPairs(cg,
             {{u"劳动合同"_qs, combo(u"Ldht"_qs, {u"签订"_qs, u"待签"_qs, u"到期"_qs, u"谈判"_qs, u"拒签"_qs})},
              {u"合同号"_qs, lineEdit(u"Hth"_qs)}, {u"合同生效"_qs, htsx}, {u"合同截止"_qs, htjz},
              {u"合同摘要"_qs, lineEdit(u"Htzy"_qs)}, {u"其它保险"_qs, lineEdit(u"Qtbx"_qs)}},
             4);
    v->addWidget(contract);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button(u"AddFl"_qs, u"添加纪录"_qs, u"添加本员工的劳动保障信息"_qs, [this] { AddFl_Click(); }));
    buttons->addWidget(button(u"DelFl"_qs, u"删除纪录"_qs, u"删除员工的某个劳动保障信息"_qs, [this] { DelFl_Click(); }));
    v->addLayout(buttons);
    return page;
}

QWidget *frmManRecord::buildMaterialsTab()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    v->addWidget(makeListGrid(u"WzQd"_qs, [this] { WzQd_Click(); }), 1);
    auto *box = new QGroupBox(u"领用物资"_qs, page);
    auto *g = new QGridLayout(box);
    QLineEdit *lysl = lineEdit(u"Lysl"_qs);
    QLineEdit *lydj = lineEdit(u"Lydj"_qs);
    auto amount = [this] {
        setInputText(u"Lyje"_qs, RecordRules::MaterialAmount(inputText(u"Lysl"_qs), inputText(u"Lydj"_qs)));
    };
    connect(lysl, &QLineEdit::textChanged, this, amount);
    connect(lydj, &QLineEdit::textChanged, this, amount);
    addPairs(g,
             {{u"物资品名"_qs, combo(u"Lywz"_qs, {u"手机"_qs, u"工作服"_qs, u"笔记本电脑"_qs, u"办公小电器"_qs,
                                                   u"办公用品"_qs, u"图书资料"_qs, u"电器工具"_qs})},
              {u"号码型号"_qs, lineEdit(u"Lyxh"_qs)}, {u"领用日期"_qs, picker(u"Lyrq"_qs)},
              {u"领用状态"_qs, combo(u"Lyzt"_qs, {u"领用"_qs, u"归还"_qs, u"折价赔偿"_qs, u"折价购买"_qs, u"使用中"_qs,
                                                   u"报废"_qs, u"赠与"_qs})},
              {u"数量"_qs, lysl}, {u"单价"_qs, lydj}, {u"合计金额"_qs, lineEdit(u"Lyje"_qs)},
              {u"应收保证金"_qs, lineEdit(u"Ysbzj"_qs)}, {u"已收金额"_qs, lineEdit(u"Ysje"_qs)},
              {u"说明"_qs, combo(u"Lysm"_qs, {u"领用，离职、调职时归还"_qs, u"领用，离职、调职时折价购买"_qs,
                                               u"领用，离职、调职时归还。缴纳折旧费"_qs, u"领用，必要时申请报废补发。"_qs,
                                               u"领用消耗。"_qs})},
              {u"经办人"_qs, lineEdit(u"Lyjb"_qs)}, {u"结算日期"_qs, picker(u"Lyjsrq"_qs)},
              {u"金额"_qs, lineEdit(u"Lyjsje"_qs)}, {u"结算人"_qs, lineEdit(u"Lyjsr"_qs)},
              {u"应收保证金余额"_qs, lineEdit(u"YsbzjYe"_qs)}},
             4);
    v->addWidget(box);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button(u"AddWz"_qs, u"添加纪录"_qs, u"添加员工的物资领用记录"_qs, [this] { AddWz_Click(); }));
    buttons->addWidget(button(u"DelWz"_qs, u"删除纪录"_qs, u"删除员工的物资领用记录"_qs, [this] { DelWz_Click(); }));
    buttons->addWidget(button(u"ModWz"_qs, u"结算修改"_qs, u"修改员工的物资领用记录，例如物资退回、结算等"_qs,
                              [this] { ModWz_Click(); }));
    v->addLayout(buttons);
    return page;
}

// --- Creation and closing ------------------------------------------------------

void frmManRecord::Form_Load()
{
    WaitScope scope(this);
    const QString categoryFile = m_settings.XtsjLj + m_settings.Flmcxx;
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
    const QString file = m_settings.YgxxPath + m_settings.Ygxx;
    for (int i = 1; i <= m_settings.DeptMax; ++i) {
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
            if (!d->setText(value)) {
                if (f.control == u"Sr")
                    d->setText(kUnknownBirthday);
                else
                    d->clearDate();
            }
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
        const bool downloaded = ApiDownloadFile(m_settings.YgZp + m_photoTag, local) == 0;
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
    for (const TopField &f : TopFields())
        controls.insert(f.control, inputText(f.control));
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

// --- Numbers and cards ----------------------------------------------------------

QStringList frmManRecord::departments() const
{
    QStringList names;
    const QComboBox *c = ctl<QComboBox>(u"Ygbm"_qs);
    for (int i = 0; i < c->count(); ++i)
        names.append(c->itemText(i));
    return names;
}

QString frmManRecord::GetMaxBh()
{
    return RecordRules::GetMaxBh(m_settings.YgxxPath + m_settings.YgJmxx, departments());
}

QString frmManRecord::BhGetBm(const QString &Bh)
{
    return RecordRules::BhGetBm(m_settings.YgxxPath + m_settings.YgJmxx, departments(), Bh);
}

void frmManRecord::YgBh_GotFocus()
{
    m_numberShown = inputText(u"YgBh"_qs);
    if (!m_numberShown.isEmpty())
        return;
    WaitScope scope(this);
    const QString proposed = RecordRules::ProposeNumber(GetMaxBh());
    // A number proposed for the record shown when the search began.
    if (scope.stale() || !inputText(u"YgBh"_qs).isEmpty())
        return;
    setInputText(u"YgBh"_qs, proposed);
    m_numberShown = proposed;
    if (inputText(u"YgGh"_qs).isEmpty())
        setInputText(u"YgGh"_qs, inputText(u"YgBh"_qs));
}

void frmManRecord::YgXm_GotFocus()
{
    if (!inputText(u"YgBh"_qs).isEmpty())
        return;
    WaitScope scope(this);
    const QString proposed = RecordRules::ProposeNumber(GetMaxBh());
    if (!scope.stale() && inputText(u"YgBh"_qs).isEmpty())
        setInputText(u"YgBh"_qs, proposed);
}

void frmManRecord::YgBh_LostFocus()
{
    const QString b = inputText(u"YgBh"_qs);
    if (b.isEmpty())
        return;
    WaitScope scope(this);
    // Each wait ends with the question whether the window still shows the
    // record and the number the switch began with.
    auto changed = [&] { return scope.stale() || inputText(u"YgBh"_qs) != b; };
    const QString d = BhGetBm(b);
    if (d.isEmpty() || changed())
        return;
    const QString rec = ApiReadRecord(m_settings.YgxxPath + m_settings.Ygxx, d, b);
    if (rec.isEmpty() || IsErrorReply(rec) || rec == m_tag || changed())
        return;
    // Loading replaces every control: edits not handed back yet would go
    // without a word. Declined, the card stays with its own number, so its
    // content is never stored under the other employee's.
    if (hasUnsavedChanges()) {
        const Prompt::Button answer = Prompt::show(RecordRules::SwitchEmployeeQuestion(b), u"请确认"_qs,
                                                   Prompt::Yes | Prompt::No, Prompt::Question, this);
        if (changed())
            return;
        if (answer != Prompt::Yes) {
            setInputText(u"YgBh"_qs, m_numberShown);
            return;
        }
    }
    m_tag = rec;
    SetYgxx(rec);
}

void frmManRecord::CmdKaH_Click()
{
    const QString old = m_cardTag;
    const QString c1 = DigitsOnly(m_inputBox(u"请用今后用于考勤的磁卡刷卡一次..."_qs, u"确定新的考勤用卡"_qs, old));
    if (c1.isEmpty() || c1 == old)
        return;
    RecordRules::CardUser user;
    WaitScope scope(this);
    const bool inUse = RecordRules::FindCardUser(m_settings.YgxxPath + m_settings.YgJmxx, departments(),
                                                 m_settings.EmplMax, c1, user);
    // The card was asked for the employee shown when the search began.
    if (scope.stale())
        return;
    if (inUse) {
        message(RecordRules::CardInUseMessage(user), u"重复定义"_qs);
        return;
    }
    const QString c2 = DigitsOnly(m_inputBox(u"请用今后用于考勤的磁卡再刷卡一次..."_qs, u"确认新的考勤用卡"_qs, c1));
    if (c2.isEmpty())
        return;
    if (c2 != c1) {
        message(u"两次刷卡不一致,必要时重新再试一次！"_qs, u"刷卡错误"_qs);
        return;
    }
    m_cardTag = c1;
    m_dispMsg(u"该员工可以使用这张磁卡考勤了！"_qs, u"成功"_qs);
}

// --- Transfers and status -------------------------------------------------------

void frmManRecord::fillWorkPanel(const QString &grszbm, const QString &note, const QString &postTag,
                                 const QString &drbm, const QString &drzw)
{
    ctl<DatePicker>(u"Gzsj"_qs)->setDate(QDate::currentDate());
    setInputText(u"Ydw"_qs, m_settings.Yhdwmc);
    setInputText(u"Grszbm"_qs, grszbm);
    setInputText(u"Grjlsm"_qs, note);
    setInputText(u"Grjlzm"_qs, m_settings.operatorFullName);
    setInputText(u"Grzw"_qs, postTag);
    setInputText(u"Gqpx"_qs, u"待培训"_qs);
    setInputText(u"Drbm"_qs, drbm);
    setInputText(u"Drzw"_qs, drzw);
    m_tab->setCurrentIndex(kWorkTab);
    AddGzjl_Click();
}

void frmManRecord::departmentRule(const QString &b, const QString &p, bool mainDepartment)
{
    if (inputText(u"YgXm"_qs).isEmpty() || inputText(u"YgBh"_qs).isEmpty())
        return;
    const QString remembered = m_comboTags.value(b);
    if (inputText(b) == remembered)
        return;
    const QString text = inputText(b).trimmed();
    setInputText(b, text);
    if (remembered.isEmpty()) {
        m_comboTags[b] = text;
        return;
    }
    const QString name = inputText(u"YgXm"_qs);
    const QString question = mainDepartment ? RecordRules::TransferQuestion(name, remembered, text)
                                            : RecordRules::PartTimeQuestion(name, remembered, text);
    if (Prompt::show(question, u"请确认"_qs, Prompt::Yes | Prompt::No, Prompt::Question, this) != Prompt::Yes) {
        setInputText(b, remembered);
        return;
    }
    fillWorkPanel(mainDepartment ? text : remembered, mainDepartment ? u"工作内部调动"_qs : u"兼职岗位调整"_qs,
                  m_comboTags.value(p), text, inputText(p));
}

void frmManRecord::Zt_Click(const QString &s)
{
    const QString name = inputText(u"YgXm"_qs);
    QString note;
    if (m_statusTag.isEmpty()) {
        m_statusTag = s;
        if (Prompt::show(RecordRules::StatusEnterQuestion(name, s), u"请确认"_qs, Prompt::Yes | Prompt::No,
                         Prompt::Question, this)
            != Prompt::Yes)
            return;
        note = RecordRules::StatusEnterNote(s);
    } else {
        if (s == m_statusTag)
            return;
        if (Prompt::show(RecordRules::StatusChangeQuestion(name, m_statusTag, s), u"请确认"_qs,
                         Prompt::Yes | Prompt::No, Prompt::Question, this)
            != Prompt::Yes)
            return;
        note = RecordRules::StatusChangeNote(m_statusTag, s);
    }
    fillWorkPanel(m_comboTags.value(u"Ygbm"_qs), note, m_comboTags.value(u"YgZw"_qs), inputText(u"Ygbm"_qs),
                  inputText(u"YgZw"_qs));
}

void frmManRecord::Zt_GotFocus()
{
    if (inputText(u"Zt"_qs).isEmpty())
        setInputText(u"Zt"_qs, u"试用期"_qs);
}

void frmManRecord::Drbm_GotFocus()
{
    if (inputText(u"Drbm"_qs).isEmpty())
        setInputText(u"Drbm"_qs, inputText(u"Ygbm"_qs));
}

void frmManRecord::Drzw_GotFocus()
{
    if (inputText(u"Drzw"_qs).isEmpty())
        setInputText(u"Drzw"_qs, inputText(u"YgZw"_qs));
}

// --- Personal data -----------------------------------------------------------------

void frmManRecord::Sfzh_LostFocus()
{
    QString province, city, county, birth, age, sex;
    if (AnalyzeIdNumber(inputText(u"Sfzh"_qs), province, city, county, birth, age, sex) != 0)
        return;
    setInputText(u"Jg"_qs, province + u',' + city + u',' + county);
    setInputText(u"Sr"_qs, birth);
    setInputText(u"YgXb"_qs, sex);
    control(u"Zzmm"_qs)->setFocus();
}

void frmManRecord::Cjgz_Change()
{
    const QString years = RecordRules::ServiceYears(ctl<DatePicker>(u"Cjgz"_qs)->date(), QDate::currentDate());
    if (!years.isNull() && ctl<DatePicker>(u"Cjgz"_qs)->hasDate())
        setInputText(u"Yggl"_qs, years);
}

void frmManRecord::Htsx_Change()
{
    if (m_loading)
        return;
    auto *sx = ctl<DatePicker>(u"Htsx"_qs);
    auto *jz = ctl<DatePicker>(u"Htjz"_qs);
    if (sx->hasDate() && jz->hasDate() && sx->date() > jz->date())
        jz->setDate(RecordRules::ContractEndAfterStartChange(sx->date(), jz->date()));
}

void frmManRecord::Htjz_Change()
{
    if (m_loading)
        return;
    auto *sx = ctl<DatePicker>(u"Htsx"_qs);
    auto *jz = ctl<DatePicker>(u"Htjz"_qs);
    if (sx->hasDate() && jz->hasDate() && sx->date() > jz->date())
        sx->setDate(RecordRules::ContractStartAfterEndChange(sx->date(), jz->date()));
}

void frmManRecord::ImgZp_Click()
{
    const QString f = m_chooseFile();
    if (f.isEmpty())
        return;
    if (QFileInfo(f).size() > RecordRules::kMaxPhotoBytes) {
        message(u"为了提高系统综合速度，请尽量选择较小的员工图片，不要大于120K！"_qs, u"注意"_qs);
        return;
    }
    showPhoto(f);
    m_photoTag = f;
}

void frmManRecord::CmdShX_Click()
{
    // Without a camera or a still the card keeps the photo it has: "Nul" or
    // nothing is no picture, and storing it would lose the stored one.
    const QString path = AutoCam::TakeEmployeeStill(this);
    if (path.isEmpty()) {
        message(u"没有拍摄到照片，员工照片没有改变！"_qs, u"提示"_qs);
        return;
    }
    if (!m_lastCameraPicture.isEmpty() && isOwnTemporaryFile(m_lastCameraPicture))
        QFile::remove(m_lastCameraPicture);
    m_lastCameraPicture = path;
    m_photoTag = path;
    showPhoto(path);
}

void frmManRecord::CmdBarCode_Click()
{
    const QString b = inputText(u"YgBh"_qs);
    if (b.isEmpty())
        return;
    bool saved = false;
    const QString message = WriteEmployeeBarcode(b, this, &saved);
    m_dispMsg(message, saved ? u"提示"_qs : u"注意"_qs);
}

// --- History lists ------------------------------------------------------------------

bool frmManRecord::hasEntries(const FlexGrid &g) const
{
    return g.Rows() > 1;
}

void frmManRecord::writePanelRow(FlexGrid &g, int row, const QStringList &inputs)
{
    for (int c = 0; c < inputs.size(); ++c)
        g.setTextMatrix(row, c + 1, inputText(inputs[c]));
}

void frmManRecord::appendPanelRow(FlexGrid &g, const QStringList &inputs)
{
    const int row = g.Rows();
    g.setRows(row + 1);
    g.setTextMatrix(row, 0, EntryName(row));
    writePanelRow(g, row, inputs);
    g.setRow(row);
}

void frmManRecord::copyRowToInputs(FlexGrid &g, int row, const QStringList &inputs, const QStringList &skip)
{
    for (int c = 0; c < inputs.size(); ++c)
        if (inputs[c] != u"Luru" && !skip.contains(inputs[c]))
            setInputText(inputs[c], g.TextMatrix(row, c + 1));
}

void frmManRecord::removeMovingRow(FlexGrid &g, int row)
{
    DeleteGridRow(g, row, -1);
}

void frmManRecord::historyAdd(const QString &gridName)
{
    const HistoryPanel &p = m_panels[gridName];
    FlexGrid &g = *grid(gridName);
    if (gridName == u"Grjl"
        && ctl<DatePicker>(u"Lsks"_qs)->date() > ctl<DatePicker>(u"Lsjs"_qs)->date()) {
        message(u"时间设定错误！"_qs, u"请更正"_qs);
        return;
    }
    for (const QString &r : p.required) {
        if (inputText(r).isEmpty()) {
            message(p.requiredMessage);
            return;
        }
    }
    appendPanelRow(g, p.inputs);
    AutoFitColumns(g, this);
    for (const QString &e : p.emptied)
        setInputText(e, QString());
}

void frmManRecord::historyRowClick(const QString &gridName)
{
    FlexGrid &g = *grid(gridName);
    if (hasEntries(g) && isEntryRow(g, g.Row()))
        copyRowToInputs(g, g.Row(), m_panels[gridName].inputs, {});
}

void frmManRecord::historyDelete(const QString &gridName)
{
    const HistoryPanel &p = m_panels[gridName];
    FlexGrid &g = *grid(gridName);
    if (!hasEntries(g)) {
        if (p.refuseEmptyDelete)
            message(u"不能删除"_qs);
        return;
    }
    if (!isEntryRow(g, g.Row()))
        return;
    copyRowToInputs(g, g.Row(), p.inputs, {});
    removeMovingRow(g, g.Row());
}

// --- Attendance periods ---------------------------------------------------------------

void frmManRecord::TjSd_Click()
{
    FlexGrid &g = *grid(u"Kqsd"_qs);
    const QString name = inputText(u"Bcmc"_qs);
    if (name.isEmpty()) {
        message(u"信息项不能空白"_qs);
        return;
    }
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, 1) == name) {
            message(u"班次名称不能相同！"_qs, u"错误名称"_qs);
            return;
        }
    }
    appendPanelRow(g, {u"Bcmc"_qs, u"Qqzs"_qs, u"Kssj"_qs, u"Tqsj"_qs, u"Jssj"_qs, u"Ycsj"_qs});
    const int row = g.Rows() - 1;
    AutoFitColumns(g, this);
    for (QRadioButton *r : m_kqfs) {
        if (r->isChecked()) {
            g.setTextMatrix(row, 7, r->text());
            break;
        }
    }
    QList<bool> ticked;
    for (QCheckBox *c : m_xq)
        ticked.append(c->isChecked());
    g.setTextMatrix(row, 8, RecordRules::WeekMask(ticked));
}

void frmManRecord::ScSd_Click()
{
    FlexGrid &g = *grid(u"Kqsd"_qs);
    if (!hasEntries(g))
        return;
    const int row = g.Row();
    if (!isEntryRow(g, row)) {
        message(u"请从最后一条开始删除"_qs);
        return;
    }
    copyRowToInputs(g, row, {u"Bcmc"_qs, u"Qqzs"_qs, u"Kssj"_qs, u"Tqsj"_qs, u"Jssj"_qs, u"Ycsj"_qs}, {});
    for (QRadioButton *r : m_kqfs)
        if (r->text() == g.TextMatrix(row, 7))
            r->setChecked(true);
    const QString mask = g.TextMatrix(row, 8);
    for (int k = 0; k < m_xq.size(); ++k)
        m_xq[k]->setChecked(NumberValue(mask.mid(k, 1)) != 0);
    DeleteGridRow(g, row, 0);
}

void frmManRecord::Qksd_Click()
{
    grid(u"Kqsd"_qs)->setRows(1);
}

void frmManRecord::KbSd_Click()
{
    const FlexGrid &g = *grid(u"Kqsd"_qs);
    QString buffer;
    for (int r = 1; r < g.Rows(); ++r)
        buffer = ClientSetTagValue(buffer, QString::number(r), GridRowToRecord(g, r));
    s_periodBuffer = buffer;
}

void frmManRecord::ZtSd_Click()
{
    if (s_periodBuffer.isEmpty())
        return;
    FlexGrid &g = *grid(u"Kqsd"_qs);
    for (int n = 1; n <= 100; ++n) {
        const QString entry = ClientGetTagValue(s_periodBuffer, QString::number(n));
        if (entry.isEmpty())
            break;
        AppendRecordRow(entry, g);
        g.setTextMatrix(g.Rows() - 1, 0, EntryName(g.Rows() - 1));
    }
}

// --- Welfare ------------------------------------------------------------------------------

namespace {
const QStringList kWelfareInputs = {u"Flzl"_qs, u"Flzt"_qs,   u"Flrq"_qs,   u"Fljs"_qs, u"Fldw"_qs, u"Flgr"_qs,
                                    u"FldwJe"_qs, u"FlgrJe"_qs, u"Flhj"_qs, u"Fljb"_qs, u"Luru"_qs};
const QStringList kWelfareNotCopied = {u"FldwJe"_qs, u"FlgrJe"_qs, u"Flhj"_qs};
const QStringList kMaterialInputs = {u"Lywz"_qs, u"Lyxh"_qs, u"Lyrq"_qs,   u"Lyzt"_qs,   u"Lyje"_qs,
                                     u"Ysbzj"_qs, u"Ysje"_qs, u"Lysm"_qs,  u"Lyjb"_qs,   u"Lysl"_qs,
                                     u"Lydj"_qs,  u"Lyjsrq"_qs, u"Lyjsje"_qs, u"Lyjsr"_qs, u"Luru"_qs};
} // namespace

void frmManRecord::welfareAmount(const QString &rateBox, const QString &shareBox)
{
    setInputText(shareBox, RecordRules::Contribution(inputText(u"Fljs"_qs), inputText(rateBox)));
}

void frmManRecord::AddFl_Click()
{
    if (inputText(u"Flzl"_qs).isEmpty() || inputText(u"Flzt"_qs).isEmpty()) {
        message(u"主要信息（福利种类，办理状态）不能有空白！"_qs);
        return;
    }
    FlexGrid &g = *grid(u"Flqd"_qs);
    appendPanelRow(g, kWelfareInputs);
    AutoFitColumns(g, this);
    setInputText(u"Flzl"_qs, {});
    setInputText(u"Flzt"_qs, {});
}

void frmManRecord::Flqd_Click()
{
    FlexGrid &g = *grid(u"Flqd"_qs);
    if (hasEntries(g) && isEntryRow(g, g.Row()))
        copyRowToInputs(g, g.Row(), kWelfareInputs, kWelfareNotCopied);
}

void frmManRecord::DelFl_Click()
{
    FlexGrid &g = *grid(u"Flqd"_qs);
    if (!hasEntries(g) || !isEntryRow(g, g.Row()))
        return;
    copyRowToInputs(g, g.Row(), kWelfareInputs, kWelfareNotCopied);
    removeMovingRow(g, g.Row());
}

// --- Issued materials ------------------------------------------------------------------------

bool frmManRecord::materialRequired()
{
    if (inputText(u"Lywz"_qs).isEmpty() || inputText(u"Lyxh"_qs).isEmpty() || inputText(u"Lyzt"_qs).isEmpty()) {
        message(u"主要信息（物资品名，领用状态,号码型号）不能有空白！"_qs);
        return false;
    }
    return true;
}

void frmManRecord::materialTotals()
{
    const FlexGrid &g = *grid(u"WzQd"_qs);
    QStringList amounts;
    for (int r = 1; r < g.Rows(); ++r)
        amounts.append(g.TextMatrix(r, 5));
    const RecordRules::DepositTotals t = RecordRules::MaterialTotals(amounts, inputText(u"Ysje"_qs));
    setInputText(u"Ysbzj"_qs, t.due);
    setInputText(u"YsbzjYe"_qs, t.balance);
}

void frmManRecord::materialLog(const QString &content)
{
    m_log(content, RecordRules::MaterialLogRemark(inputText(u"Lywz"_qs), inputText(u"Lyxh"_qs), inputText(u"Lysl"_qs)));
}

void frmManRecord::AddWz_Click()
{
    if (!materialRequired())
        return;
    setInputText(u"Lyje"_qs, RecordRules::MaterialAmount(inputText(u"Lysl"_qs), inputText(u"Lydj"_qs)));
    FlexGrid &g = *grid(u"WzQd"_qs);
    appendPanelRow(g, kMaterialInputs);
    materialTotals();
    AutoFitColumns(g, this);
    materialLog(u"增加员工领用物资"_qs);
    setInputText(u"Lywz"_qs, {});
    setInputText(u"Lyxh"_qs, {});
}

void frmManRecord::WzQd_Click()
{
    FlexGrid &g = *grid(u"WzQd"_qs);
    if (hasEntries(g) && isEntryRow(g, g.Row()))
        copyRowToInputs(g, g.Row(), kMaterialInputs, {});
}

void frmManRecord::DelWz_Click()
{
    FlexGrid &g = *grid(u"WzQd"_qs);
    if (!hasEntries(g) || !isEntryRow(g, g.Row()))
        return;
    copyRowToInputs(g, g.Row(), kMaterialInputs, {});
    removeMovingRow(g, g.Row());
    materialTotals();
    materialLog(u"删除员工领用物资"_qs);
}

void frmManRecord::ModWz_Click()
{
    if (!materialRequired())
        return;
    FlexGrid &g = *grid(u"WzQd"_qs);
    const int row = g.Row();
    // Without a chosen entry nothing is changed: no log, and the typed
    // entry stays in the boxes.
    if (!hasEntries(g) || !isEntryRow(g, row)) {
        message(RecordRules::kChooseMaterialRow, u"提示"_qs);
        return;
    }
    if (Prompt::show(u"要修改该行信息吗?"_qs, u"请确认"_qs, Prompt::Yes | Prompt::No, Prompt::Question, this)
        != Prompt::Yes)
        return;
    writePanelRow(g, row, kMaterialInputs);
    materialTotals();
    AutoFitColumns(g, this);
    materialLog(u"修改员工领用物资结算信息"_qs);
    setInputText(u"Lywz"_qs, {});
    setInputText(u"Lyxh"_qs, {});
}

// --- Queries and the card printout ---------------------------------------------------------

void frmManRecord::YgxxQuery()
{
    WaitScope scope(this);
    EmployeeQuery::RunCurrent(m_settings.YgxxPath + m_settings.Ygxx, m_settings.DeptMax, EmployeeQuery::RecordSubLists(),
                              this);
}

void frmManRecord::YglsxxQuery()
{
    WaitScope scope(this);
    EmployeeQuery::RunDeparted(m_settings.YgxxPath + m_settings.YgxxLs, this);
}

void frmManRecord::cmdSinglePrint_Click()
{
    QComboBox *chooser = ctl<QComboBox>(u"DygsQd"_qs);
    QWidget *label = control(u"DygsXz"_qs);
    const QString file = m_settings.XtgsLj + QString::fromUtf16(kPrintFormatFileName);
    WaitScope scope(this);
    if (chooser->isHidden()) {
        if (chooser->count() == 0) {
            chooser->addItems(PrintFormatNames(file));
            if (chooser->count() > 0)
                chooser->setCurrentIndex(0);
        }
        if (chooser->count() == 0) {
            TellNoPrintFormat(file, this);
            return;
        }
        chooser->show();
        label->show();
        return;
    }
    chooser->hide();
    label->hide();
    const QString chosen = chooser->currentText();
    if (chosen.isEmpty())
        return;
    const QString format = ReadPrintFormat(file, chosen, this);
    if (format.isEmpty())
        return;
    const QString paper = ApiReadRecord(file, QString(), u"纸张"_qs);
    // The card printed is the one shown when the print was asked for.
    if (scope.stale())
        return;
    float w = 0, h = 0, l = 0, r = 0, t = 0, b = 0;
    FmtPaper(IsErrorReply(paper) ? QString() : paper, w, h, l, r, t, b);
    PrintInit(w, h);
    PrintMargin(l, r, t, b);
    PrintPageHead(u" "_qs, u" "_qs);
    float y = 0;
    FmtSection(format, y, u"标题"_qs);
    FmtSection(format, y, u"表头"_qs);
    const QList<QPair<int, QString>> cells = {
        {0, u"YgXm"_qs},  {1, u"YgXb"_qs},  {2, u"Mz"_qs},    {4, u"Sr"_qs},     {21, u"Ygbm"_qs},
        {23, u"YgZw"_qs}, {19, u"Ywzc"_qs}, {8, u"Sfzh"_qs},  {22, u"Lxdh"_qs},  {20, u"Jtzz"_qs},
        {18, u"Zsbh"_qs}, {27, u"Htsx"_qs}, {28, u"Htjz"_qs}, {29, u"Htzy"_qs},  {42, u"Ysbzj"_qs},
        {43, u"Ysje"_qs}, {44, u"YsbzjYe"_qs}, {24, u"YgBh"_qs}, {68, u"Qtbx"_qs}, {69, u"Qtqk"_qs},
        {70, u"Luru"_qs}};
    float height = 0;
    for (const auto &[cell, name] : cells) {
        const QString value = inputText(name);
        FmtItem(cell, value, format, y, height, u"表芯"_qs);
    }
    PrintPageTail(u" "_qs, u" "_qs);
    m_preview();
}

void frmManRecord::DygsQd_DblClick()
{
    QCoreApplication::processEvents();
    cmdSinglePrint_Click();
}
