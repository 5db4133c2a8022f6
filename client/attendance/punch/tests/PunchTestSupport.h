#pragma once

// What the punch-clock tests share: the real server with an operator and a
// brief employee file, a settings store with the program's defaults, and the
// camera and sound a station without devices would lack.
#include "PeriodText.h"
#include "../../../shell/tests/ShellTestEnv.h"

#include <ClientConfig.h>
#include <ClientLogin.h>
#include <Clock.h>
#include <FrmKq.h>
#include <Prompt.h>
#include <ServApi.h>
#include <ServApiCommands.h>
#include <ServerFixture.h>
#include <WorkFolder.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <functional>

inline const QString kOperators = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
    "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n<岗位码>用户管理\r\n考勤登记</岗位码>\r\n  </ADMIN>\r\n"
    "</操作员定义>\r\n");

// One brief employee record.
struct TestEmployee
{
    QString bm;
    QString bh;
    QString xm;
    QString card;
    QString zw;
    QString periods; // the value of 考勤时段
    QString birthday;
};

inline QString BriefRecord(const TestEmployee &e)
{
    QString r = u"<编号>"_qs + e.bh + u"</编号>\r\n<姓名>"_qs + e.xm + u"</姓名>\r\n<所在部门>"_qs + e.bm
                + u"</所在部门>\r\n<职务>"_qs + e.zw + u"</职务>\r\n"_qs;
    if (!e.periods.isEmpty())
        r += u"<考勤时段>\r\n"_qs + e.periods + u"</考勤时段>\r\n"_qs;
    if (!e.card.isEmpty())
        r += u"<识别卡号>"_qs + e.card + u"</识别卡号>\r\n"_qs;
    if (!e.birthday.isEmpty())
        r += u"<生日>"_qs + e.birthday + u"</生日>\r\n"_qs;
    return r;
}

// The brief employee file: one item per department in order of first use.
inline QString BriefFile(const QList<TestEmployee> &employees)
{
    QStringList order;
    QHash<QString, QString> items;
    for (const TestEmployee &e : employees) {
        if (!order.contains(e.bm))
            order << e.bm;
        items[e.bm] += u"  <"_qs + e.bh + u">\r\n"_qs + BriefRecord(e) + u"  </"_qs + e.bh + u">\r\n"_qs;
    }
    QString text = u"<库说明>\r\n</库说明>\r\n"_qs;
    for (const QString &d : order)
        text += u'<' + d + u">\r\n"_qs + items.value(d) + u"</"_qs + d + u">\r\n"_qs;
    return text;
}

// Writes the operator file, starts the server and logs in.
inline bool StartPunchServer(ServerFixture &server, const QList<TestEmployee> &employees)
{
    if (!server.writeText(u"USER.QEX"_qs, kOperators))
        return false;
    if (!employees.isEmpty() && !server.writeText(u"Ygxx/YgJmxx.qex"_qs, BriefFile(employees)))
        return false;
    if (!server.start())
        return false;
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    SetResponseTimeoutMs(5000);
    return ApiConnect(u"127.0.0.1"_qs, server.port()) == 0 && ApiLogin(u"ADMIN"_qs, u"pw"_qs) == kLoginAccepted;
}

// The shell as the punch-clock tests give it: the program's default
// settings and the operator "管理员".
class PunchTestEnv : public TestShellEnv
{
public:
    PunchTestEnv()
    {
        ApplyDefaults(settings);
        op = QStringLiteral("管理员");
    }
};

// A camera that writes a small JPEG into the work folder for every still.
class FakeCamera : public PunchCamera
{
public:
    enum Mode { Works, Missing, Fails };
    Mode mode = Works;
    int stills = 0;
    int connects = 0;
    int disconnects = 0;
    QList<bool> previews;
    QString nextName; // empty: named by the clock as the module does
    std::function<void()> onStill; // runs while the still is taken

    void CamConnect(QWidget *, int, bool) override { ++connects; }
    void CamDisConnect() override { ++disconnects; }
    QString TakePic(QLabel *image) override
    {
        if (mode == Missing)
            return u"Nul"_qs;
        ++stills;
        if (onStill)
            onStill();
        if (mode == Fails)
            return QString();
        const QString name = nextName.isEmpty() ? Clock::now().toString(u"yyMMddHHmmss"_qs) + u".JPG"_qs : nextName;
        QImage img(32, 24, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        img.save(WorkFolder::fileFor(name), "JPG");
        if (image)
            image->setPixmap(QPixmap::fromImage(img));
        return name;
    }
    void setPreview(bool on) override { previews << on; }
    bool dynamic() const override { return true; }
};

class RecordingSound : public PunchSound
{
public:
    QStringList played;
    int beeps = 0;
    std::function<void()> onPlay;
    void play(const QString &file) override
    {
        played << file;
        if (onPlay)
            onPlay();
    }
    void beep() override { ++beeps; }
};
