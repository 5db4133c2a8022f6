// The number, card, identity-number, barcode and photo fields.
#include "frmYgEdit.h"
#include "frmYgEditParts.h"

#include <AnalysisPIN.h>
#include <AutoCam.h>
#include <BarCodeMaker.h>
#include <CommonSub.h>
#include <Prompt.h>
#include <RecordRules.h>
#include <WaitScope.h>

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

using namespace SheetRecord;
using namespace YgEditParts;

// ---------------------------------------------------------------------------
// Number, card, identity number, barcode

QStringList frmYgEdit::departmentNames() const
{
    QStringList departments;
    const QComboBox *bm = combo(QStringLiteral("Ygbm"));
    for (int i = 0; i < bm->count(); ++i)
        departments << bm->itemText(i);
    return departments;
}

QString frmYgEdit::briefFile() const
{
    return setting(QStringLiteral("YgxxPath"), QStringLiteral("Ygxx\\")) +
           setting(QStringLiteral("YgJmxx"), QStringLiteral("YgJmxx.QEX"));
}

void frmYgEdit::YgXm_GotFocus()
{
    QLineEdit *bh = edit(QStringLiteral("YgBh"));
    if (!bh->text().isEmpty())
        return;
    const QStringList departments = departmentNames();
    const QString briefFile = this->briefFile();
    WaitScope scope(this);
    const QString proposed = RecordRules::ProposeNumber(RecordRules::GetMaxBh(briefFile, departments));
    // A number proposed for the record shown when the search began.
    if (!scope.stale() && bh->text().isEmpty())
        bh->setText(proposed);
}

bool frmYgEdit::CheckCardInUse(const QString &card)
{
    const QStringList departments = departmentNames();
    const QString briefFile = this->briefFile();
    const int emplMax = setting(QStringLiteral("EmplMax"), QStringLiteral("1000")).toInt();
    RecordRules::CardUser user;
    if (!RecordRules::FindCardUser(briefFile, departments, emplMax, card, user))
        return false;
    Prompt::show(RecordRules::CardInUseMessage(user), QStringLiteral("重复定义"), Prompt::Ok, Prompt::Warning, this);
    return true;
}

void frmYgEdit::CmdKaH_Click()
{
    const auto ask = [this](const QString &prompt, const QString &title, const QString &answer) {
        if (m_inputBox)
            return m_inputBox(prompt, title, answer);
        if (Prompt::headless())
            return answer;
        bool ok = false;
        const QString text = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, answer, &ok);
        return ok ? text : QString();
    };
    const QString old = m_controlTags.value(QStringLiteral("CmdKaH"));
    const QString s1 = DigitsOnly(ask(QStringLiteral("请用今后用于考勤的磁卡刷卡一次..."),
                                      QStringLiteral("确定新的考勤用卡"), old));
    if (s1.isEmpty() || s1 == old)
        return;
    {
        WaitScope scope(this);
        // The card was asked for the employee shown when the search began.
        if (CheckCardInUse(s1) || scope.stale())
            return;
    }
    const QString s2 = DigitsOnly(ask(QStringLiteral("请用今后用于考勤的磁卡再刷卡一次..."),
                                      QStringLiteral("确认新的考勤用卡"), s1));
    if (s2.isEmpty())
        return;
    if (s2 != s1) {
        Prompt::show(QStringLiteral("两次刷卡不一致,必要时重新再试一次！"), QStringLiteral("刷卡错误"), Prompt::Ok,
                     Prompt::Warning, this);
        return;
    }
    m_controlTags[QStringLiteral("CmdKaH")] = s1;
    Prompt::show(QStringLiteral("该员工可以使用这张磁卡考勤了！"), QStringLiteral("成功"), Prompt::Ok,
                 Prompt::Information, this);
}

void frmYgEdit::Sfzh_LostFocus()
{
    const IdNumberFields f = DeriveFromIdNumber(edit(QStringLiteral("Sfzh"))->text());
    if (f.result != 0 || !f.fault.isEmpty()) {
        Prompt::show(f.result != 0 ? QStringLiteral("身份证号码有错误") : f.fault + kIdNumberKept,
                     QStringLiteral("请认真核对"), Prompt::Ok, Prompt::Warning, this);
        return;
    }
    setShownText(QStringLiteral("Jg"), f.nativePlace);
    setShownText(QStringLiteral("Sr"), f.birthDate);
    setShownText(QStringLiteral("YgXb"), f.sex);
    combo(QStringLiteral("Zzmm"))->setFocus();
}

void frmYgEdit::CmdBarCode_Click()
{
    const QString number = edit(QStringLiteral("YgBh"))->text();
    if (number.isEmpty())
        return;
    bool saved = false;
    const QString message = WriteEmployeeBarcode(number, this, &saved);
    Prompt::show(message, saved ? QStringLiteral("提示") : QStringLiteral("注意"), Prompt::Ok, Prompt::Warning, this);
}

void frmYgEdit::CmdShX_Click()
{
    // Without a camera or a still the record keeps the photo it has: "Nul"
    // or nothing is no picture, and storing it would lose the stored one.
    const QString path = AutoCam::TakeEmployeeStill(this);
    if (path.isEmpty()) {
        Prompt::show(QStringLiteral("没有拍摄到照片，员工照片没有改变！"), QStringLiteral("提示"), Prompt::Ok,
                     Prompt::Information, this);
        return;
    }
    // Each still replaces the one taken before it by this window.
    if (!m_ownPhoto.isEmpty())
        QFile::remove(m_ownPhoto);
    m_ownPhoto = path;
    m_controlTags[QStringLiteral("ImgZp")] = path;
    showPhoto(path);
}

void frmYgEdit::ImgZp_Click()
{
    QString f;
    if (m_chooseFile)
        f = m_chooseFile();
    else if (!Prompt::headless())
        f = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("图片文件(*.JPG)"));
    if (f.isEmpty())
        return;
    if (QFileInfo(f).size() > RecordRules::kMaxPhotoBytes) {
        Prompt::show(QStringLiteral("为了提高系统综合速度，请尽量选择较小的员工图片，不要大于120K！"),
                     QStringLiteral("注意"), Prompt::Ok, Prompt::Warning, this);
        return;
    }
    showPhoto(f);
    m_controlTags[QStringLiteral("ImgZp")] = f;
}
