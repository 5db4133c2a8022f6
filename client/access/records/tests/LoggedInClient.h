#pragma once

// The client connected to a started server and logged in as ADMIN (password
// "pw"), the way the command tests begin.
#include <ClientLogin.h>
#include <Prompt.h>
#include <ServApi.h>
#include <ServerFixture.h>

#include <QString>

inline const QString kAdminOperators = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
    "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n<岗位码>用户管理</岗位码>\r\n  </ADMIN>\r\n"
    "  <CLERK>\r\n<姓名>职员</姓名>\r\n<密码></密码>\r\n<岗位码></岗位码>\r\n  </CLERK>\r\n"
    "</操作员定义>\r\n");

// Writes the operator file, starts the server and logs in; false at the
// first step that fails.
inline bool StartAndLogIn(ServerFixture &server)
{
    if (!server.writeText("USER.QEX", kAdminOperators) || !server.start())
        return false;
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    SetResponseTimeoutMs(5000);
    return ApiConnect("127.0.0.1", server.port()) == 0 && ApiLogin("ADMIN", "pw") == kLoginAccepted;
}
