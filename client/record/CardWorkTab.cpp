#include "frmManRecord.h"
#include <ShellEnv.h>

#include "CardLayout.h"
#include "DatePicker.h"
#include "RecordRules.h"

#include <AutoCam.h>
#include <BarCodeMaker.h>
#include <ClientTagText.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <ServApiCommands.h>
#include <WaitScope.h>
#include <WorkFolder.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

#include <utility>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The card's first tab (工作信息): photo, barcode and attendance card, the
// number with the switch to another employee, departments, posts and the
// status, whose changes are noted in the work history.

using namespace EmployeeRecord;
using namespace CardLayout;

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
    right->addWidget(makeFrame({u"工作岗位"_qs,
                                {{u"编号"_qs, u"YgBh"_qs},
                                 {u"姓名"_qs, u"YgXm"_qs},
                                 {u"工号"_qs, u"YgGh"_qs},
                                 {u"部门"_qs, u"Ygbm"_qs, Kind::Combo},
                                 {u"职务"_qs, u"YgZw"_qs, Kind::Combo, kPosts},
                                 {},
                                 {u"兼职部门1"_qs, u"JzBm1"_qs, Kind::Combo},
                                 {u"兼职职务1"_qs, u"JzZw1"_qs, Kind::Combo, kPosts},
                                 {},
                                 {u"兼职部门2"_qs, u"JzBm2"_qs, Kind::Combo},
                                 {u"兼职职务2"_qs, u"JzZw2"_qs, Kind::Combo, kPosts},
                                 {}},
                                3,
                                {u"YgBh"_qs, u"YgXm"_qs, u"Ygbm"_qs, u"JzBm1"_qs, u"JzBm2"_qs}},
                               page));
    new FocusHook(control(u"YgBh"_qs), [this] { YgBh_GotFocus(); }, [this] { YgBh_LostFocus(); });
    new FocusHook(control(u"YgXm"_qs), [this] { YgXm_GotFocus(); }, nullptr);
    // A number the card proposed is replaced by the first typing into it: a
    // click into the box would otherwise put the typed number after it
    // ("006" and "003" typed: "006003").
    connect(ctl<QLineEdit>(u"YgBh"_qs), &QLineEdit::textEdited, this, [this](const QString &t) {
        const QString p = std::exchange(m_proposedNumber, QString());
        if (p.isEmpty() || t.size() <= p.size())
            return;
        if (t.startsWith(p))
            setInputText(u"YgBh"_qs, t.mid(p.size()));
        else if (t.endsWith(p))
            setInputText(u"YgBh"_qs, t.left(t.size() - p.size()));
    });
    new FocusHook(control(u"Ygbm"_qs), nullptr, [this] { Ygbm_LostFocus(); });
    new FocusHook(control(u"JzBm1"_qs), nullptr, [this] { JzBm1_LostFocus(); });
    new FocusHook(control(u"JzBm2"_qs), nullptr, [this] { JzBm2_LostFocus(); });
    right->addWidget(makeFrame({u"联系方式"_qs,
                                {{u"通讯地址"_qs, u"Txdz"_qs}, {u"邮政编码"_qs, u"Yzbm"_qs},
                                 {u"联系电话"_qs, u"Lxdh"_qs}, {u"住宅电话"_qs, u"Zzdh"_qs},
                                 {u"个人电邮"_qs, u"Grdy"_qs}, {u"个人QQ"_qs, u"GrQQ"_qs},
                                 {u"家庭住址"_qs, u"Jtzz"_qs}, {u"户口地址"_qs, u"Hkdz"_qs, Kind::Combo, kProvinces},
                                 {u"参加工作"_qs, u"Cjgz"_qs, Kind::Date}, {u"工龄"_qs, u"Yggl"_qs}},
                                2,
                                {u"Cjgz"_qs, u"Yggl"_qs}},
                               page));
    connect(ctl<DatePicker>(u"Cjgz"_qs), &QDateEdit::dateChanged, this, [this] { Cjgz_Change(); });
    ctl<QLineEdit>(u"Yggl"_qs)->setReadOnly(true);
    right->addStretch();
    h->addLayout(right, 1);
    return page;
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
    return RecordRules::GetMaxBh(setting(u"YgxxPath"_qs) + setting(u"YgJmxx"_qs), departments());
}

QString frmManRecord::BhGetBm(const QString &Bh)
{
    return RecordRules::BhGetBm(setting(u"YgxxPath"_qs) + setting(u"YgJmxx"_qs), departments(), Bh);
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
    m_proposedNumber = proposed;
    if (inputText(u"YgGh"_qs).isEmpty())
        setInputText(u"YgGh"_qs, inputText(u"YgBh"_qs));
}

void frmManRecord::YgXm_GotFocus()
{
    if (!inputText(u"YgBh"_qs).isEmpty())
        return;
    WaitScope scope(this);
    const QString proposed = RecordRules::ProposeNumber(GetMaxBh());
    if (!scope.stale() && inputText(u"YgBh"_qs).isEmpty()) {
        setInputText(u"YgBh"_qs, proposed);
        m_proposedNumber = proposed;
    }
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
    const QString rec = ApiReadRecord(setting(u"YgxxPath"_qs) + setting(u"Ygxx"_qs), d, b);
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
    const bool inUse = RecordRules::FindCardUser(setting(u"YgxxPath"_qs) + setting(u"YgJmxx"_qs), departments(),
                                                 limit(u"EmplMax"_qs), c1, user);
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
    setInputText(u"Ydw"_qs, setting(u"Yhdwmc"_qs));
    setInputText(u"Grszbm"_qs, grszbm);
    setInputText(u"Grjlsm"_qs, note);
    setInputText(u"Grjlzm"_qs, m_env.operatorName());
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

void frmManRecord::Cjgz_Change()
{
    // Without a start of work there are no service years: the box must not
    // keep those of the employee shown before.
    const DatePicker *start = ctl<DatePicker>(u"Cjgz"_qs);
    if (!start->hasDate()) {
        setInputText(u"Yggl"_qs, {});
        return;
    }
    const QString years = RecordRules::ServiceYears(start->date(), QDate::currentDate());
    if (!years.isNull())
        setInputText(u"Yggl"_qs, years);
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

