#pragma once

// The real server in a temporary folder with an operator file of two
// operators, and the client connected and logged in as ADMIN.
#include <ClientLogin.h>
#include <CmnGrd.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <ServApi.h>
#include <ServApiCommands.h>
#include <ServerFixture.h>
#include <Wck_comm.h>

#include <QString>
#include <QStringList>

inline const QString kTestOperators = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
    "<ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n<岗位码>用户管理\r\n操作记录\r\n</岗位码>\r\n</ADMIN>\r\n"
    "<CLERK>\r\n<姓名>职员</姓名>\r\n<部门>财务部</部门>\r\n<密码>secret</密码>\r\n"
    "<岗位码>考勤登记\r\n统计查询</岗位码>\r\n<限制时段>23:00</限制时段>\r\n</CLERK>\r\n"
    "</操作员定义>\r\n");

inline bool StartAdminServer(ServerFixture &server, const QString &operators = kTestOperators)
{
    if (!server.writeText(QStringLiteral("USER.QEX"), operators) || !server.start())
        return false;
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    SetResponseTimeoutMs(5000);
    return ApiConnect(QStringLiteral("127.0.0.1"), server.port()) == 0
        && ApiLogin(QStringLiteral("ADMIN"), QStringLiteral("pw")) == kLoginAccepted;
}

inline void StopAdminServer(ServerFixture &server)
{
    Wck_comm::destroyInstance();
    server.stop();
}

// Plays the operator of the result window when it is shown modal: takes
// down its data grid, one "|"-joined line a row, and closes it.
inline void CaptureResultWindow(QStringList &rows, bool *shown = nullptr)
{
    CmnGrd::instance().modalDisplay().setDriver([&rows, shown](QWidget &) {
        if (shown)
            *shown = true;
        const FlexGrid &g = *CmnGrd::instance().Grd();
        for (int r = 0; r < g.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g.Cols(); ++c)
                cells << g.TextMatrix(r, c);
            rows << cells.join(u'|');
        }
        CmnGrd::instance().hide();
    });
}
