#include "PunchStore.h"

#include <ClientTagText.h>
#include <Clock.h>
#include <FileTransfer.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <ReplyKind.h>
#include <ServApiCommands.h>
#include <WorkFolder.h>

#include <QDate>
#include <QSet>
#include <QTime>

#include <vector>

namespace {

QDate PunchDate(const QString &Dqrq)
{
    const QDate d = QDate::fromString(Dqrq, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : Clock::today();
}

enum class NameState { Free, Taken, Unknown };

// A name whose read failed may be taken: the answer is unknown, and writing
// under it could replace another station's punch.
NameState NameHeld(const QString &file, const QString &key)
{
    const QString reply = ApiReadRecord(file, kPunchItem, key);
    switch (ClassifyReply(reply)) {
    case ReplyKind::Ok:
        return reply.isEmpty() ? NameState::Free : NameState::Taken;
    case ReplyKind::Missing:
        return NameState::Free;
    case ReplyKind::Failed:
        break;
    }
    return NameState::Unknown;
}

// The seconds of the day whose name on `day` ("yyMMdd") is listed: a name is
// "yyMMddHHmmss", so each second has exactly one name and a listed name of
// another shape or day matches none.
template<typename Names>
std::vector<bool> ListedSeconds(const Names &listed, const QString &day)
{
    std::vector<bool> seconds(86400, false);
    const auto two = [](QStringView v) {
        const int a = v.at(0).unicode() - '0', b = v.at(1).unicode() - '0';
        return a >= 0 && a <= 9 && b >= 0 && b <= 9 ? a * 10 + b : -1;
    };
    for (const QString &name : listed) {
        if (name.size() != day.size() + 6 || !name.startsWith(day))
            continue;
        const QStringView t = QStringView(name).mid(day.size());
        const int h = two(t.mid(0, 2)), m = two(t.mid(2, 2)), sec = two(t.mid(4, 2));
        if (h >= 0 && h < 24 && m >= 0 && m < 60 && sec >= 0 && sec < 60)
            seconds[std::size_t(h * 3600 + m * 60 + sec)] = true;
    }
    return seconds;
}

KnownPunchNames &knownNames()
{
    static KnownPunchNames known;
    return known;
}

} // namespace

void SetKnownPunchNames(KnownPunchNames known)
{
    knownNames() = std::move(known);
}

QString DayFileName(const QString &KqxxPath, const QString &Dqrq)
{
    const QDate d = PunchDate(Dqrq);
    return KqxxPath + d.toString(QStringLiteral("yyMM")) + u'\\' + d.toString(QStringLiteral("yyMMdd"))
           + QStringLiteral(".qex");
}

QString PunchDayFiles::CreateQEX(const QString &KqxxPath, const QString &Dqrq)
{
    const QString name = DayFileName(KqxxPath, Dqrq);
    if (name != m_lastDayFile) {
        if (ApiCreateDatabase(name) == 0) {
            ApiCreateItem(name, kPunchItem, QString());
            ApiCreateItem(name, kAbsenceItem, QString());
        }
        m_lastDayFile = name;
    }
    return name;
}

QString PunchKey(const QString &Dqrq, const QString &Dqsj, int plus)
{
    QTime t = QTime::fromString(Dqsj, QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = Clock::now().time();
    return PunchDate(Dqrq).toString(QStringLiteral("yyMMdd")) + t.addSecs(plus).toString(QStringLiteral("HHmmss"));
}

QString FreePunchKey(const QString &file, const QString &Dqrq, const QString &Dqsj, int plus, int *used,
                     bool *failed)
{
    if (failed)
        *failed = false;
    // A day has 86400 names; past them the last one tried is given back and
    // the write reports what became of it.
    // A listed name is taken; one not listed is still asked for, since
    // another station may have stored it after the list was read.
    // The names are read in one list request: in a morning rush the
    // one-second names run minutes ahead of the clock, and asking for them
    // one by one costs a request each. Names the station holds already save
    // the request.
    const QSet<QString> *known = knownNames() ? knownNames()(file) : nullptr;
    const QStringList listed = known ? QStringList() : ApiListAllRecords(file, kPunchItem);
    // Thousands of names may be passed over: the date and time are read once.
    const QTime time = QTime::fromString(Dqsj, QStringLiteral("HH:mm:ss"));
    const QDate date = QDate::fromString(Dqrq, QStringLiteral("yyyy-MM-dd"));
    const QString day = date.toString(QStringLiteral("yyMMdd"));
    const auto keyAt = [&](int p) {
        if (!time.isValid() || !date.isValid())
            return PunchKey(Dqrq, Dqsj, p);
        const int s = (time.msecsSinceStartOfDay() / 1000 + p % 86400) % 86400;
        return day + QStringLiteral("%1%2%3").arg(s / 3600, 2, 10, QLatin1Char('0'))
                         .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(s % 60, 2, 10, QLatin1Char('0'));
    };
    QString key;
    NameState state = NameState::Free;
    if (time.isValid() && date.isValid()) {
        // The listed names are passed over as seconds: only a name not listed
        // is made and asked for.
        std::vector<bool> taken = known ? ListedSeconds(*known, day) : ListedSeconds(listed, day);
        const auto second = [&](int p) { return (time.msecsSinceStartOfDay() / 1000 + p % 86400) % 86400; };
        int n = 0;
        int unknownTaken = 0;
        for (;;) {
            while (n < 86400 && taken[std::size_t(second(plus))]) {
                ++plus;
                ++n;
            }
            key = keyAt(plus);
            if (n >= 86400 || (state = NameHeld(file, key)) != NameState::Taken)
                break;
            // Other stations' punches since the station's names were read
            // stand in the way: the list tells where they end.
            if (known && ++unknownTaken == kUnknownTakenBeforeList) {
                const std::vector<bool> listedNow = ListedSeconds(ApiListAllRecords(file, kPunchItem), day);
                for (std::size_t s = 0; s < taken.size(); ++s)
                    taken[s] = taken[s] || listedNow[s];
            }
            ++plus;
            ++n;
        }
    } else {
        const QSet<QString> names = known ? *known : QSet<QString>(listed.begin(), listed.end());
        key = keyAt(plus);
        for (int n = 0; n < 86400; ++n) {
            if (!names.contains(key) && (state = NameHeld(file, key)) != NameState::Taken)
                break;
            key = keyAt(++plus);
        }
    }
    if (used)
        *used = plus;
    if (state == NameState::Unknown) {
        if (failed)
            *failed = true;
        return {};
    }
    return key;
}

QString PunchRecordText(const FlexGrid &grid, int row)
{
    QString text;
    for (int c = 0; c < grid.Cols(); ++c) {
        const QString header = grid.TextMatrix(0, c);
        if (header == u"记录号" || header == u"序号")
            continue;
        text = ClientSetTagValue(text, header, grid.TextMatrix(row, c));
    }
    return text;
}

qint16 StorePunch(PunchDayFiles &days, const QString &KqxxPath, const QString &Dqrq, const QString &Dqsj,
                  const QString &text, QString &key)
{
    const auto attempt = [&](const QString &file) -> qint16 {
        int plus = 0;
        bool unknown = false;
        key = FreePunchKey(file, Dqrq, Dqsj, 0, &plus, &unknown);
        for (int n = 0; n < kStoreKeyAttempts; ++n) {
            if (unknown)
                return 1;
            qint16 rc = ApiCreateRecord(file, kPunchItem, key, text);
            if (rc != 0)
                rc = ApiModifyRecord(file, kPunchItem, key, text);
            if (rc != 0) {
                // The reply may have been lost after the server took the
                // write: a punch told as not stored is registered again.
                const QString held = ApiReadRecord(file, kPunchItem, key);
                return ClassifyReply(held) == ReplyKind::Ok && SameRecordText(held, text) ? 0 : rc;
            }
            // The server's create also replaces: a station that found the
            // same name free a moment before us may have written over ours.
            // Ours then goes under the next free name.
            QString back = ApiReadRecord(file, kPunchItem, key);
            if (ReplyIsFailure(back))
                back = ApiReadRecord(file, kPunchItem, key);
            const ReplyKind kind = ClassifyReply(back);
            // A read-back without an answer leaves the write's own
            // confirmation standing: telling the guard to register again
            // would store the punch twice.
            if (kind == ReplyKind::Failed || (kind == ReplyKind::Ok && SameRecordText(back, text)))
                return 0;
            // Not there after all (removed since): the name is free again and
            // the punch is written once more, counting only once it stands.
            key = FreePunchKey(file, Dqrq, Dqsj, kind == ReplyKind::Missing ? plus : plus + 1, &plus, &unknown);
        }
        return 1;
    };
    qint16 rc = attempt(days.CreateQEX(KqxxPath, Dqrq));
    if (rc != 0) {
        // The day file may be missing after all (its creation went unanswered):
        // ask for it once more now, and again at the next punch if need be.
        days.forget();
        rc = attempt(days.CreateQEX(KqxxPath, Dqrq));
        if (rc != 0)
            days.forget();
    }
    return rc;
}

bool SameRecordText(const QString &a, const QString &b)
{
    const auto lines = [](const QString &t) {
        QStringList out;
        for (const QString &line : t.split(u'\n'))
            if (const QString l = line.trimmed(); !l.isEmpty())
                out << l;
        return out;
    };
    return lines(a) == lines(b);
}

QString PunchPhotoServerName(const QString &KqzpPath, const QString &Dqrq, const QString &name)
{
    return KqzpPath + PunchDate(Dqrq).toString(QStringLiteral("yyMM")) + u'\\' + name;
}

QString DownZhaop(const QString &KqzpPath, const QString &picf)
{
    if (picf.isEmpty())
        return QString();
    const QString server = KqzpPath + picf.left(4) + u'\\' + picf;
    // The name comes from a stored record: only a plain file name is fetched,
    // so a record cannot point the download at another server file.
    const bool plain = !picf.contains(u'\\') && !picf.contains(u'/') && picf != u"." && picf != u"..";
    const QString local = WorkFolder::fileFor(picf);
    if (!plain || ApiDownloadFile(server, local) != 0) {
        Prompt::show(QStringLiteral("照片文件") + server + QStringLiteral("读取失败，若需要查看，请再次点击本行！"),
                     QStringLiteral("提示"), Prompt::Ok, Prompt::Warning);
        return QString();
    }
    return local;
}
