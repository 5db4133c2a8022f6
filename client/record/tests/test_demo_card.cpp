// The demo folder scripts/run.sh prepares: a new user picks a post and prints
// an employee card from it, on a machine without printers.
#include "../../shell/tests/ShellTestEnv.h"

#include <ClientLogin.h>
#include <ClientTagText.h>
#include <GbkCodec.h>
#include <PrintJob.h>
#include <PrintReplay.h>
#include <Prompt.h>
#include <PrtPrev.h>
#include <PrtSet.h>
#include <ServApi.h>
#include <ServApiCommands.h>
#include <DemoSite.h>
#include <WorkFolder.h>
#include <frmManRecord.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestDemoCard : public QObject
{
    Q_OBJECT

    DemoSite m_demo;
    QTemporaryDir m_work;

    // The client's default folders, as the demo's client uses them.
    TestShellEnv m_env;

private slots:
    void initTestCase()
    {
        m_env.settings[u"Flmcxx"_qs] = u"Flmcxx.qex"_qs;
        m_env.settings[u"YgJmxx"_qs] = u"YgJmxx.qex"_qs;
        m_env.op = u"系统管理员"_qs;
        WorkFolder::setPath(m_work.path());
        QVERIFY2(m_demo.start(), qPrintable(m_demo.error()));
        SetResponseTimeoutMs(5000);
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        QCOMPARE(ApiConnect(u"127.0.0.1"_qs, m_demo.port()), 0);
        QCOMPARE(ApiLogin(u"ADMIN"_qs, m_demo.password()), kLoginAccepted);
        // The region table lies in the client's folder.
        QVERIFY(QFile::exists(m_demo.path(u"client/SfzCode.dll"_qs)));
    }

    void postsAreOffered()
    {
        frmManRecord w;
        w.SetYgxx(ApiReadRecord(u"Ygxx\\Ygxx.QEX"_qs, u"办公室"_qs, u"001"_qs));
        QComboBox *posts = w.ctl<QComboBox>(u"YgZw"_qs);
        QVERIFY(posts);
        for (const QString &post : {u"经理"_qs, u"主管"_qs, u"职员"_qs, u"门卫"_qs})
            QVERIFY2(posts->findText(post) >= 0, qPrintable(post));
    }

    void cardPrintsToAPdfFile()
    {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer installed");
        frmManRecord w;
        w.setPreview([] {});
        w.SetYgxx(ApiReadRecord(u"Ygxx\\Ygxx.QEX"_qs, u"办公室"_qs, u"001"_qs));
        QComboBox *chooser = w.ctl<QComboBox>(u"DygsQd"_qs);
        w.cmdSinglePrint_Click();
        QCOMPARE(chooser->count(), 2);
        QCOMPARE(chooser->currentText(), u"员工档案卡"_qs);
        w.cmdSinglePrint_Click();
        QCOMPARE(PrintPageCount(), 1);

        const QString pdf = m_work.filePath(u"card.pdf"_qs);
        currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        currentPrinter().setOutputFileName(pdf);
        PrtSet::instance()->Command1_Click();
        QVERIFY2(QFile::exists(pdf), qPrintable(Prompt::last().text));
        // The card for a person to look at, when asked for.
        if (const QString shots = qEnvironmentVariable("TESSEL_SHOT_DIR"); !shots.isEmpty()) {
            QDir().mkpath(shots);
            QFile::remove(QDir(shots).filePath(u"demo-card.pdf"_qs));
            QFile::copy(pdf, QDir(shots).filePath(u"demo-card.pdf"_qs));
        }
        QProcess text;
        text.start(u"pdftotext"_qs, {u"-layout"_qs, pdf, u"-"_qs});
        QVERIFY(text.waitForFinished(10000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString &t : {u"员工档案卡"_qs, u"张三"_qs, u"办公室"_qs, u"经理"_qs, u"编号"_qs, u"001"_qs})
            QVERIFY2(printed.contains(t), qPrintable(t + u" missing in:\n"_qs + printed));
        PrtPrev::unload();
    }

    void noFormatIsTold()
    {
        m_env.settings[u"XtgsLj"_qs] = u"nowhere\\"_qs;
        frmManRecord w;
        Prompt::clearHistory();
        w.cmdSinglePrint_Click();
        QVERIFY(w.ctl<QComboBox>(u"DygsQd"_qs)->isHidden());
        QVERIFY(Prompt::last().text.contains(u"没有可以使用的打印格式"_qs));
    }
};

QTEST_MAIN(TestDemoCard)
#include "test_demo_card.moc"
