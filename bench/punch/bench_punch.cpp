// Punch registration at the clock in the morning rush: the day file already
// holds a punch for nearly every employee, their one-second record names
// running ahead of the clock, and the list reloads after every punch. The
// synthetic camera takes a still with every punch a second or more apart,
// and the list is timed both while its cache serves it and after the
// cache's minute ran out. The real window against the real server on
// loopback, against the floor of decoding the day file and listing its
// record names once in-process, in the same run; each size also at half to
// show linearity, the sizes in turn, the median of five rounds.
#include "../FloorSupport.h"
#include "PunchTestSupport.h"

#include <AutoCam.h>
#include <CaptureCtl.h>
#include <SyntheticCameraSource.h>

#include <ClientTagText.h>
#include <FlexGrid.h>
#include <GbkCodec.h>
#include <PunchStore.h>
#include <ScanTable.h>
#include <TagText.h>
#include <Wck_comm.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPerDepartment = 500;
constexpr int kPunches = 12;

QString Code(int i)
{
    return QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
}

QList<TestEmployee> Employees(int n)
{
    QList<TestEmployee> list;
    for (int i = 0; i < n; ++i)
        list.append({QStringLiteral("部门%1").arg(i / kPerDepartment + 1), Code(i), QStringLiteral("员工%1").arg(i),
                     QStringLiteral("9%1").arg(i + 1, 6, 10, QLatin1Char('0')), QStringLiteral("职员"), {}, {}});
    return list;
}

// The day file as the clock writes it: one record a second from `start` on.
QString DayFile(const QList<TestEmployee> &staff, const QDate &day, const QTime &start)
{
    QString items;
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    for (int i = 0; i < staff.size(); ++i) {
        const TestEmployee &e = staff.at(i);
        const QTime t = start.addSecs(i);
        const QString key = day.toString(QStringLiteral("yyMMdd")) + t.toString(QStringLiteral("HHmmss"));
        QString rec;
        const QStringList fields = {QStringLiteral("编号"), e.bh, QStringLiteral("姓名"), e.xm,
                                    QStringLiteral("所在部门"), e.bm, QStringLiteral("实到时间"),
                                    t.toString(QStringLiteral("HH:mm:ss")), QStringLiteral("状态"),
                                    QStringLiteral("正常"), QStringLiteral("考勤方式"), QStringLiteral("加班"),
                                    QStringLiteral("考勤功能"), QStringLiteral("未知"), QStringLiteral("模式"),
                                    QStringLiteral("磁卡刷卡"), QStringLiteral("日期"), date,
                                    QStringLiteral("操作员"), QStringLiteral("管理员"), QStringLiteral("职务"), e.zw,
                                    QStringLiteral("地点"), QStringLiteral("控制台")};
        for (int f = 0; f < fields.size(); f += 2)
            rec = ClientSetTagValue(rec, fields.at(f), fields.at(f + 1));
        items += QStringLiteral("  <") + key + QStringLiteral(">\r\n") + rec + QStringLiteral("\r\n  </") + key
                 + QStringLiteral(">\r\n");
    }
    return QStringLiteral("<库说明>\r\n</库说明>\r\n<上班记录>\r\n") + items
           + QStringLiteral("</上班记录>\r\n<缺勤记录>\r\n</缺勤记录>\r\n");
}

// The station's camera: the synthetic device behind the camera window, its
// stills written into the work folder as the program's are.
class SyntheticPunchCamera : public PunchCamera
{
public:
    SyntheticPunchCamera() : m_cam(new SyntheticCameraSource) { m_cam.setStillFolder(WorkFolder::path()); }
    void CamConnect(QWidget *owner, int device, bool preview) override { m_cam.CamConnect(owner, device, preview); }
    void CamDisConnect() override { m_cam.CamDisConnect(); }
    QString TakePic(QLabel *image) override
    {
        const QString name = m_cam.TakePic(image);
        stills += !name.isEmpty() && name != AutoCam::kNoStill;
        return name;
    }
    void setPreview(bool on) override { m_cam.Capture1()->setPreview(on); }
    bool dynamic() const override { return m_cam.Dynamic()->isChecked(); }
    int stills = 0;

private:
    AutoCam m_cam;
};

// The list cache keeps the day's punches for a minute.
constexpr qint64 kListCacheOutMs = 61000;

struct Result
{
    double punchMs = 0;
    double coldMs = 0;
    double floorMs = 0;
};

Result Run(int n)
{
    Result r;
    ServerFixture server;
    const QList<TestEmployee> staff = Employees(n);
    // The names start a little ahead of the server's clock, as in the rush.
    const QDateTime now = QDateTime::currentDateTime();
    const QTime start = now.time().addSecs(5);
    if (start < now.time()) {
        std::printf("  (too close to midnight, skipped)\n");
        return r;
    }
    const QString file = DayFileName(QStringLiteral("kqxx\\"), now.date().toString(QStringLiteral("yyyy-MM-dd")));
    QString local = file;
    local.replace(u'\\', u'/');
    const QString day = DayFile(staff, now.date(), start);
    if (!server.writeText(local, day) || !StartPunchServer(server, staff)) {
        std::printf("  server did not start\n");
        return r;
    }
    QTemporaryDir work;
    WorkFolder::setPath(work.path());
    ScanTable::instance().clear();
    ResetCommandCaches();
    PunchTestEnv env;
    env.settings.setValue(QStringLiteral("KqQdSx"), QStringLiteral("1"));
    SyntheticPunchCamera camera;
    RecordingSound sound;
    auto *w = new FrmKq(&camera, &sound);
    w->Form_Load();
    w->Timer1()->stop();
    const int shown = w->Kqqd()->Rows() - 1;

    const auto punch = [&](int i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClicks(w->KqBuf()->lineEdit(), staff.at(i).card);
        QTest::keyClick(w->KqBuf()->lineEdit(), Qt::Key_Return);
        return t.nsecsElapsed() / 1e6;
    };
    std::vector<double> warm, cold;
    // A punch a second or so, as at a clock: the list's cache serves the
    // reload after each one (the clock would wait the second out).
    for (int i = 0; i < kPunches; ++i) {
        Clock::setOffsetMs(Clock::offsetMs() + 1100);
        warm.push_back(punch((i * 397) % n));
    }
    // A punch after a quiet minute: the list's cache has run out and asks
    // the server whether the day changed (it did, with the last punch).
    for (int i = 0; i < kPunches / 2; ++i) {
        Clock::setOffsetMs(Clock::offsetMs() + kListCacheOutMs);
        cold.push_back(punch((i * 211 + 7) % n));
    }
    r.punchMs = Median(warm);
    r.coldMs = Median(cold);
    if (camera.stills < int(warm.size() + cold.size()))
        std::printf("  !! %d stills for %d punches\n", camera.stills, int(warm.size() + cold.size()));
    if (w->Kqqd()->Rows() - 1 != shown + int(warm.size() + cold.size()))
        std::printf("  !! the list shows %d rows, expected %d\n", w->Kqqd()->Rows() - 1,
                    shown + int(warm.size() + cold.size()));
    w->close();
    delete w;
    Clock::setOffsetMs(0);

    // The floor: the day file's bytes decoded and its names listed once.
    std::vector<double> floors;
    const QByteArray bytes = GbkCodec::encode(day);
    for (int k = 0; k < 5; ++k) {
        QElapsedTimer t;
        t.start();
        const QString text = GbkCodec::decode(bytes);
        const QString item = TagValueOfAnyLength(text, kPunchItem);
        QSet<QString> names;
        for (int i = 1;; ++i) {
            const QString name = ClientTagName(item, i);
            if (name.isEmpty())
                break;
            names.insert(name);
        }
        floors.push_back(t.nsecsElapsed() / 1e6);
        if (names.size() != n)
            std::printf("  !! floor listed %lld names\n", qlonglong(names.size()));
    }
    r.floorMs = Median(floors);
    Wck_comm::destroyInstance();
    server.stop();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::printf("punch registration on %s, day file holding a punch per employee, a still with each punch "
                "(goal at 5000: <= 50 ms, after the list cache too; twice the staff <= 2.2x the time; the median "
                "of five rounds, the sizes in turn, and of the rounds' ratios)\n",
                qPrintable(QGuiApplication::platformName()));
    const std::vector<int> sizes = {2500, 5000};
    const auto runs = RunsInTurn(sizes, Run, kGoalRounds);
    for (size_t s = 0; s < sizes.size(); ++s) {
        const int n = sizes[s];
        const double floor = MedianOf(runs[s], &Result::floorMs);
        std::printf("  %5d employees (floor %6.2f ms):\n", n, floor);
        const auto line = [&](const char *what, double Result::*figure) {
            const double ms = MedianOf(runs[s], figure);
            const double ratio =
                s > 0 ? MedianRatio(FigureOf(runs[s], figure), FigureOf(runs[s - 1], figure)) : 0;
            std::printf("    %-26s %8.2f ms  ratio %6.1fx%s%s\n", what, ms, floor > 0 ? ms / floor : 0.0,
                        n == 5000 ? (ms <= 50 ? "  goal met" : "  GOAL MISSED") : "", HalfNote(ratio).c_str());
        };
        line("punch", &Result::punchMs);
        line("punch after the list cache", &Result::coldMs);
    }
    return 0;
}
