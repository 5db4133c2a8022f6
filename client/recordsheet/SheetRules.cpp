#include "SheetRules.h"

#include <ClientTagText.h>
#include <Numbers.h>
#include <ServApiCommands.h>

#include <cmath>

namespace {

QString Condition(int n, const QString &relation, const QString &object, const QString &word, const QString &target)
{
    QString c = QStringLiteral("<%1><关系>%2</关系><对象>%3</对象><条件>%4</条件>")
                    .arg(n, 2, 10, QLatin1Char('0'))
                    .arg(relation, object, word);
    if (!target.isEmpty())
        c += QStringLiteral("<目标>%1</目标>").arg(target);
    return c + QStringLiteral("</%1>").arg(n, 2, 10, QLatin1Char('0'));
}

QString Conditions(const QString &body)
{
    return QStringLiteral("<记录查询条件>") + body + QStringLiteral("</记录查询条件>");
}

} // namespace

QString GetMaxBh(const QString &briefFile, const QStringList &departments)
{
    const QString query =
        Conditions(Condition(0, QStringLiteral("或者"), QStringLiteral("编号"), QStringLiteral("数值最大"), QString()));
    qint64 best = 0;
    for (const QString &department : departments) {
        const QString hit = ApiQueryRecords(briefFile, department, query, 1);
        const qint64 v = qint64(NumberValue(hit));
        if (v > best)
            best = v;
    }
    return QStringLiteral("%1").arg(best, 3, 10, QLatin1Char('0'));
}

QString ProposeNumber(const QString &m)
{
    const qint64 next = qint64(NumberValue(m)) + 1;
    const int width = int(std::min<qsizetype>(m.size(), 8));
    return QStringLiteral("%1").arg(next, width, 10, QLatin1Char('0'));
}

bool FindCardUser(const QString &briefFile, const QStringList &departments, int emplMax, const QString &card,
                  QString &department, QString &name)
{
    if (emplMax < 1)
        return false;
    const QString query = Conditions(Condition(0, QStringLiteral("或者"), QStringLiteral("编号"), QStringLiteral("等于"), card) +
                                     Condition(1, QStringLiteral("或者"), QStringLiteral("识别卡号"),
                                               QStringLiteral("等于"), card));
    for (const QString &bm : departments) {
        const QString hit = ApiQueryRecords(briefFile, bm, query, 1);
        if (hit.isEmpty())
            continue;
        const QString brief = ApiReadRecordBuffered(briefFile, bm, hit);
        department = ClientGetTagValue(brief, QStringLiteral("所在部门"));
        name = ClientGetTagValue(brief, QStringLiteral("姓名"));
        return true;
    }
    return false;
}

QString ServiceYears(const QDate &start, const QDate &today)
{
    if (!start.isValid() || start > today)
        return {};
    const double months = std::round((today.month() - start.month()) / 12.0 * 10000.0) / 10000.0;
    const double years = (today.year() - start.year()) + months;
    return QString::number(std::round(years * 10.0) / 10.0, 'f', 1);
}
