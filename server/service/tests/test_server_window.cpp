// The server window as the person at the server meets it: the outline it is
// cut to, the drawn buttons, dragging, the tray menu and the tip, the close
// question, the about box at start-up and the user button.
#include "AboutAnimation.h"
#include "AboutBox.h"
#include "GbkCodec.h"
#include "GridGolden.h"
#include "LoginDigest.h"
#include "OperatorLogin.h"
#include "Prompt.h"
#include "ServerFixture.h"
#include "ServerMain.h"
#include "Userfrm.h"
#include "WindowChrome.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(GbkCodec::encode(text));
}

void sendMouse(QWidget *to, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(to->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &e);
}

} // namespace

class TestServerWindow : public QObject
{
    Q_OBJECT

    // The window reads and writes its files in the working folder.
    QTemporaryDir workFolder;

private slots:
    void initTestCase() { QVERIFY(QDir::setCurrent(workFolder.path())); }
    void init()
    {
        QFile::remove(QStringLiteral("Tessel.CFG"));
        QFile::remove(QStringLiteral("USER.QEX"));
        Prompt::clearHistory();
    }

    void outlinePoints()
    {
        const QPolygon p = ServerWindowOutline(QRect(5, 7, 800, 600));
        const QPolygon expected({{18, 7}, {15, 10}, {15, 27}, {8, 27}, {5, 30}, {5, 607}, {795, 607}, {795, 587},
                                 {805, 587}, {805, 10}, {802, 7}, {18, 7}});
        QCOMPARE(p, expected);
    }

    void windowIsCutToItsTabControl()
    {
        Server_main w;
        QVERIFY(w.isVisible());
        QVERIFY(w.windowFlags().testFlag(Qt::FramelessWindowHint));
        const QRect tab = w.SSTab1()->geometry();
        QCOMPARE(tab, w.rect());
        const QRegion mask = w.mask();
        QVERIFY(mask.contains(tab.center()));
        QVERIFY(mask.contains(QPoint(tab.left() + 1, tab.top() + 40)));
        QVERIFY(mask.contains(QPoint(tab.left() + 20, tab.top() + 1)));
        QVERIFY(!mask.contains(QPoint(tab.left() + 2, tab.top() + 2)));          // top-left notch
        QVERIFY(!mask.contains(QPoint(tab.right() - 2, tab.bottom() - 2)));      // bottom-right notch
        QVERIFY(!mask.contains(QPoint(tab.right(), tab.top())));                 // bevel
        QVERIFY(mask.contains(QPoint(tab.right() - 12, tab.bottom() - 2)));

        w.resize(900, 700); // the outline follows the tab control
        QTRY_VERIFY(!w.mask().contains(QPoint(897, 697)));
        QVERIFY(w.mask().contains(QPoint(850, 650)));

        // 22 tabs, all in one row and clear of the notch.
        QCOMPARE(w.SSTab1()->count(), 22);
        QCOMPARE(w.SSTab1()->tabText(0), QStringLiteral("00"));
        QCOMPARE(w.SSTab1()->tabText(19), QStringLiteral("19"));
        QCOMPARE(w.SSTab1()->tabText(Server_main::kStatusTab), QStringLiteral("通道状态"));
        QCOMPARE(w.SSTab1()->tabText(Server_main::kPanelTab), QStringLiteral("控制面板"));
        QTabBar *bar = w.SSTab1()->tabBar();
        const QRect first = bar->tabRect(0).translated(bar->mapTo(&w, QPoint(0, 0)));
        const QRect last = bar->tabRect(21).translated(bar->mapTo(&w, QPoint(0, 0)));
        QVERIFY(first.left() > 10);
        QVERIFY(last.right() < w.width());
    }

    void tipLeavesTheProductIdentifierOut()
    {
        writeFile(QStringLiteral("Tessel.CFG"), QStringLiteral("<端口>6912</端口>\r\n<特许标识>SECRETWORD</特许标识>\r\n"));
        Server_main w;
        QCOMPARE(w.tray().tip(), QStringLiteral("Tessel数据库服务器(6912)"));
        QCOMPARE(w.SSTab1()->toolTip(), w.tray().tip());
        QCOMPARE(GetProdID(), QStringLiteral("SECRETWORD"));
    }

    void trayMenuHoldsItsItems()
    {
        Server_main w;
        QStringList captions;
        for (QAction *a : w.mnuTray()->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions, QStringList({QStringLiteral("通道状态"), QStringLiteral("控制面板"), QStringLiteral("-"),
                                        QStringLiteral("停止服务"), QStringLiteral("开始服务"), QStringLiteral("-"),
                                        QStringLiteral("结束运行")}));
    }

    void trayMenuShowsTheTab_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("tab");
        QTest::newRow("通道状态") << QStringLiteral("mnuTrayStat") << int(Server_main::kStatusTab);
        QTest::newRow("控制面板") << QStringLiteral("mnuTrayMain") << int(Server_main::kPanelTab);
    }

    void trayMenuShowsTheTab()
    {
        QFETCH(QString, item);
        QFETCH(int, tab);
        Server_main w;
        w.SSTab1()->setCurrentIndex(tab == Server_main::kStatusTab ? Server_main::kPanelTab : Server_main::kStatusTab);
        w.showMinimized();
        w.hide();
        QVERIFY(!w.isVisible());

        auto *action = w.mnuTray()->findChild<QAction *>(item);
        QVERIFY(action);
        action->trigger();
        QVERIFY(w.isVisible());
        QVERIFY(!w.isMinimized());
        QCOMPARE(w.SSTab1()->currentIndex(), tab);
        for (int ch = 0; ch < ChannelHub::kChannels; ++ch)
            QCOMPARE(w.portstat(ch)->isVisible(), tab == Server_main::kStatusTab);
        QCOMPARE(w.wckstat()->isVisible(), tab == Server_main::kPanelTab);
    }

    void trayMenuStopsAndStartsTheService()
    {
        writeFile(QStringLiteral("Tessel.CFG"), QStringLiteral("<端口>%1</端口>\r\n").arg(ServerFixture::freePort()));
        Server_main w;
        w.mnuTray()->findChild<QAction *>(QStringLiteral("mnuTrayStart"))->trigger();
        QVERIFY(w.hub().listening());
        w.mnuTray()->findChild<QAction *>(QStringLiteral("mnuTrayStop"))->trigger();
        QVERIFY(!w.hub().listening());
    }

    void trayClickHidesAndBringsBack()
    {
        Server_main w;
        QVERIFY(w.isVisible());
        w.tray().TrayWndProc(QSystemTrayIcon::Trigger);
        QVERIFY(!w.isVisible());
        w.tray().TrayWndProc(QSystemTrayIcon::DoubleClick); // not a left click: nothing
        QVERIFY(!w.isVisible());
        w.tray().TrayWndProc(QSystemTrayIcon::Trigger);
        QVERIFY(w.isVisible());
        QVERIFY(!w.isMinimized());
    }

    void minimiseKeepsTheWindowReachable()
    {
        // Offscreen there is no notification area: no icon, and the window
        // only goes minimised instead of vanishing.
        Server_main w;
        QVERIFY(!w.tray().present());
        QTest::mouseClick(w.Immin(), Qt::LeftButton);
        QVERIFY(w.isMinimized());
        QVERIFY(w.isVisible());
        w.tray().TrayWndProc(QSystemTrayIcon::Trigger);
        QVERIFY(!w.isMinimized());
    }

    void closingAsksFirst_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close button") << QStringLiteral("button");
        QTest::newRow("tray 结束运行") << QStringLiteral("tray");
    }

    void closingAsksFirst()
    {
        QFETCH(QString, how);
        const quint16 port = ServerFixture::freePort();
        writeFile(QStringLiteral("Tessel.CFG"), QStringLiteral("<端口>%1</端口>\r\n").arg(port));
        Server_main w;
        QSignalSpy gone(&w, &Server_main::unloaded);
        w.StartServ_Click();
        QVERIFY(w.hub().listening());
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(w.hub().State(0), int(ChannelHub::StateConnected));
        auto close = [&] {
            if (how == QLatin1String("button"))
                QTest::mouseClick(w.Imclose(), Qt::LeftButton);
            else
                w.mnuTray()->findChild<QAction *>(QStringLiteral("mnuTrayExit"))->trigger();
        };

        Prompt::clearHistory();
        Prompt::scriptAnswers({Prompt::No});
        close();
        QCOMPARE(Prompt::history().size(), 1);
        QCOMPARE(Prompt::last().text, QStringLiteral("真的要结束服务!"));
        QCOMPARE(Prompt::last().title, QStringLiteral("请确认"));
        QCOMPARE(Prompt::last().buttons, Prompt::Buttons(Prompt::Yes | Prompt::No));
        QVERIFY(w.isVisible());
        QVERIFY(w.hub().listening());
        QCOMPARE(w.hub().State(0), int(ChannelHub::StateConnected));
        QCOMPARE(gone.count(), 0);

        Prompt::scriptAnswers({Prompt::Yes});
        close();
        QVERIFY(!w.isVisible());
        QVERIFY(!w.hub().listening());
        QCOMPARE(w.hub().State(0), int(ChannelHub::StateClosed));
        QVERIFY(!w.aboutfrm()->isVisible());
        QCOMPARE(gone.count(), 1);
    }

    void programCloseAsksNothing()
    {
        // A termination signal closes the window through the program.
        Server_main w;
        QSignalSpy gone(&w, &Server_main::unloaded);
        Prompt::clearHistory();
        QVERIFY(w.close());
        QVERIFY(Prompt::history().isEmpty());
        QCOMPARE(gone.count(), 1);
    }

    void drawnButtonLooks()
    {
        Server_main w;
        w.SSTab1()->setCurrentIndex(Server_main::kPanelTab);
        DrawnButton *b = w.Imclose();
        QCOMPARE(b->toolTip(), QStringLiteral("关闭"));
        QCOMPARE(w.Immin()->toolTip(), QStringLiteral("最小化"));
        QSignalSpy clicks(b, &DrawnButton::clicked);
        QCOMPARE(b->look(), DrawnButton::Look::Rest);

        QTest::mouseMove(b, b->rect().center());
        QTRY_COMPARE(b->look(), DrawnButton::Look::MouseOver);
        QCOMPARE(b->Tag(), QStringLiteral("1"));
        // Onto the tab control: the mouse-over picture goes.
        QTest::mouseMove(w.SSTab1()->tabBar(), QPoint(5, 5));
        QTRY_COMPARE(b->look(), DrawnButton::Look::Rest);
        QVERIFY(b->Tag().isEmpty());

        QTest::mousePress(b, Qt::RightButton, {}, b->rect().center());
        QCOMPARE(b->look(), DrawnButton::Look::Pressed);
        QTest::mouseRelease(b, Qt::RightButton, {}, b->rect().center());
        QCOMPARE(b->look(), DrawnButton::Look::Rest);
        QVERIFY(b->Tag().isEmpty());
        QCOMPARE(clicks.count(), 0);

        // The pictures differ: at rest, under the mouse and pressed.
        const QSize size = b->size();
        const QImage rest = DrawnButton::picture(DrawnButton::Glyph::Close, DrawnButton::Look::Rest, size).toImage();
        const QImage over = DrawnButton::picture(DrawnButton::Glyph::Close, DrawnButton::Look::MouseOver, size).toImage();
        const QImage down = DrawnButton::picture(DrawnButton::Glyph::Close, DrawnButton::Look::Pressed, size).toImage();
        QVERIFY(rest != over && over != down && rest != down);
    }

    void dragMovesTheWindowWithTheLeftButtonOnly_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left") << int(Qt::LeftButton) << true;
        QTest::newRow("right") << int(Qt::RightButton) << false;
    }

    void dragMovesTheWindowWithTheLeftButtonOnly()
    {
        QFETCH(int, button);
        QFETCH(bool, moves);
        const auto b = Qt::MouseButton(button);
        Server_main w;
        w.move(100, 100);
        QTRY_COMPARE(w.pos(), QPoint(100, 100));
        QWidget *bar = w.SSTab1()->tabBar();
        const QPoint start = bar->mapToGlobal(bar->rect().center());
        sendMouse(bar, QEvent::MouseButtonPress, start, b, b);
        sendMouse(bar, QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, b);
        sendMouse(bar, QEvent::MouseMove, start + QPoint(60, 40), Qt::NoButton, b);
        sendMouse(bar, QEvent::MouseButtonRelease, start + QPoint(60, 40), b, Qt::NoButton);
        QCOMPARE(w.pos(), moves ? QPoint(160, 140) : QPoint(100, 100));

        // A press on the page itself drags too; a click without moving does not.
        if (moves) {
            QWidget *page = w.SSTab1()->currentWidget();
            const QPoint at = page->mapToGlobal(QPoint(page->width() / 2, page->height() - 5));
            sendMouse(page, QEvent::MouseButtonPress, at, b, b);
            sendMouse(page, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
            QCOMPARE(w.pos(), QPoint(160, 140));
        }
    }

    void aboutBoxAtStartUp()
    {
        Server_main w;
        AboutBox *about = w.aboutfrm();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QVERIFY(!about->isModal());
        QVERIFY(about->isWindow());
        QCOMPARE(about->windowTitle(), QStringLiteral("关于Orvel"));
        QVERIFY(about->Label2()->text().startsWith(QStringLiteral("电子邮件：")));
        QVERIFY(about->Label3()->text().startsWith(QStringLiteral("公司网站：")));
        QVERIFY(about->Label2()->text().contains(QStringLiteral("example.com")));
        QVERIFY(about->Label3()->text().contains(QStringLiteral("example.com")));
        QVERIFY(!about->Label1()->text().isEmpty()); // the maker
        QVERIFY(!about->Label4()->isVisible());
        QVERIFY(!about->Label5()->isVisible());
        QVERIFY(about->swf()->playing());
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        // The links go to the desktop as addresses, never through a shell.
        QList<QUrl> opened;
        about->setLinkOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        QTest::mouseClick(about->Label3(), Qt::LeftButton);
        QVERIFY(about->isVisible());
        QTest::mouseClick(about->Label2(), Qt::LeftButton);
        QVERIFY(!about->isVisible());
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0], QUrl(about->Label3()->text().mid(5)));
        QCOMPARE(opened[1].scheme(), QStringLiteral("mailto"));
        QCOMPARE(opened[1].path(), about->Label2()->text().mid(5));
        QVERIFY(w.isVisible()); // the server window stays
    }

    // However many requests come, the window is drawn a few times a second:
    // a channel's traces while it is shown, and the counters.
    void requestsDoNotRepaintTheWindowEach()
    {
        writeFile(QStringLiteral("USER.QEX"), QStringLiteral("<操作员定义>\r\n<A>\r\n<密码>p</密码>\r\n</A>\r\n</操作员定义>\r\n"));
        Server_main w;
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        w.hub().settings().localport = QString::number(probe.serverPort());
        probe.close();
        QVERIFY(w.hub().StartServ());
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, w.hub().listeningPort());
        QTRY_COMPARE(w.hub().State(0), int(ChannelHub::StateConnected));

        const auto paintsOver = [&](QWidget *watched, int requests, qint64 *elapsedMs) {
            PaintCounter counter;
            watched->installEventFilter(&counter);
            QElapsedTimer t;
            t.start();
            GbkCodec::Decoder decoder;
            for (int i = 0; i < requests; ++i) {
                const QString id = QStringLiteral("CmdID:%1").arg(i % 250, 3, 10, QLatin1Char('0'));
                peer.write(GbkCodec::encodeWire(QStringLiteral("<命令>用户清单</命令><命令流水号>") + id + QStringLiteral("</命令流水号>")));
                QString got;
                QDeadlineTimer deadline(5000);
                while (!got.contains(QStringLiteral("</") + id + u'>') && !deadline.hasExpired()) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                    got += decoder.decode(peer.readAll());
                }
            }
            QTest::qWait(2 * Server_main::kViewRefreshMs);
            *elapsedMs = t.elapsed();
            watched->removeEventFilter(&counter);
            return counter.paints;
        };
        // At most one drawing per refresh, and a few more for the scrolling
        // that follows one.
        const auto bound = [](qint64 ms) { return 4 + 2 * int(ms / Server_main::kViewRefreshMs); };

        w.hub().SetLogCheck(0, true);
        w.SSTab1()->setCurrentIndex(0);
        QPlainTextEdit *trace = w.SSTab1()->widget(0)->findChildren<QPlainTextEdit *>().last();
        qint64 ms = 0;
        const int tracePaints = paintsOver(trace->viewport(), 300, &ms);
        QVERIFY2(tracePaints >= 1 && tracePaints <= bound(ms), qPrintable(QStringLiteral("%1 paints in %2 ms").arg(tracePaints).arg(ms)));
        QVERIFY(trace->toPlainText().endsWith(QStringLiteral("</命令流水号>")));

        w.hub().SetLogCheck(0, false);
        w.SSTab1()->setCurrentIndex(Server_main::kPanelTab);
        auto *reads = w.findChild<QLineEdit *>(QStringLiteral("ReadBuffCnt"));
        QVERIFY(reads);
        const int counterPaints = paintsOver(reads, 300, &ms);
        QVERIFY2(counterPaints >= 1 && counterPaints <= bound(ms),
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(counterPaints).arg(ms)));
        QVERIFY(reads->text().toInt() >= 300);
    }

    void userButtonOpensTheOperatorEditor()
    {
        writeFile(QStringLiteral("Tessel.CFG"), QStringLiteral("<用户库>ops.qex</用户库>\r\n"));
        writeFile(QStringLiteral("ops.qex"),
                  QStringLiteral("<操作员定义>\r\n  <ABC>\r\n    <姓名>张三</姓名>\r\n  </ABC>\r\n</操作员定义>\r\n"));
        Server_main w;
        QVERIFY(!w.userfrm());
        QTest::mouseClick(w.userButton(), Qt::LeftButton);
        QPointer<Userfrm> editor = w.userfrm();
        QVERIFY(editor);
        QCOMPARE(editor->fileName(), QStringLiteral("ops.qex"));
        QCOMPARE(editor->windowTitle(), QStringLiteral("用户管理"));
        QCOMPARE(editor->parentWidget(), &w);
        QVERIFY(editor->isVisible());
        QVERIFY(!editor->isModal());
        QVERIFY(QFile::exists(QStringLiteral("ops.qex")));
        QVERIFY(!QFile::exists(QStringLiteral("USER.QEX")));

        editor->hide();
        QTest::mouseClick(w.userButton(), Qt::LeftButton);
        QCOMPARE(w.userfrm(), editor.data());
        QVERIFY(editor->isVisible());
        QCOMPARE(w.findChildren<Userfrm *>().size(), 1);

        // Once closed, the button opens a new one on the file named now.
        editor->close();
        QTRY_VERIFY(!editor);
        w.hub().settings().User_Define_file = QStringLiteral("ops2.qex");
        writeFile(QStringLiteral("ops2.qex"), QStringLiteral("<操作员定义>\r\n</操作员定义>\r\n"));
        QTest::mouseClick(w.userButton(), Qt::LeftButton);
        QVERIFY(w.userfrm());
        QCOMPARE(w.userfrm()->fileName(), QStringLiteral("ops2.qex"));
    }
};

QTEST_MAIN(TestServerWindow)
#include "test_server_window.moc"
