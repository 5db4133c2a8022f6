#include "frmManRecord.h"

#include "CardLayout.h"
#include "DatePicker.h"
#include "RecordRules.h"

#include <AnalysisPIN.h>
#include <Prompt.h>

#include <QGridLayout>
#include <QLineEdit>

// The card's 基本信息 tab: identity number, birthday and the personal data.

using namespace EmployeeRecord;
using namespace CardLayout;

QWidget *frmManRecord::buildBasicTab()
{
    auto *page = new QWidget(this);
    auto *g = new QGridLayout(page);
    const QStringList languages = {u"英语"_qs, u"俄语"_qs, u"日语"_qs};
    addInputs(g, {QString(),
                  {{u"身份证号"_qs, u"Sfzh"_qs},
                   {u"生日"_qs, u"Sr"_qs, Kind::Date},
                   {u"性别"_qs, u"YgXb"_qs, Kind::Combo, {u"男"_qs, u"女"_qs}},
                   {u"籍贯"_qs, u"Jg"_qs, Kind::Combo, kProvinces},
                   {u"民族"_qs, u"Mz"_qs, Kind::Combo,
                    {u"汉族"_qs, u"满族"_qs, u"藏族"_qs, u"维族"_qs, u"回族"_qs, u"土族"_qs, u"哈萨克"_qs,
                     u"少数民族"_qs, u"不详"_qs}},
                   {u"政治面貌"_qs, u"Zzmm"_qs, Kind::Combo,
                    {u"团员"_qs, u"党员"_qs, u"预备党员"_qs, u"群众"_qs, u"民主人士"_qs, u"宗教人士"_qs}},
                   {u"入党团时间"_qs, u"Dtsj"_qs, Kind::Date},
                   {u"身高(cm)"_qs, u"Sg"_qs},
                   {u"体重(kg)"_qs, u"Tz"_qs},
                   {u"视力"_qs, u"Sl"_qs, Kind::Combo,
                    {u"正常"_qs, u"近视"_qs, u"高度近视"_qs, u"远视"_qs, u"高度远视"_qs, u"散光"_qs, u"其它"_qs}},
                   {u"血型"_qs, u"Xx"_qs, Kind::Combo, {u"A"_qs, u"O"_qs, u"B"_qs, u"AB"_qs}},
                   {u"身体情况"_qs, u"Stqk"_qs},
                   {u"先天疾患"_qs, u"Xtjh"_qs},
                   {u"其他情况"_qs, u"Qtqk"_qs},
                   {u"毕业院校"_qs, u"Byyx"_qs},
                   {u"学历学位"_qs, u"Ygxl"_qs, Kind::Combo, kEducation},
                   {u"专业"_qs, u"Ygzy"_qs},
                   {u"职称"_qs, u"Ygzc"_qs, Kind::Combo, kEducation},
                   {u"外语语种"_qs, u"Ygwy"_qs, Kind::Combo, languages + QStringList{u"德语"_qs, u"法语"_qs, u"其他"_qs}},
                   {u"外语级别"_qs, u"Wyjb"_qs, Kind::Combo, languages + QStringList{u"其他"_qs}},
                   {u"服役情况"_qs, u"Fyqk"_qs, Kind::Combo,
                    {u"无"_qs, u"2年"_qs, u"3年"_qs, u"4年"_qs, u"复原"_qs, u"转业"_qs, u"退休"_qs, u"5年以上"_qs}},
                   {u"复转时间"_qs, u"Fzsj"_qs, Kind::Date},
                   {u"驾驶技能"_qs, u"Jsjn"_qs, Kind::Combo},
                   {u"取证时间"_qs, u"Qzsj"_qs, Kind::Date},
                   {u"业务专长"_qs, u"Ywzc"_qs},
                   {u"下岗失业证"_qs, u"Xgsyz"_qs, Kind::Combo, {u"下岗"_qs, u"再就业"_qs, u"失业"_qs}},
                   {u"证书编号"_qs, u"Zsbh"_qs}},
                  3});
    QLineEdit *sfzh = ctl<QLineEdit>(u"Sfzh"_qs);
    new FocusHook(sfzh, nullptr, [this] { Sfzh_LostFocus(); });
    connect(sfzh, &QLineEdit::returnPressed, this, [this] { Sfzh_LostFocus(); });
    // The unknown birthday shows as no date, as the other pickers show theirs.
    auto *birthday = ctl<DatePicker>(u"Sr"_qs);
    birthday->setMinimumDate(QDate::fromString(kUnknownBirthday, u"yyyy-MM-dd"_qs));
    birthday->clearDate();
    g->setRowStretch(g->rowCount(), 1);
    return page;
}

void frmManRecord::Sfzh_LostFocus()
{
    const IdNumberFields f = DeriveFromIdNumber(inputText(u"Sfzh"_qs));
    if (f.result != 0)
        return;
    if (!f.fault.isEmpty()) {
        Prompt::show(f.fault + kIdNumberKept, u"请认真核对"_qs, Prompt::Ok, Prompt::Warning, this);
        return;
    }
    setInputText(u"Jg"_qs, f.nativePlace);
    setInputText(u"Sr"_qs, f.birthDate);
    setInputText(u"YgXb"_qs, f.sex);
    control(u"Zzmm"_qs)->setFocus();
}

