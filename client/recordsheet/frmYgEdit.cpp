// The table editor's window and its hand-over: loading and building the
// record, closing, scrolling, the pop-up frame and the dependent dates. The
// sheet, the tabs and their rules stand in the files named after them.
#include "frmYgEdit.h"

#include "SheetPicture.h"
#include "frmYgEditParts.h"

#include <AutoCam.h>
#include <ShellEnv.h>
#include <ClientTagText.h>
#include <DatePicker.h>
#include <Clock.h>
#include <CommonSub.h>
#include <FileTransfer.h>
#include <FlexGrid.h>
#include <ParaFrm.h>
#include <UnseenStarts.h>
#include <RecordFields.h>
#include <Prompt.h>
#include <ServApiCommands.h>
#include <WaitScope.h>
#include <WorkFolder.h>
#include <loginfrm.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <iterator>

using namespace SheetRecord;
using namespace YgEditParts;

namespace {

// Pickers that start at a date nobody entered (today, a year on): until a
// date is loaded or picked they hold none, so a new record never stores the
// start as the employee's date.
bool StartsWithoutDate(const QString &name)
{
    return name == u"Cjgz" || name == u"Fzsj" || name == u"Htsx" || name == u"Htjz";
}

// The pickers that show no date while they hold none, rather than a day the
// operator would take for the employee's: the start of work, the return from
// service, the joining of the party or league, the licence. The day before
// the unknown birthday stands for it.
const QDate kNoDate(1899, 12, 31);
constexpr const char *kNoDatePickers[] = {"Cjgz", "Fzsj", "Dtsj", "Qzsj"};
bool ShowsNoDate(const QString &name)
{
    return std::any_of(std::begin(kNoDatePickers), std::end(kNoDatePickers),
                       [&](const char *picker) { return name == QLatin1String(picker); });
}

} // namespace

// ---------------------------------------------------------------------------
// The window as loaded

frmYgEdit::frmYgEdit(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    m_unseenStarts = new UnseenStarts(this);
    setWindowTitle(QStringLiteral("员工信息"));
    buildWindow();
    Form_Load();
}

frmYgEdit::~frmYgEdit()
{
    deletePhotoFile();
}

QString &frmYgEdit::periodBuffer()
{
    static QString buffer;
    return buffer;
}

QLineEdit *frmYgEdit::edit(const QString &name) const { return ctl<QLineEdit>(name); }
QComboBox *frmYgEdit::combo(const QString &name) const { return ctl<QComboBox>(name); }
QDateEdit *frmYgEdit::date(const QString &name) const { return ctl<QDateEdit>(name); }
QPushButton *frmYgEdit::button(const QString &name) const { return ctl<QPushButton>(name); }

QWidget *frmYgEdit::picWlzw() const
{
    return m_sheet;
}

QString frmYgEdit::setting(const QString &name, const QString &fallback) const
{
    return ShellEnv::current().settingOr(name, fallback);
}

void frmYgEdit::saveLog(const QString &content, const QString &remark)
{
    if (m_log) {
        m_log(content, remark);
        return;
    }
    ShellEnv::current().SaveLogRec(content, remark);
}

void frmYgEdit::setCaller(QWidget *list, QWidget *cmdAdd, QWidget *cmdModify)
{
    m_callerWindow = list;
    m_callerAdd = cmdAdd;
    m_callerModify = cmdModify;
    if (list)
        setWindowIcon(list->windowIcon());
}

void frmYgEdit::Form_Load()
{
    {
        WaitScope scope(this);
        loadDepartments();
        loadPosts();
    }
    setUpGrids();
    m_photoFrame = m_imgZp->geometry();

    // The starting texts of record fields. A new record holds one only when
    // the operator has seen its box (painted on screen) or it was set by a
    // rule of the window; a box on a tab never opened stores nothing.
    const QList<std::pair<const char *, const char16_t *>> starting = {
        {"Zzmm", u"群众"}, {"Mz", u"汉族"},   {"Jg", u"甘肃"},    {"Hkdz", u"甘肃"},
        {"Sl", u"正常"},   {"YgZw", u"员工"}, {"JzZw1", u"员工"}, {"JzZw2", u"员工"}};
    for (const auto &[name, text] : starting) {
        QComboBox *box = combo(QString::fromLatin1(name));
        box->setEditText(QString::fromUtf16(text));
        m_unseenStarts->add(box, QString::fromLatin1(name), QString::fromUtf16(text));
    }
    combo(QStringLiteral("Cobzc"))->setEditText(QStringLiteral("工程师"));
    combo(QStringLiteral("Bcmc"))->setEditText(QStringLiteral("早班"));
    edit(QStringLiteral("Qqzs"))->setText(QStringLiteral("0"));
    edit(QStringLiteral("Tqsj"))->setText(QStringLiteral("30"));
    edit(QStringLiteral("Ycsj"))->setText(QStringLiteral("30"));

    {
        const QScopedValueRollback loading(m_loadingRecord, true);
        for (const char *d : kNoDatePickers) {
            QDateEdit *picker = date(QString::fromLatin1(d));
            picker->setMinimumDate(kNoDate);
            picker->setSpecialValueText(QStringLiteral(" "));
            picker->setDate(kNoDate);
        }
    }
    // A birthday nobody typed in reads as unknown and is not stored; it
    // shows as no date, as the other pickers show theirs.
    {
        const QScopedValueRollback loading(m_loadingRecord, true);
        QDateEdit *birthday = date(QStringLiteral("Sr"));
        birthday->setMinimumDate(QDate::fromString(kUnknownBirthday, kDateFormat));
        birthday->setSpecialValueText(QStringLiteral(" "));
        birthday->setDate(birthday->minimumDate());
    }
    const QDate today = Clock::today();
    for (const char *d : {"Flrq", "Htsx", "Hjsj", "Lyjsrq"})
        date(QString::fromLatin1(d))->setDate(today);
    date(QStringLiteral("Htjz"))->setDate(today.addDays(365));

    const int range = (kSheetHeightTwips - kViewportHeightTwips) / kScrollStepTwips;
    m_vsl->setRange(0, range);
    m_vsl->setPageStep(int(RoundHalfEven(range / 5.0)));
    m_vsl->setSingleStep(int(RoundHalfEven(range / 20.0)));
    Wlzw_Vsl_Change();

    // Text boxes run their rules on every change, typed or set by code.
    const auto onText = [this](const char *name, void (frmYgEdit::*rule)()) {
        connect(edit(QString::fromLatin1(name)), &QLineEdit::textChanged, this, [this, rule] { (this->*rule)(); });
    };
    onText("Ysbzj", &frmYgEdit::Ysbzj_Change);
    onText("Ysje", &frmYgEdit::Ysbzj_Change);
    onText("Lysl", &frmYgEdit::Lysl_Change);
    onText("Lydj", &frmYgEdit::Lysl_Change);
    onText("Fljs", &frmYgEdit::Fl_Change);
    onText("Fldw", &frmYgEdit::Fl_Change);
    onText("Flgr", &frmYgEdit::Fl_Change);
    onText("FldwJe", &frmYgEdit::FlJe_Change);
    onText("FlgrJe", &frmYgEdit::FlJe_Change);
    connect(date(QStringLiteral("Cjgz")), &QDateEdit::dateChanged, this, &frmYgEdit::Cjgz_Change);
    connect(date(QStringLiteral("Htsx")), &QDateEdit::dateChanged, this, &frmYgEdit::Htsx_Change);
    connect(date(QStringLiteral("Htjz")), &QDateEdit::dateChanged, this, &frmYgEdit::Htjz_Change);
    // A date the operator picks, or a contract date the rules move after
    // the other was picked, is the employee's.
    for (const char *d : {"Fzsj", "Htsx", "Htjz"}) {
        const QString name = QString::fromLatin1(d);
        connect(date(name), &QDateEdit::dateChanged, this, [this, name] {
            if (!m_loadingRecord)
                m_datesEntered.insert(name);
        });
    }
    connect(combo(QStringLiteral("Zt")), qOverload<int>(&QComboBox::activated), this, &frmYgEdit::Zt_Click);

    for (int i = 0; i < m_fldy.size(); ++i) {
        connect(m_fldy[i], &QLineEdit::textChanged, this, [this, i] { Fldy_Change(i); });
        m_focusIn.insert(m_fldy[i], [this, i] { Fldy_GotFocus(i); });
        m_focusOut.insert(m_fldy[i], [this, i] { Fldy_LostFocus(i); });
    }
    for (int i = 0; i < m_gzdd.size(); ++i) {
        connect(m_gzdd[i], &QLineEdit::textChanged, this, [this, i] { Gzdd_Change(i); });
        m_focusIn.insert(m_gzdd[i], [this, i] { Gzdd_GotFocus(i); });
    }
    for (int i = 0; i < m_wzpb.size(); ++i) {
        connect(m_wzpb[i], &QLineEdit::textChanged, this, [this, i] { Wzpb_Change(i); });
        m_focusIn.insert(m_wzpb[i], [this, i] { Wzpb_GotFocus(i); });
    }
    // A material name typed into the sheet finds or makes its row once the
    // cell is left, not at every keystroke (which would leave a row per
    // partial name).
    m_focusOut.insert(m_wzpb[0], [this] {
        if (!m_wzpb0Typed.isNull()) {
            m_wzpb0Typed = QString();
            Wzpb_Change(0);
        }
    });
    m_focusIn.insert(edit(QStringLiteral("YgXm")), [this] { YgXm_GotFocus(); });
    m_focusOut.insert(edit(QStringLiteral("Sfzh")), [this] { Sfzh_LostFocus(); });
    m_focusOut.insert(edit(QStringLiteral("Ysbzj")), [this] { Ysbzj_LostFocus(); });
    m_focusOut.insert(edit(QStringLiteral("Ysje")), [this] { Ysje_LostFocus(); });
    m_focusIn.insert(edit(QStringLiteral("Drbm")), [this] { Drbm_GotFocus(); });
    m_focusIn.insert(edit(QStringLiteral("Drzw")), [this] { Drzw_GotFocus(); });
    m_focusIn.insert(combo(QStringLiteral("Zt")), [this] {
        if (combo(QStringLiteral("Zt"))->currentText().isEmpty())
            combo(QStringLiteral("Zt"))->setEditText(QStringLiteral("试用期"));
    });
    m_focusOut.insert(combo(QStringLiteral("Ygbm")), [this] { Ygbm_LostFocus(); });
    m_focusOut.insert(combo(QStringLiteral("JzBm1")), [this] { JzBm_LostFocus(1); });
    m_focusOut.insert(combo(QStringLiteral("JzBm2")), [this] { JzBm_LostFocus(2); });
    // The frame closes when the focus leaves it for another control of this
    // window; a message box or another window taking the focus leaves it open.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *from, QWidget *to) {
        if (from && to && m_qtxxFrm->isVisible() && m_qtxxFrm->isAncestorOf(from) && isAncestorOf(to) &&
            !m_qtxxFrm->isAncestorOf(to))
            YgxxTab_LostFocus();
    });
    for (QObject *o : m_focusIn.keys() + m_focusOut.keys()) {
        o->installEventFilter(this);
        if (auto *c = qobject_cast<QComboBox *>(o); c && c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }
    connect(edit(QStringLiteral("Sfzh")), &QLineEdit::returnPressed, this, &frmYgEdit::Sfzh_LostFocus);

    const auto onClick = [this](const char *name, void (frmYgEdit::*handler)()) {
        connect(button(QString::fromLatin1(name)), &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick("LdbzCmd", &frmYgEdit::LdbzCmd_Click);
    onClick("WzlyCmd", &frmYgEdit::WzlyCmd_Click);
    onClick("DdqkCmd", &frmYgEdit::DdqkCmd_Click);
    onClick("CmdKaH", &frmYgEdit::CmdKaH_Click);
    onClick("CmdShX", &frmYgEdit::CmdShX_Click);
    m_imgZp->installEventFilter(this);
    onClick("CmdBarCode", &frmYgEdit::CmdBarCode_Click);
    onClick("AddGzjl", &frmYgEdit::AddGzjl_Click);
    onClick("DelGzjl", &frmYgEdit::DelGzjl_Click);
    onClick("ZtSd", &frmYgEdit::ZtSd_Click);
    onClick("KbSd", &frmYgEdit::KbSd_Click);
    onClick("TjSd", &frmYgEdit::TjSd_Click);
    onClick("ScSd", &frmYgEdit::ScSd_Click);
    onClick("Qksd", &frmYgEdit::Qksd_Click);
    onClick("AddFl", &frmYgEdit::AddFl_Click);
    onClick("DelFl", &frmYgEdit::DelFl_Click);
    onClick("AddJc", &frmYgEdit::AddJc_Click);
    onClick("DelJc", &frmYgEdit::DelJc_Click);
    onClick("AddPxjl", &frmYgEdit::AddPxjl_Click);
    onClick("DelPxjl", &frmYgEdit::DelPxjl_Click);
    onClick("AddWz", &frmYgEdit::AddWz_Click);
    onClick("ModWz", &frmYgEdit::ModWz_Click);
    onClick("DelWz", &frmYgEdit::DelWz_Click);
    const auto onGridClick = [this](const char *name, void (frmYgEdit::*handler)()) {
        connect(grid(QString::fromLatin1(name)), &FlexGrid::clicked, this, [this, handler](int row, int) {
            if (row > 0)
                (this->*handler)();
        });
    };
    onGridClick("Gzjl", &frmYgEdit::Gzjl_Click);
    onGridClick("Flqd", &frmYgEdit::Flqd_Click);
    onGridClick("Jcjl", &frmYgEdit::Jcjl_Click);
    onGridClick("Pxjl", &frmYgEdit::Pxjl_Click);
    onGridClick("WzQd", &frmYgEdit::WzQd_Click);
    combo(QStringLiteral("DygsQd"))->installEventFilter(this);

    for (const char *name : {"Grjl", "Jtqk"}) {
        FlexGrid *g = grid(QString::fromLatin1(name));
        g->setTabBehavior(FlexGrid::TabBehavior::Cells);
        connect(g, &FlexGrid::keyPress, this, [this, g](int key) { SheetGrid_KeyPress(*g, key); });
        connect(g, &FlexGrid::cellEntered, this, [this, g] { SheetGrid_EnterCell(*g); });
        connect(g, &FlexGrid::gotFocus, this, [this, g] { SheetGrid_EnterCell(*g); });
        connect(g, &FlexGrid::rowColChanged, this, [this, g] { SheetGrid_EnterCell(*g); });
        connect(g, &FlexGrid::cellLeft, this, [this, g] { SheetGrid_LeaveCell(*g); });
    }

    m_timer1->setInterval(500);
    m_timer1->start();
    Timer1_Timer();
}

void frmYgEdit::loadDepartments()
{
    const QString file = setting(QStringLiteral("YgxxPath"), QStringLiteral("Ygxx\\")) +
                         setting(QStringLiteral("Ygxx"), QStringLiteral("Ygxx.QEX"));
    const int most = setting(QStringLiteral("DeptMax"), QStringLiteral("100")).toInt();
    for (int i = 1; i <= most; ++i) {
        const QString name = ApiListItems(file, i);
        if (name.isEmpty())
            break;
        if (name == u"库说明")
            continue;
        for (const char *c : {"Ygbm", "JzBm1", "JzBm2"})
            combo(QString::fromLatin1(c))->addItem(name);
    }
    for (const char *c : {"Ygbm", "JzBm1", "JzBm2"}) {
        QComboBox *box = combo(QString::fromLatin1(c));
        box->setCurrentIndex(-1);
        if (box->isEditable())
            box->setEditText(QString());
    }
}

void frmYgEdit::loadPosts()
{
    const QString file = setting(QStringLiteral("XtsjLj"), QStringLiteral("tessel\\")) +
                         setting(QStringLiteral("Flmcxx"), QStringLiteral("Flmcxx.qex"));
    const QString category = ApiReadRecord(file, QString(), QStringLiteral("岗位定义"));
    if (category.isEmpty() || IsErrorReply(category))
        return;
    // The category's entries "记录01", "记录02" ... hold the posts in "内容".
    const auto fill = [&](QComboBox *box) {
        if (box->count() > 0)
            return;
        for (int n = 1; n <= 2000; ++n) {
            const QString entry = ClientGetTagValue(category, QStringLiteral("记录") + EntryName(n));
            if (entry.isEmpty())
                break;
            box->addItem(ClientGetTagValue(entry, QStringLiteral("内容")));
        }
    };
    QComboBox *zw = combo(QStringLiteral("YgZw"));
    zw->clear();
    fill(zw);
    fill(combo(QStringLiteral("Grzw")));
    zw->setEditText(QString());
}

void frmYgEdit::setUpGrids()
{
    for (const char *name : {"Gzjl", "Grjl", "Pxjl", "Kqsd", "Jcjl", "Jtqk", "Flqd", "WzQd"}) {
        FlexGrid *g = grid(QString::fromLatin1(name));
        const ListDesc *desc = nullptr;
        for (const ListDesc &s : Lists())
            if (s.grid == g->objectName())
                desc = &s;
        g->setCols(int(desc->headers.size()));
        g->setRows(1);
        g->setFixedRows(1);
        g->setFixedCols(0);
        g->setColAlignment(0, Qt::AlignCenter);
        for (int c = 0; c < desc->headers.size(); ++c)
            g->setTextMatrix(0, c, desc->headers.at(c));
        AutoFitColumns(*g, this);
    }
}

// ---------------------------------------------------------------------------
// Controls as texts

QString frmYgEdit::shownText(const QString &name) const
{
    if (name == u"CmdKaH" || name == u"ImgZp")
        return m_controlTags.value(name);
    QWidget *w = m_controls.value(name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *d = qobject_cast<QDateEdit *>(w)) {
        // The picker cannot show "no date"; until a date is loaded or picked
        // it holds none.
        if ((StartsWithoutDate(name) && !m_datesEntered.contains(name)) || (ShowsNoDate(name) && d->date() == kNoDate))
            return {};
        return d->date().toString(kDateFormat);
    }
    return {};
}

void frmYgEdit::setShownText(const QString &name, const QString &text)
{
    m_unseenStarts->forget(name);
    if (name == u"CmdKaH" || name == u"ImgZp") {
        m_controlTags[name] = text;
        return;
    }
    QWidget *w = m_controls.value(name);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(text);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            // A stored value outside the fixed items (one the card editor
            // took as typed) is shown as it is, never replaced by the value
            // of the employee shown before. The departments are the ones the
            // server holds: one that is gone is not offered.
            int i = text.isEmpty() ? -1 : c->findText(text);
            if (i < 0 && !text.isEmpty() && name != u"Ygbm") {
                c->addItem(text);
                i = c->count() - 1;
            }
            c->setCurrentIndex(i);
        }
    } else if (auto *d = qobject_cast<QDateEdit *>(w)) {
        const QDate value = QDate::fromString(text, kDateFormat);
        if (StartsWithoutDate(name) && !value.isValid())
            m_datesEntered.remove(name);
        else if (StartsWithoutDate(name))
            m_datesEntered.insert(name);
        if (value.isValid()) {
            d->setDate(value);
        } else if (ShowsNoDate(name) || name == u"Sr") {
            // Never the date of the employee shown before.
            const QScopedValueRollback loading(m_loadingRecord, true);
            d->setDate(d->minimumDate());
        }
    }
}

// ---------------------------------------------------------------------------
// Loading and building the record

void frmYgEdit::SetYgxx(const QString &Rec)
{
    if (Rec.isEmpty())
        return;
    // Another employee: an operation still waiting on the one shown before
    // must not go on with it.
    MarkContentChanged(this);
    WaitScope scope(this);
    // A stored record keeps its contract dates as they are, even out of order.
    const QScopedValueRollback loading(m_loadingRecord, true);
    const QString top = TopLevelText(Rec);
    for (const LoadField &f : LoadFields()) {
        const QString raw = ClientGetTagValue(top, f.tag);
        const bool asRead = f.holder == Holder::Tag || f.holder == Holder::Date;
        if (f.control == u"ImgZp")
            continue;
        setShownText(f.control, asRead ? raw : TrimBlank(raw));
        if (f.control == u"YgBh" && shownText(QStringLiteral("YgGh")).isEmpty())
            setShownText(QStringLiteral("YgGh"), shownText(QStringLiteral("YgBh")));
        if (f.keepsPrevious)
            m_controlTags[f.control] = shownText(f.control);
    }

    const QString photo = ClientGetTagValue(top, QStringLiteral("照片"));
    m_controlTags[QStringLiteral("ImgZp")] = photo;
    if (!photo.isEmpty()) {
        // The copy goes into the program's work folder under the plain file
        // name, whatever folders the stored name holds.
        const QString local = WorkFolder::fileFor(photo);
        const bool downloaded =
            ApiDownloadFile(setting(QStringLiteral("YgZp"), QStringLiteral("Ygzp\\")) + photo, local) == 0;
        // A newer hand-over fills the sheet itself.
        if (scope.stale()) {
            QFile::remove(local);
            return;
        }
        if (downloaded) {
            showPhoto(local);
            QFile::remove(local);
        }
    }

    QString cutNotice;
    for (const ListDesc &desc : Lists()) {
        FlexGrid *g = grid(desc.grid);
        const GridRows rows = LoadRows(Rec, desc);
        g->setRows(1 + int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                g->setTextMatrix(r + 1, c, rows[r][c]);
        if (desc.grid == u"Gzjl")
            LoadGzddCells();
        else if (desc.grid == u"Flqd")
            LoadFldyCells();
        else if (desc.grid == u"WzQd")
            LoadWzpbCells();
        // An employee may hold more material entries than the list takes.
        if (desc.grid == u"WzQd" && ListCut(Rec, desc))
            cutNotice = ListCutNotice(desc);
    }
    for (const char *name : {"Gzjl", "Grjl", "Pxjl", "Kqsd", "Jcjl", "Jtqk", "Flqd", "WzQd"})
        AutoFitColumns(*grid(QString::fromLatin1(name)), this);
    if (!cutNotice.isEmpty())
        Prompt::show(cutNotice, QStringLiteral("提示"), Prompt::Ok, Prompt::Information, this);
}

void frmYgEdit::GetYgxx(QString &Rec)
{
    if (shownText(QStringLiteral("YgGh")).isEmpty())
        setShownText(QStringLiteral("YgGh"), shownText(QStringLiteral("YgBh")));
    QHash<QString, QString> shown;
    for (const SaveField &f : SaveFields())
        shown.insert(f.control, shownText(f.control));
    for (auto it = shown.begin(); it != shown.end();)
        it = m_unseenStarts->holdsUnseenStart(it.key(), it.value()) ? shown.erase(it) : std::next(it);
    QHash<QString, GridRows> rows;
    for (const ListDesc &desc : Lists()) {
        const FlexGrid *g = grid(desc.grid);
        GridRows list;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList row;
            for (int c = 0; c < g->Cols(); ++c)
                row << g->TextMatrix(r, c);
            list << row;
        }
        rows.insert(desc.grid, list);
    }
    Rec = Build(shown, rows);
}

void frmYgEdit::showPhoto(const QString &file)
{
    AutoCam::load_picture(m_imgZp, file, m_photoFrame.x(), m_photoFrame.y(), m_photoFrame.width(),
                          m_photoFrame.height());
}

void frmYgEdit::deletePhotoFile()
{
    if (!m_ownPhoto.isEmpty())
        QFile::remove(m_ownPhoto);
    m_ownPhoto.clear();
}

// ---------------------------------------------------------------------------
// Closing, scrolling, the pop-up frame, the dependent dates

void frmYgEdit::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

bool frmYgEdit::valuesStorable()
{
    // The balance is worked out from these two at the save; a text that is
    // no amount would be stored as typed beside a balance made up from it.
    for (const auto &[control, field] : {std::pair{"Ysbzj", "应收保证金"}, std::pair{"Ysje", "已收保证金"}}) {
        QLineEdit *box = edit(QString::fromLatin1(control));
        qint64 cents = 0;
        if (BookableAmount(box->text(), cents))
            continue;
        Prompt::show(QString::fromUtf8(field) + QStringLiteral("“") + box->text()
                         + QStringLiteral("”不是有效的金额，请改正后再保存！"),
                     QStringLiteral("提示"), Prompt::Ok, Prompt::Warning, this);
        box->setFocus();
        return false;
    }
    // An insurance cell left by closing the window had no focus-out to show
    // its expression's value, which its row is to store.
    if (const int i = m_fldy.indexOf(qobject_cast<QLineEdit *>(focusWidget())); i >= 0)
        Fldy_LostFocus(i);
    // The cells write through into their list rows as typed.
    for (const auto &[box, field, date] : storedValueCells()) {
        const QString problem = date ? NotADate(field, box->text()) : NotAnAmount(field, box->text());
        if (problem.isEmpty())
            continue;
        Prompt::show(problem, QStringLiteral("提示"), Prompt::Ok, Prompt::Warning, this);
        box->setFocus();
        return false;
    }
    // A focus-out shows an expression's value, but the box holding the text
    // need not have had the focus (a window never activated, a text put in
    // from elsewhere): the save stores the value either way.
    Ysbzj_LostFocus();
    Ysje_LostFocus();
    return true;
}

void frmYgEdit::Form_Unload(bool &Cancel)
{
    if (testAttribute(Qt::WA_SetCursor) && cursor().shape() != Qt::ArrowCursor) {
        Cancel = true;
        return;
    }
    if (!isVisible()) {
        deletePhotoFile();
        return;
    }
    const bool fresh = m_tag == u" ";
    const Prompt::Button answer =
        fresh ? Prompt::show(QStringLiteral("保存当前新员工记录吗？"), QStringLiteral("确认"), Prompt::Yes | Prompt::No,
                             Prompt::Question, this)
              : Prompt::show(QStringLiteral("保存当前记录可能发生的变化吗？"), QStringLiteral("警告"),
                             Prompt::Yes | Prompt::No, Prompt::Warning, this);
    if (answer == Prompt::Yes && !valuesStorable()) {
        Cancel = true;
        return;
    }
    if (answer != Prompt::Yes) {
        m_tag.clear();
        edit(QStringLiteral("YgBh"))->clear();
        QComboBox *bm = combo(QStringLiteral("Ygbm"));
        bm->setCurrentIndex(-1);
    }
    Cancel = true;
    if (m_callerWindow)
        m_callerWindow->setEnabled(true);
    hide();
    if (m_callerModify)
        m_callerModify->setEnabled(true);
    if (m_callerAdd)
        m_callerAdd->setEnabled(true);
    if (m_hidden)
        m_hidden();
}

void frmYgEdit::Wlzw_Vsl_Change()
{
    const int topTwips = -kScrollStepTwips * m_vsl->value();
    m_sheet->move(0, topTwips / kTwips);
}

void frmYgEdit::Qtxx_cmd_Click()
{
    m_qtxxFrm->show();
    m_qtxxFrm->raise();
}

void frmYgEdit::LdbzCmd_Click()
{
    m_ygxxTab->setCurrentIndex(1);
    Qtxx_cmd_Click();
}

void frmYgEdit::WzlyCmd_Click()
{
    m_ygxxTab->setCurrentIndex(2);
    Qtxx_cmd_Click();
}

void frmYgEdit::DdqkCmd_Click()
{
    m_ygxxTab->setCurrentIndex(5);
    Qtxx_cmd_Click();
}

void frmYgEdit::Hide_cmd_Click()
{
    m_qtxxFrm->hide();
    LoadGzddCells();
    LoadFldyCells();
    LoadWzpbCells();
}

void frmYgEdit::YgxxTab_LostFocus()
{
    m_qtxxFrm->hide();
}

void frmYgEdit::Timer1_Timer()
{
    const QString zzmm = combo(QStringLiteral("Zzmm"))->currentText();
    date(QStringLiteral("Dtsj"))->setVisible(zzmm.contains(u'团') || zzmm.contains(u'党'));
    const bool contract = !edit(QStringLiteral("Htzy"))->text().isEmpty();
    date(QStringLiteral("Htsx"))->setVisible(contract);
    date(QStringLiteral("Htjz"))->setVisible(contract);
    const QString fyqk = combo(QStringLiteral("Fyqk"))->currentText();
    date(QStringLiteral("Fzsj"))->setVisible(!fyqk.isEmpty() && fyqk != u"无");
}

void frmYgEdit::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Widths measured before the first showing miss the style's padding.
    for (FlexGrid *g : std::as_const(m_grids))
        AutoFitColumns(*g, this);
}

bool frmYgEdit::eventFilter(QObject *watched, QEvent *event)
{

    QObject *key = watched;
    if (auto *le = qobject_cast<QLineEdit *>(watched); le && qobject_cast<QComboBox *>(le->parent()))
        key = le->parent();
    if (watched == m_controls.value(QStringLiteral("DygsQd")) && event->type() == QEvent::MouseButtonDblClick) {
        DygsQd_DblClick();
        return true;
    }
    if (watched == m_imgZp && event->type() == QEvent::MouseButtonRelease) {
        ImgZp_Click();
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        if (auto f = m_focusIn.value(key))
            f();
    } else if (event->type() == QEvent::FocusOut) {
        if (auto f = m_focusOut.value(key))
            f();
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Dependent dates (the card editor's rules on this window)

void frmYgEdit::Cjgz_Change()
{
    if (date(QStringLiteral("Cjgz"))->date() == kNoDate) {
        edit(QStringLiteral("Yggl"))->clear();
        m_datesEntered.remove(QStringLiteral("Cjgz"));
        return;
    }
    if (!m_loadingRecord)
        m_datesEntered.insert(QStringLiteral("Cjgz"));
    const QString years = RecordRules::ServiceYears(date(QStringLiteral("Cjgz"))->date(), Clock::today());
    if (!years.isNull())
        edit(QStringLiteral("Yggl"))->setText(years);
}

void frmYgEdit::Htsx_Change()
{
    if (m_loadingRecord)
        return;
    QDateEdit *start = date(QStringLiteral("Htsx"));
    QDateEdit *end = date(QStringLiteral("Htjz"));
    end->setDate(RecordRules::ContractEndAfterStartChange(start->date(), end->date()));
}

void frmYgEdit::Htjz_Change()
{
    if (m_loadingRecord)
        return;
    QDateEdit *start = date(QStringLiteral("Htsx"));
    QDateEdit *end = date(QStringLiteral("Htjz"));
    start->setDate(RecordRules::ContractStartAfterEndChange(start->date(), end->date()));
}
