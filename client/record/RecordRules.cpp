#include "RecordRules.h"

#include <ClientTagText.h>
#include <Numbers.h>
#include <ServApiCommands.h>

#include <cmath>

namespace RecordRules {

namespace {

QString fixed(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // A tiny nudge so that 37.125 typed as text rounds as written, not as
    // its binary neighbour below.
    const double rounded = std::round(value * scale + (value >= 0 ? 1e-7 : -1e-7)) / scale;
    QString text = QString::number(rounded, 'f', decimals);
    if (text.startsWith(u'-') && NumberValue(text) == 0)
        text.remove(0, 1);
    return text;
}

QString conditionBlock(const QString &number, const QString &relation, const QString &object,
                       const QString &condition, const QString &target, bool withTarget)
{
    QString block = u'<' + number + u">\r\n"_qs;
    block += u"<关系>"_qs + relation + u"</关系>\r\n"_qs;
    block += u"<对象>"_qs + object + u"</对象>\r\n"_qs;
    block += u"<条件>"_qs + condition + u"</条件>\r\n"_qs;
    if (withTarget)
        block += u"<目标>"_qs + target + u"</目标>\r\n"_qs;
    return block + u"</"_qs + number + u">\r\n"_qs;
}

QString conditions(const QString &blocks)
{
    return u"<记录查询条件>\r\n"_qs + blocks + u"</记录查询条件>\r\n"_qs;
}

} // namespace

QString Fixed2(double value)
{
    return fixed(value, 2);
}

QString Fixed1(double value)
{
    return fixed(value, 1);
}

QString MaxNumberQuery()
{
    return conditions(conditionBlock(u"00"_qs, u"或者"_qs, u"编号"_qs, u"数值最大"_qs, {}, false));
}

QString NumberLookupQuery(const QString &number)
{
    return conditions(conditionBlock(u"00"_qs, u"或者"_qs, u"编号"_qs, u"等于"_qs, number, true));
}

QString CardLookupQuery(const QString &card)
{
    return conditions(conditionBlock(u"00"_qs, u"或者"_qs, u"编号"_qs, u"等于"_qs, card, true)
                      + conditionBlock(u"01"_qs, u"或者"_qs, u"识别卡号"_qs, u"等于"_qs, card, true));
}

QString FormatMaxNumber(const QStringList &candidates)
{
    double best = 0;
    for (const QString &c : candidates)
        best = std::max(best, NumberValue(c));
    return QStringLiteral("%1").arg(qint64(std::llround(best)), 3, 10, QLatin1Char('0'));
}

QString ProposeNumber(const QString &m)
{
    const qint64 next = std::llround(NumberValue(m)) + 1;
    return QStringLiteral("%1").arg(next, int(std::min<qsizetype>(m.size(), 8)), 10, QLatin1Char('0'));
}

QString GetMaxBh(const QString &briefFile, const QStringList &departments)
{
    const QString query = MaxNumberQuery();
    QStringList found;
    for (const QString &d : departments) {
        const QString name = ApiQueryRecords(briefFile, d, query, 1);
        if (!name.isEmpty())
            found.append(name);
    }
    return FormatMaxNumber(found);
}

QString BhGetBm(const QString &briefFile, const QStringList &departments, const QString &number)
{
    const QString query = NumberLookupQuery(number);
    for (const QString &d : departments)
        if (!ApiQueryRecords(briefFile, d, query, 1).isEmpty())
            return d;
    return {};
}

bool FindCardUser(const QString &briefFile, const QStringList &departments, int emplMax, const QString &card,
                  CardUser &user)
{
    if (emplMax < 1)
        return false;
    const QString query = CardLookupQuery(card);
    for (const QString &d : departments) {
        const QString name = ApiQueryRecords(briefFile, d, query, 1);
        if (name.isEmpty())
            continue;
        const QString rec = ApiReadRecordBuffered(briefFile, d, name);
        user.department = ClientGetTagValue(rec, u"所在部门"_qs);
        user.name = ClientGetTagValue(rec, u"姓名"_qs);
        return true;
    }
    return false;
}

QString CardInUseMessage(const CardUser &user)
{
    return u"部门:"_qs + user.department + u" 的员工:"_qs + user.name + u" 已经包含或使用了这一张卡或标志!"_qs;
}

QString ServiceYears(const QDate &start, const QDate &today)
{
    if (!start.isValid() || start > today)
        return {};
    const double months = std::round((today.month() - start.month()) / 12.0 * 10000) / 10000;
    return Fixed1((today.year() - start.year()) + months);
}

QDate ContractEndAfterStartChange(const QDate &start, const QDate &end)
{
    return start > end ? start.addDays(365) : end;
}

QDate ContractStartAfterEndChange(const QDate &start, const QDate &end)
{
    return start > end ? end.addDays(-365) : start;
}

QString SwitchEmployeeQuestion(const QString &number)
{
    return u"当前记录还有没有保存的修改，要放弃这些修改，调入编号为 "_qs + number + u" 的员工吗？"_qs;
}

QString TransferQuestion(const QString &name, const QString &from, const QString &to)
{
    return u"是否要将员工："_qs + name + u" 从 "_qs + from + u" 调往 "_qs + to + u'?';
}

QString PartTimeQuestion(const QString &name, const QString &from, const QString &to)
{
    return u"是否调整员工的兼职岗位："_qs + name + u" 从 "_qs + from + u" 改为 "_qs + to + u'?';
}

QString StatusEnterQuestion(const QString &name, const QString &status)
{
    return u"是否要记录员工："_qs + name + u" 进入任职状态 "_qs + status + u'?';
}

QString StatusChangeQuestion(const QString &name, const QString &from, const QString &to)
{
    return u"是否要记录员工："_qs + name + u" 任职状态从 "_qs + from + u" 变化到 "_qs + to + u'?';
}

QString StatusEnterNote(const QString &status)
{
    return u"工作状态进入 "_qs + status;
}

QString StatusChangeNote(const QString &from, const QString &to)
{
    return u"工作状态从 "_qs + from + u" 变化到 "_qs + to;
}

QString Contribution(const QString &base, const QString &ratePercent)
{
    return Fixed2(NumberValue(base) * NumberValue(ratePercent) / 100);
}

QString SumOf(const QString &a, const QString &b)
{
    return Fixed2(NumberValue(a) + NumberValue(b));
}

QString MaterialAmount(const QString &quantity, const QString &price)
{
    return Fixed2(NumberValue(quantity) * NumberValue(price));
}

DepositTotals MaterialTotals(const QStringList &amounts, const QString &received)
{
    // Summed in ten-thousandths so a long list gathers no binary drift.
    qint64 sum = 0;
    for (const QString &a : amounts)
        sum += std::llround(NumberValue(a) * 10000);
    DepositTotals t;
    t.due = Fixed2(sum / 10000.0);
    t.balance = Fixed2(NumberValue(t.due) - NumberValue(received));
    return t;
}

bool IssueSettled(const QString &status, const QString &settledAmount, const QString &settledBy)
{
    const QString s = status.trimmed();
    return !(s.isEmpty() || s == u"领用" || s == u"使用中") || !settledAmount.trimmed().isEmpty()
        || !settledBy.trimmed().isEmpty();
}

QString MaterialLogRemark(const QString &material, const QString &model, const QString &quantity)
{
    return u"物资："_qs + material + u"，型号："_qs + model + u"，数量："_qs + quantity;
}

QString WeekMask(const QList<bool> &ticked)
{
    QString mask;
    for (bool t : ticked)
        mask += t ? u'1' : u'0';
    return mask;
}

QString PeriodNumbersProblem(const QString &absenceDays, const QString &earlyMinutes, const QString &lateMinutes)
{
    const struct
    {
        const char16_t *field;
        const QString &text;
        double most;
    } checks[] = {{u"缺勤折算", absenceDays, kMostAbsenceDays},
                  {u"可提前", earlyMinutes, kMostBufferMinutes},
                  {u"可延迟", lateMinutes, kMostBufferMinutes}};
    for (const auto &c : checks) {
        bool ok = false;
        const double v = c.text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < 0 || v > c.most)
            return QString::fromUtf16(c.field) + u"“"_qs + c.text + u"”必须是0到"_qs + QString::number(c.most)
                + u"之间的数字！"_qs;
    }
    return QString();
}

} // namespace RecordRules
