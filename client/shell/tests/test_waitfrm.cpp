#include "WaitFrm.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

class TestWaitFrm : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        WaitFrm &w = WaitFrm::instance();
        w.setHideDelayMs(5000);
        w.historyBox()->clear();
        w.hide();
    }

    void noticeShowsTitleMessageAndHistory_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("entry");
        QTest::newRow("notice") << u"注意"_qs << u"用户没有密码"_qs << u"注意:"_qs << u"注意:用户没有密码"_qs;
        QTest::newRow("empty title") << QString() << u"消息"_qs << u":"_qs << u":消息"_qs;
        QTest::newRow("empty message") << u"提示"_qs << QString() << u"提示:"_qs << u"提示:"_qs;
    }

    void noticeShowsTitleMessageAndHistory()
    {
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, label);
        QFETCH(QString, entry);
        WaitFrm &w = WaitFrm::instance();
        w.DispMsg(message, 0, title);
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowTitle(), u"系统提示"_qs);
        QCOMPARE(w.promptText(), label);
        QCOMPARE(w.messageText(), message);
        QCOMPARE(w.history(), QStringList{entry});
        QVERIFY(w.countingDown());
        // A picture for a person to look at, when asked for.
        const QString shots = qEnvironmentVariable("TESSEL_SHOT_DIR");
        if (!shots.isEmpty() && QTest::currentDataTag() == QByteArrayView("notice")) {
            QTest::qWait(100);
            w.grab().save(shots + u"/prompt.png"_qs);
        }
    }

    void activationStartsAFreshCountdown()
    {
        WaitFrm &w = WaitFrm::instance();
        w.setHideDelayMs(200);
        w.DispMsg(u"再看"_qs, 0, u"提示"_qs);
        w.waitButton()->click();
        QVERIFY(!w.countingDown());
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other, 2000));
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 2000);
        // Shown and clicked into again: five seconds from that moment.
        w.DispMsg(u"又一条"_qs, 0, u"提示"_qs);
        w.waitButton()->click();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w, 2000));
        QVERIFY(w.countingDown());
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 3000);
    }

    void hidesAfterDelayAndKeepsHistory()
    {
        WaitFrm &w = WaitFrm::instance();
        w.setHideDelayMs(100);
        w.DispMsg(u"第一条"_qs, 0, u"提示"_qs);
        w.DispMsg(u"第二条"_qs, 1, u"注意"_qs);
        QCOMPARE(w.messageText(), u"第二条"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 3000);
        QVERIFY(!w.countingDown());
        w.DispMsg(u"第三条"_qs, 0, u"提示"_qs);
        QVERIFY(w.isVisible());
        QCOMPARE(w.history(), (QStringList{u"提示:第一条"_qs, u"注意:第二条"_qs, u"提示:第三条"_qs}));
    }

    void historyHoldsAtMost1001()
    {
        WaitFrm &w = WaitFrm::instance();
        for (int k = 0; k < kPromptHistoryLimit; ++k)
            w.historyBox()->addItem(QString::number(k));
        w.DispMsg(u"a"_qs, 0, u"t"_qs);
        QCOMPARE(w.history().size(), kPromptHistoryLimit + 1);
        QCOMPARE(w.history().first(), u"0"_qs);
        w.DispMsg(u"b"_qs, 0, u"t"_qs);
        QCOMPARE(w.history().size(), kPromptHistoryLimit + 1);
        QCOMPARE(w.history().first(), u"1"_qs);
        QCOMPARE(w.history().last(), u"t:b"_qs);
    }

    // A notice raised as a menu or a dialog closes: the focus goes back to the
    // main window right after the notice arrived. That move is not the
    // operator's; the notice stays for its time, and the operator's next key
    // or click in another window ends it.
    void focusMovesOfItsArrivalDoNotEndTheNotice_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("key") << true;
        QTest::newRow("click") << false;
    }
    void focusMovesOfItsArrivalDoNotEndTheNotice()
    {
        QFETCH(bool, byKey);
        WaitFrm &w = WaitFrm::instance();
        w.setHideDelayMs(300);
        QWidget main;
        main.resize(200, 100);
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main, 2000));
        w.DispMsg(u"没有权限修改自身密码！"_qs, 0, u"权限"_qs);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w, 2000));
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main, 2000));
        QTest::qWait(50);
        QVERIFY(w.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 3000); // its own time ends it

        w.setHideDelayMs(5000);
        w.DispMsg(u"导出成功"_qs, 0, u"文件保存"_qs);
        main.activateWindow();
        QTest::qWait(50);
        QVERIFY(w.isVisible());
        if (byKey)
            QTest::keyClick(&main, Qt::Key_A);
        else
            QTest::mouseClick(&main, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 2000);
        QVERIFY(w.countingDown() == false);
    }

    void waitButtonHoldsUntilAnotherWindowIsActive()
    {
        WaitFrm &w = WaitFrm::instance();
        w.setHideDelayMs(100);
        w.DispMsg(u"保持"_qs, 0, u"提示"_qs);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w, 2000));
        w.waitButton()->click();
        QVERIFY(!w.countingDown());
        QTest::qWait(300);
        QVERIFY(w.isVisible());

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other, 2000));
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 2000);
    }
};

QTEST_MAIN(TestWaitFrm)
#include "test_waitfrm.moc"
