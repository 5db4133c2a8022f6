#include "PunchRules.h"

#include <ClientTagText.h>
#include <Clock.h>
#include <Numbers.h>
#include <ServApiCommands.h>

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

const QString kWorkdayItem = QStringLiteral("工作日定义");
// An empty or short mask is completed from this one, so it reads as Monday
// to Friday.
const QString kMaskFill = QStringLiteral("1111100");

int WholeValue(const QString &text)
{
    const double v = NumberValue(text);
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp<double>(double(RoundHalfEven(v)), -32768.0, 32767.0));
}

// The window of a period, compared without any wrap but the one a period
// over midnight asks for.
bool InsideWindow(int N, int S, int A, int E, int L)
{
    if (S < E)
        return S - A <= N && N <= E + L;
    if (S > E)
        return N >= S - A || N <= E + L;
    return false;
}

} // namespace

qint16 CompuMin(const QString &t)
{
    const QString text = t.size() == 8 ? t : Clock::now().toString(QStringLiteral("HH:mm:ss"));
    return qint16(WholeValue(text.mid(0, 2)) * 60 + WholeValue(text.mid(3, 2)));
}

int WeekToPos(const QString &wk)
{
    static const QStringList names = {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                                      QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六")};
    const int i = names.indexOf(wk);
    return i < 0 ? 7 : i + 1;
}

QString SetWeek(const QString &t, int &wDay)
{
    static const QStringList names = {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                                      QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                                      QStringLiteral("星期天")};
    QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = Clock::today();
    wDay = d.dayOfWeek();
    return names.at(wDay - 1);
}

QString WorkdayQueryText(const QString &t)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("<记录查询条件>") + crlf + QStringLiteral("<00>") + crlf
           + QStringLiteral("<关系>或者</关系>") + crlf + QStringLiteral("<对象>日期</对象>") + crlf
           + QStringLiteral("<条件>等于</条件>") + crlf + QStringLiteral("<目标>") + t + QStringLiteral("</目标>")
           + crlf + QStringLiteral("</00>") + crlf + QStringLiteral("</记录查询条件>") + crlf;
}

bool CheckGzr(const QString &calendarFile, const QString &t, QString &Xq)
{
    const QString name = ApiQueryRecords(calendarFile, kWorkdayItem, WorkdayQueryText(t), 1);
    if (name.isEmpty() || IsErrorReply(name)) {
        Xq.clear();
        return false;
    }
    Xq = ClientGetTagValue(ApiReadRecord(calendarFile, kWorkdayItem, name), QStringLiteral("换算星期"));
    return true;
}

int AllowanceMinutes(const QString &text)
{
    return std::clamp(WholeValue(text), 0, kMaxAllowance);
}

ShiftMatch MatchPeriods(const QString &periods, int N, int pos, const QString &now, const ShiftMatch &before)
{
    ShiftMatch m;
    m.Kqgn = before.Kqgn;
    m.Kqzt = before.Kqzt;

    struct Entry
    {
        QString text;
        QString mask;
    };
    QList<Entry> entries;
    if (!periods.isEmpty()) {
        for (int i = 1; i <= 99; ++i) {
            const QString e = ClientGetTagValue(periods, QString::asprintf("%02d", i));
            if (e.isEmpty())
                break;
            entries.append({e, ClientGetTagValue(e, QStringLiteral("星期设定")) + kMaskFill});
        }
    }

    // Each pass leaves the time fields as the last period examined had them;
    // a period whose window holds the punch gives its name and method.
    const auto examine = [&](const Entry &e, int &S, int &A, int &E, int &L) {
        m.Xqsd = e.mask;
        if (e.mask.mid(pos - 1, 1) != u"1") {
            m.Kssj.clear();
            m.Jssj.clear();
            m.Tqsj.clear();
            m.Ycsj.clear();
            return false;
        }
        m.Kssj = ClientGetTagValue(e.text, QStringLiteral("开始时间"));
        m.Jssj = ClientGetTagValue(e.text, QStringLiteral("结束时间"));
        m.Tqsj = ClientGetTagValue(e.text, QStringLiteral("可提前"));
        m.Ycsj = ClientGetTagValue(e.text, QStringLiteral("可延迟"));
        S = CompuMin(m.Kssj);
        A = AllowanceMinutes(m.Tqsj);
        E = CompuMin(m.Jssj);
        L = AllowanceMinutes(m.Ycsj);
        if (!InsideWindow(N, S, A, E, L))
            return false;
        m.Bcmc = ClientGetTagValue(e.text, QStringLiteral("班次名称"));
        m.Kqfs = ClientGetTagValue(e.text, QStringLiteral("考勤方式"));
        return true;
    };
    static const QStringList methods = {QStringLiteral("常规"), QStringLiteral("时间"), QStringLiteral("倒班"),
                                        QStringLiteral("登记")};

    bool decided = false;
    for (const Entry &e : entries) {
        int S = 0, A = 0, E = 0, L = 0;
        if (!examine(e, S, A, E, L) || !methods.contains(m.Kqfs))
            continue;
        if (S - A <= N && N <= S) {
            m.Kqgn = QStringLiteral("上班");
            m.Kqzt = QStringLiteral("正常");
        } else if (E <= N && N <= E + L) {
            m.Kqgn = QStringLiteral("下班");
            m.Kqzt = QStringLiteral("正常");
        } else if (S < N && N <= S + L) {
            m.Kqgn = QStringLiteral("上班");
            m.Kqzt = QStringLiteral("迟到");
        } else if (E - A <= N && N < E) {
            m.Kqgn = QStringLiteral("下班");
            m.Kqzt = QStringLiteral("早退");
        } else {
            continue;
        }
        decided = true;
        break;
    }
    if (!decided) {
        for (const Entry &e : entries) {
            int S = 0, A = 0, E = 0, L = 0;
            if (!examine(e, S, A, E, L))
                continue;
            m.Kqgn = QStringLiteral("上班");
            m.Kqzt = QStringLiteral("工作中");
            break;
        }
    }
    if (m.Bcmc.isEmpty()) {
        m.Kqgn = QStringLiteral("未知");
        m.Kqfs = QStringLiteral("加班");
        m.Kqzt = QStringLiteral("正常");
        m.Kssj = now;
        m.Jssj = now;
        m.Tqsj = QStringLiteral("10");
        m.Ycsj = QStringLiteral("10");
        m.Xqsd = QStringLiteral("1111111");
    }
    return m;
}
