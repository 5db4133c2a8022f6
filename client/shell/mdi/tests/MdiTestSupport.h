#pragma once

#include "MDIFrm.h"
#include "MainWindows.h"

#include <GbkCodec.h>
#include <NetShellServer.h>
#include <ParaFrm.h>
#include <ServApi.h>
#include <ServerFixture.h>
#include <WaitFrm.h>
#include <Wck_comm.h>
#include <loginfrm.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// One operator of the test's operator file.
struct TestOperator
{
    QString name;
    QString fields; // the record's tagged fields, one a line
};

inline QString OperatorFileText(const QList<TestOperator> &operators)
{
    QString text = u"<库说明>\r\n<创建日期>2026-01-01</创建日期>\r\n</库说明>\r\n<操作员定义>\r\n"_qs;
    for (const TestOperator &op : operators)
        text += u'<' + op.name + u">\r\n"_qs + op.fields + u"</"_qs + op.name + u">\r\n"_qs;
    return text + u"</操作员定义>\r\n"_qs;
}

// The client's shell and main window against the real server on loopback,
// connected and ready for a login.
class MdiRig
{
public:
    bool start(const QList<TestOperator> &operators)
    {
        if (!m_cfgDir.isValid() || !fixture.writeText(u"USER.QEX"_qs, OperatorFileText(operators)))
            return false;
        if (!fixture.start())
            return false;
        const QString cfg = QDir(m_cfgDir.path()).filePath(u"ZuvUdo.cfg"_qs);
        QFile f(cfg);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(GbkCodec::encode(u"<端口号>"_qs + QString::number(fixture.port()) + u"</端口号>\r\n"_qs));
        f.close();
        SetResponseTimeoutMs(5000);
        WaitFrm::instance().setHideDelayMs(50);
        para = std::make_unique<ParaFrm>();
        login = std::make_unique<loginfrm>(*para, server);
        login->setNoPasswordPauseMs(10);
        login->setExitProgram([] {});
        windows = std::make_unique<MainWindows>(*login, *para, server);
        login->Form_Load({cfg});
        return QTest::qWaitFor([this] { return server.connected(); }, 8000);
    }

    void stop()
    {
        windows.reset();
        login.reset();
        para.reset();
        Wck_comm::destroyInstance();
        fixture.stop();
    }

    // A login through the login window, as the operator does it.
    bool logIn(const QString &user, const QString &password)
    {
        if (login->UserCmb()->findText(user) < 0)
            login->UserCmb()->addItem(user);
        login->UserCmb()->setCurrentText(user);
        login->txtPS()->setText(password);
        login->Logincmd_Click();
        return login->isHidden() && login->loginName() == user;
    }

    MDIFrm &main() { return windows->main(); }
    FeatureRegistry &features() { return windows->features(); }

    ServerFixture fixture;
    NetShellServer server;
    std::unique_ptr<ParaFrm> para;
    std::unique_ptr<loginfrm> login;
    std::unique_ptr<MainWindows> windows;

private:
    QTemporaryDir m_cfgDir;
};
