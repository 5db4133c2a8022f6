#include "PunchRegistration.h"

#include <ClientTagText.h>
#include <Clock.h>
#include <CommonSub.h>
#include <FileTransfer.h>
#include <ReplyKind.h>
#include <ServApi.h>
#include <ServApiCommands.h>
#include <WorkFolder.h>

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QTime>

namespace {

// Free text typed by an operator must not open or close an element of the
// record it goes into.
QString PlainFieldText(QString text)
{
    return text.replace(u'<', u'＜').replace(u'>', u'＞');
}

// Waited before the one retry of an upload.
constexpr int kUploadRetryMs = 300;

} // namespace

PunchRegistration::PunchRegistration(PunchPlaces places, PunchCamera &camera, PunchDayFiles &days)
    : m_places(std::move(places))
    , m_camera(camera)
    , m_days(days)
{
}

PunchOutcome PunchRegistration::Match(const PunchInput &in) const
{
    PunchOutcome out;
    if (in.Bh.isEmpty() || in.Bm.isEmpty() || in.Xm.isEmpty()) {
        out.failure = PunchFailure::NoEmployee;
        return out;
    }
    QString time = ApiReadTime();
    if (time.size() != 8)
        time = ApiReadTime();
    QString date = ApiReadDate();
    if (date.size() != 10)
        date = ApiReadDate();
    // Without the server's word the client's clock, which keeps the server's
    // offset, is the best there is; a malformed text would give the punch a
    // record name and a day file of no date.
    if (!QTime::fromString(time, QStringLiteral("HH:mm:ss")).isValid())
        time = Clock::now().toString(QStringLiteral("HH:mm:ss"));
    if (!QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
        date = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    out.Dqsj = time;
    out.Dqrq = date;

    int pos = 7;
    QString Xq;
    if (CheckGzr(m_places.calendarFile, date, Xq)) {
        out.Xqt = Xq;
        pos = WeekToPos(Xq);
    } else {
        out.Xqt = SetWeek(date, pos);
    }

    QString periods;
    const QString brief = ApiReadRecord(m_places.briefDatabase, in.Bm, in.Bh);
    if (!brief.isEmpty() && !IsErrorReply(brief)) {
        const QString birthday = ClientGetTagValue(brief, QStringLiteral("生日"));
        if (birthday.size() == 10)
            out.birthday = birthday;
        periods = ClientGetTagValue(brief, QStringLiteral("考勤时段"));
    }
    ShiftMatch before;
    before.Kqgn = in.Kqgn;
    before.Kqzt = in.Kqzt;
    out.match = MatchPeriods(periods, CompuMin(time), pos, time, before);
    if (out.match.Kqgn.isEmpty())
        out.failure = PunchFailure::NoFunction;
    if (out.match.Kqzt.isEmpty())
        out.failure = PunchFailure::NoState;
    return out;
}

void PunchRegistration::TakeStill(PunchOutcome &out, QLabel *image) const
{
    // Every punch its own still: a second punch in the same second is
    // another person as often as not.
    m_camera.setPreview(false);
    const QString name = m_camera.TakePic(image);
    if (name != u"Nul") {
        const QString local = WorkFolder::fileFor(name);
        const QString server = PunchPhotoServerName(m_places.KqzpPath, out.Dqrq, name);
        qint16 rc = ApiUploadFile(local, server);
        if (rc != 0) {
            DelayMs(kUploadRetryMs);
            rc = ApiUploadFile(local, server);
        }
        // The record names only a still the server holds: the local one is
        // gone in a moment.
        if (rc == 0)
            out.photo = name;
        else
            out.failedStill = name;
        if (!name.isEmpty())
            QFile::remove(local);
    }
    m_camera.setPreview(m_camera.dynamic());
}

void PunchRegistration::Store(const PunchInput &in, PunchOutcome &out) const
{
    const qint16 rc = StorePunch(m_days, m_places.KqxxPath, out.Dqrq, out.Dqsj, RecordText(in, out), out.key);
    if (rc != 0)
        out.failure = PunchFailure::NotStored;
}

PunchOutcome PunchRegistration::Register(const PunchInput &in, QLabel *image) const
{
    PunchOutcome out = Match(in);
    if (out.failure != PunchFailure::None)
        return out;
    TakeStill(out, image);
    Store(in, out);
    return out;
}

QList<QPair<QString, QString>> PunchRegistration::Fields(const PunchInput &in, const PunchOutcome &out)
{
    return {
        {QStringLiteral("编号"), in.Bh},
        {QStringLiteral("姓名"), in.Xm},
        {QStringLiteral("所在部门"), in.Bm},
        {QStringLiteral("实到时间"), out.Dqsj},
        {QStringLiteral("状态"), out.match.Kqzt},
        {QStringLiteral("班次名称"), out.match.Bcmc},
        {QStringLiteral("考勤方式"), out.match.Kqfs},
        {QStringLiteral("考勤功能"), out.match.Kqgn},
        {QStringLiteral("模式"), in.Kqms},
        {QStringLiteral("照片"), out.photo},
        {QStringLiteral("日期"), out.Dqrq},
        {QStringLiteral("考勤说明"), PlainFieldText(in.Kqsm)},
        {QStringLiteral("操作员"), in.operatorName},
        {QStringLiteral("职务"), in.Zw},
        {QStringLiteral("地点"), PlainFieldText(in.DevPos)},
    };
}

QString PunchRegistration::RecordText(const PunchInput &in, const PunchOutcome &out)
{
    QString text;
    for (const auto &[field, value] : Fields(in, out))
        text = ClientSetTagValue(text, field, value);
    return text;
}
