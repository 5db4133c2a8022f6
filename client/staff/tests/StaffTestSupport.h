#pragma once

// The staff code against the real server on loopback: a settings store with
// the program's defaults, an operator, and a record of what went to the log
// and the prompt window.
#include <ClientLogin.h>
#include <ClientTagText.h>
#include <Prompt.h>
#include <ServApi.h>
#include <ServApiCommands.h>
#include <ServerFixture.h>
#include <StaffData.h>

#include "../../shell/tests/ShellTestEnv.h"

#include <QList>
#include <QPair>

// The staff windows' settings: the program's file names and limits.
class TestStaffEnv : public TestShellEnv
{
public:
    TestStaffEnv()
    {
        settings.fill({
            {u"YgxxPath"_qs, u"Ygxx\\"_qs},       {u"Ygxx"_qs, u"Ygxx.QEX"_qs},     {u"YgJmxx"_qs, u"YgJmxx.QEX"_qs},
            {u"YgxxLs"_qs, u"YgxxLs.QEX"_qs},     {u"YgJmxxLs"_qs, u"YgJmxxLs.QEX"_qs}, {u"YgZp"_qs, u"Ygzp\\"_qs},
            {u"XtsjLj"_qs, u"tessel\\"_qs},       {u"Flmcxx"_qs, u"Flmcxx.qex"_qs}, {u"DeptMax"_qs, u"100"_qs},
            {u"EmplMax"_qs, u"1000"_qs}});
        op = u"测试员"_qs;
        rights = {u"员工信息"_qs};
    }
};

inline const QString kStaffOperators = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
    "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n<岗位码>用户管理</岗位码>\r\n  </ADMIN>\r\n"
    "</操作员定义>\r\n");

inline bool StartStaffServer(ServerFixture &server)
{
    if (!server.writeText(u"USER.QEX"_qs, kStaffOperators) || !server.start())
        return false;
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    SetResponseTimeoutMs(5000);
    return ApiConnect(u"127.0.0.1"_qs, server.port()) == 0 && ApiLogin(u"ADMIN"_qs, u"pw"_qs) == kLoginAccepted;
}

// The same employee file laid in as both the detail and the brief file
// before the server starts.
inline bool StartStaffServerWith(ServerFixture &server, const QString &employees)
{
    return server.writeText(u"Ygxx/Ygxx.QEX"_qs, employees) && server.writeText(u"Ygxx/YgJmxx.QEX"_qs, employees)
           && StartStaffServer(server);
}

// An employee record with the given top-level fields (name, value pairs).
inline QString EmployeeText(const QList<QPair<QString, QString>> &fields)
{
    QString text;
    for (const auto &f : fields)
        text = ClientSetTagValue(text, f.first, f.second);
    return text;
}

// Stores an employee in both files as adding does; 0 when both were written.
inline qint16 StoreEmployee(const QString &department, const QString &number, const QString &record)
{
    ApiCreateDatabase(DetailFile());
    ApiCreateDatabase(BriefFile());
    return ApiModifyRecord(DetailFile(), department, number, record)
        | ApiModifyRecord(BriefFile(), department, number, MakeEmployeeBrief(record));
}
