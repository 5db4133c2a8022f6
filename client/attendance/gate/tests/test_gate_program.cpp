// The gate windows as the program wires them: the shell's settings and
// operation log, the main window's gated entries and its progress notice.
#include "GateTestSupport.h"

#include <ClientShell.h>
#include <GateFeatures.h>
#include <GbkCodec.h>
#include <MDIFrm.h>
#include <MainWindows.h>
#include <PicCap.h>
#include <PicView.h>
#include <ShellServer.h>
#include <WaitFrm.h>
#include <Wck_comm.h>
#include <WorkFolder.h>
#include <loginfrm.h>

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestGateProgram : public QObject
{
    Q_OBJECT

    ServerFixture server;
    QTemporaryDir cfgDir;
    QTemporaryDir work;

private slots:
    void cleanupTestCase()
    {
        Wck_comm::destroyInstance();
        server.stop();
    }

    void menuEntriesOpenTheStationAndTheBrowser()
    {
        QVERIFY(server.writeText(QStringLiteral("USER.QEX"), kGateOperators));
        // The browser opens at this hour, or at the next one when the test
        // runs across it.
        const QDateTime now = QDateTime::currentDateTime();
        QStringList folders;
        for (const QDateTime &t : {now, now.addSecs(60)}) {
            QVERIFY(server.writeBytes(QStringLiteral("mgzp/") + t.toString(QStringLiteral("yy/MM/dd/HH/"))
                                          + QStringLiteral("000001.JPG"),
                                      QByteArray("x")));
            folders << QStringLiteral("mgzp\\") + t.toString(QStringLiteral("yy\\MM\\dd\\HH\\"));
        }
        QVERIFY(server.start());
        const QString cfg = cfgDir.filePath(QStringLiteral("ZuvUdo.cfg"));
        QFile f(cfg);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(GbkCodec::encode(QStringLiteral("<端口号>") + QString::number(server.port())
                                 + QStringLiteral("</端口号>\r\n")));
        f.close();
        WorkFolder::setPath(work.path());
        SetResponseTimeoutMs(5000);
        WaitFrm::instance().setHideDelayMs(50);
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });

        auto shell = std::make_unique<ClientShell>();
        auto windows = std::make_unique<MainWindows>(shell->login(), shell->para(), shell->server());
        RegisterGateWindows(windows->features());
        shell->login().setExitProgram([] {});
        shell->login().setNoPasswordPauseMs(10);
        shell->start({cfg});
        QVERIFY(QTest::qWaitFor([&] { return shell->server().connected(); }, 8000));
        loginfrm &login = shell->login();
        if (login.UserCmb()->findText(QStringLiteral("ADMIN")) < 0)
            login.UserCmb()->addItem(QStringLiteral("ADMIN"));
        login.UserCmb()->setCurrentText(QStringLiteral("ADMIN"));
        login.txtPS()->setText(QStringLiteral("pw"));
        login.Logincmd_Click();
        QVERIFY(login.isHidden());

        windows->main().RunGate(QStringLiteral("Ycgc"));
        auto *view = qobject_cast<PicView *>(windows->features().window(QStringLiteral("PicView")));
        QVERIFY(view);
        QVERIFY(view->isVisible());
        view->Timer1()->stop();
        QVERIFY2(folders.contains(view->currentFolder()), qPrintable(view->currentFolder()));
        QCOMPARE(view->PicList()->count(), 1);
        // The notice of the listing is gone once it is done.
        QVERIFY(windows->main().panel(4)->text().isEmpty());

        windows->main().RunGate(QStringLiteral("Ssjl"));
        auto *station = qobject_cast<PicCap *>(windows->features().window(QStringLiteral("PicCap")));
        QVERIFY(station);
        QVERIFY(station->isVisible());
        station->Timer1()->stop();
        // This machine may have no camera: a still then is silently not taken.
        station->CapCmd_Click();
        QVERIFY(!station->busy());
        QVERIFY(station->close());
        QVERIFY(view->close());

        // Both visits stand in the operation log on the server.
        QString logged;
        QDirIterator files(server.dir(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                logged += GbkCodec::decode(file.readAll());
        }
        QVERIFY(logged.contains(QStringLiteral("执行远程观察操作")));
        QVERIFY(logged.contains(QStringLiteral("进行门岗操作")));
    }
};

QTEST_MAIN(TestGateProgram)
#include "test_gate_program.moc"
