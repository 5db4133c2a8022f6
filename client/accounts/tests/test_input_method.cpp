// Chinese typed into the grids that take typing, through a real input method
// (fcitx5 pinyin) on a desktop: the operator switches it on with Ctrl+Space,
// types pinyin, sees the composition in the cell and picks the first
// candidate with the space bar. Runs in the _im desktop run; elsewhere the
// synthetic commits of the window tests stand in.
#include "AccountsTestEnv.h"
#include "FlexGrid.h"
#include "FlmcFrm.h"
#include "FrmYgZm.h"
#include "ClientLogin.h"
#include "ServApi.h"
#include "ServerFixture.h"
#include "Vouchers.h"

#include <Clock.h>
#include <DesktopKeys.h>
#include <Prompt.h>

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <memory>

class TestInputMethod : public QObject
{
    Q_OBJECT

    ServerFixture m_server;
    TestEnv m_env;

    // Pinyin typed into the grid's current cell and its first candidate
    // taken; the composition the grid drew on the way, once it showed the
    // expected one (or what it showed last).
    static QString compose(FlexGrid &g, const QString &pinyin, const QString &composition)
    {
        QString seen;
        if (!DesktopKeys({u"key"_qs, u"ctrl+space"_qs}))
            return u"(xdotool failed)"_qs;
        QTest::qWait(200);
        if (!DesktopKeys({u"type"_qs, u"--delay"_qs, u"40"_qs, pinyin}))
            return u"(xdotool failed)"_qs;
        QTest::qWaitFor([&] {
            auto *label = g.table()->viewport()->findChild<QLabel *>(u"preedit"_qs);
            if (label && label->isVisible())
                seen = label->text();
            return seen.contains(composition);
        }, 5000);
        DesktopKeys({u"key"_qs, u"space"_qs});
        QTest::qWait(200);
        // Back to the keyboard for whatever comes next.
        DesktopKeys({u"key"_qs, u"ctrl+space"_qs});
        return seen;
    }

private slots:
    void initTestCase()
    {
        if (!RealInputMethodPresent())
            QSKIP("needs the desktop run with fcitx5 (the _im test)");
        QVERIFY(LayStaffFiles(m_server));
        QVERIFY(m_server.start());
        SetResponseTimeoutMs(5000);
        QCOMPARE(ApiConnect("127.0.0.1", m_server.port()), qint16(0));
        QCOMPARE(ApiLogin("ADMIN", "pw"), qint16(kLoginAccepted));
        Clock::setSource({});
    }

    // Each grid that takes typing, at a cell that takes text: "gongzi"
    // composes in the cell and its first candidate 工资 is appended.
    void gridTakesPinyin_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("before");
        QTest::newRow("员工个人账目管理 说明") << u"FrmYgZm"_qs << QString();
        QTest::newRow("分类参数 内容") << u"FlmcFrm"_qs << u"经理"_qs;
    }

    void gridTakesPinyin()
    {
        QFETCH(QString, window);
        QFETCH(QString, before);
        std::unique_ptr<QWidget> w;
        FlexGrid *g = nullptr;
        int col = 0;
        if (window == u"FrmYgZm"_qs) {
            auto *zm = new FrmYgZm;
            w.reset(zm);
            zm->ComBm()->setCurrentIndex(zm->ComBm()->findText(u"车间"_qs));
            zm->ComBm_Click();
            g = zm->ZmxxQd();
            col = AccountCol::Sm;
        } else {
            auto *flmc = new FlmcFrm;
            w.reset(flmc);
            flmc->FlmcQd()->setCurrentText(u"岗位定义"_qs);
            flmc->FlmcQd_Click();
            g = flmc->FlxxQd();
            col = 1;
        }
        w->show();
        QVERIFY(g->Rows() > 1);
        g->setRow(1);
        g->setCol(col);
        QCOMPARE(g->TextMatrix(1, col), before);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        g->table()->setFocus();
        QTRY_VERIFY(g->table()->hasFocus());
        // The input method makes its context for the window over D-Bus, a
        // moment after the focus comes; keys before it pass as letters.
        QTest::qWait(1000);
        const QString seen = compose(*g, u"gongzi"_qs, u"gong zi"_qs);
        QVERIFY2(seen.contains(u"gong zi"_qs), qPrintable(seen));
        QTRY_COMPARE_WITH_TIMEOUT(g->TextMatrix(1, col), before + u"工资"_qs, 5000);
        // Nothing is left to be saved when the window goes.
        g->setTag(QString());
    }
};

QTEST_MAIN(TestInputMethod)
#include "test_input_method.moc"
