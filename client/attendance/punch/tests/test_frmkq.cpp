// The punch-clock window against the real server: inputs, the queue, the
// registration with its record, photo and sounds, today's list.
#include "PunchTestSupport.h"

#include <ClientTagText.h>
#include <CommonSub.h>
#include <FileTransfer.h>
#include <FeatureRegistry.h>
#include <FlexGrid.h>
#include <PunchClockFeature.h>
#include <PunchRules.h>
#include <PunchStore.h>
#include <StaffData.h>
#include <Wck_comm.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

const QString kDayMask = u"1111111"_qs;

QList<TestEmployee> Staff()
{
    const QString today = QDate::currentDate().toString(u"MM-dd"_qs);
    return {
        {u"办公室"_qs, u"015"_qs, u"李四"_qs, u"015"_qs, u"职员"_qs, {}, {}},
        {u"办公室"_qs, u"016"_qs, u"周七"_qs, u"66001"_qs, u"秘书"_qs, {}, u"1990-"_qs + today},
        {u"车间"_qs, u"020"_qs, u"王五"_qs, {}, u"工人"_qs, {}, u"1990-01-0"_qs},
        {u"车间"_qs, u"030"_qs, u"钱八"_qs, {}, u"班长"_qs,
         PeriodEntry(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"18:00:00"_qs), {}},
    };
}

QString Cell(FlexGrid *g, int row, const QString &header)
{
    return g->TextMatrix(row, FindColumn(*g, header));
}

} // namespace

class TestFrmKq : public QObject
{
    Q_OBJECT

    ServerFixture server;
    QTemporaryDir work;
    PunchTestEnv env;
    TestSettings &settings = env.settings;
    FakeCamera camera;
    RecordingSound sound;
    QStringList &logged = env.log;
    QPointer<FrmKq> w;

    FrmKq *open()
    {
        w = new FrmKq(&camera, &sound);
        w->Form_Load();
        w->Timer1()->stop();
        return w;
    }

    void type(const QString &code)
    {
        QTest::keyClicks(w->KqBuf()->lineEdit(), code);
        QTest::keyClick(w->KqBuf()->lineEdit(), Qt::Key_Return);
    }

    QString stored(int row, const QString &field)
    {
        const QString file = DayFileName(settings.value(u"KqxxPath"_qs), Cell(w->Kqqd(), row, u"日期"_qs));
        return ClientGetTagValue(ApiReadRecord(file, kPunchItem, Cell(w->Kqqd(), row, u"记录号"_qs)), field);
    }

    void tick()
    {
        w->Timer1_Timer();
        w->Timer1()->stop();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(StartPunchServer(server, Staff()));
        WorkFolder::setPath(work.path());
        ScanTable::instance().clear();
    }

    void init()
    {
        Prompt::clearHistory();
        sound.played.clear();
        sound.beeps = 0;
        camera = FakeCamera();
        camera.mode = FakeCamera::Missing;
        logged.clear();
        Clock::setSource({});
        Clock::setOffsetMs(0);
        settings.setValue(u"KqQdSx"_qs, u"1"_qs);
    }

    void cleanup()
    {
        if (w) {
            w->close();
            delete w;
        }
        Clock::setSource({});
    }

    void cleanupTestCase()
    {
        Wck_comm::destroyInstance();
        server.stop();
    }

    void opening()
    {
        open();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), u"员工考勤登记"_qs);
        QCOMPARE(w->DBjmxx, u"Ygxx\\YgJmxx.qex"_qs);
        QCOMPARE(w->ComBm()->count(), 2);
        QCOMPARE(w->ComBm()->itemText(0), u"办公室"_qs);
        QCOMPARE(w->Kqqd()->Cols(), 17);
        QCOMPARE(w->Kqqd()->TextMatrix(0, 16), u"记录号"_qs);
        QCOMPARE(w->Kqgn()->itemText(w->Kqgn()->count() - 1), QString());
        QCOMPARE(w->Kqzt()->currentText(), QString());
        QVERIFY(!w->Kqzt()->isEnabled());
        QVERIFY(ScanTable::instance().built());
        QCOMPARE(camera.connects, 1);
        QCOMPARE(logged, QStringList{u"启动员工考勤登记|"_qs});
        QVERIFY(!w->busy());
        QVERIFY(FrmKq::isOpen());
        QCOMPARE(FrmKq::current(), w.data());

        w->close();
        QTRY_VERIFY(!w);
        QVERIFY(!FrmKq::isOpen());
        QCOMPARE(camera.disconnects, 1);
    }

    void keyboardPunchIsStored()
    {
        open();
        const int before = w->Kqqd()->Rows();
        type(u"15"_qs);
        FlexGrid *g = w->Kqqd();
        QCOMPARE(g->Rows(), before + 1);
        const int r = g->Rows() - 1;
        QCOMPARE(Cell(g, r, u"编号"_qs), u"015"_qs);
        QCOMPARE(Cell(g, r, u"记录号"_qs).size(), 12);
        QCOMPARE(Cell(g, r, u"记录号"_qs),
                 PunchKey(Cell(g, r, u"日期"_qs), Cell(g, r, u"实到时间"_qs), 0).left(6)
                     + Cell(g, r, u"记录号"_qs).mid(6));

        const QString file = DayFileName(u"kqxx\\"_qs, Cell(g, r, u"日期"_qs));
        const QString rec = ApiReadRecord(file, kPunchItem, Cell(g, r, u"记录号"_qs));
        QStringList fields;
        for (int i = 1; !ClientTagName(rec, i).isEmpty(); ++i)
            fields << ClientTagName(rec, i);
        QCOMPARE(fields, (QStringList{u"编号"_qs, u"姓名"_qs, u"所在部门"_qs, u"实到时间"_qs, u"状态"_qs, u"考勤方式"_qs,
                                      u"考勤功能"_qs, u"模式"_qs, u"日期"_qs, u"操作员"_qs, u"职务"_qs, u"地点"_qs}));
        QCOMPARE(ClientGetTagValue(rec, u"姓名"_qs), u"李四"_qs);
        QCOMPARE(ClientGetTagValue(rec, u"所在部门"_qs), u"办公室"_qs);
        QCOMPARE(ClientGetTagValue(rec, u"状态"_qs), u"正常"_qs);
        QCOMPARE(ClientGetTagValue(rec, u"考勤方式"_qs), u"加班"_qs);
        QCOMPARE(ClientGetTagValue(rec, u"考勤功能"_qs), u"未知"_qs);
        QCOMPARE(ClientGetTagValue(rec, u"模式"_qs), u"磁卡刷卡"_qs);
        QCOMPARE(ClientGetTagValue(rec, u"操作员"_qs), u"管理员"_qs);
        QCOMPARE(ClientGetTagValue(rec, u"地点"_qs), u"控制台"_qs);
        QCOMPARE(ClientGetTagValue(rec, u"实到时间"_qs), w->field(u"Dqsj"_qs)->text());

        QCOMPARE(sound.played, QStringList{u"Wave\\成功.wav"_qs});
        QCOMPARE(w->Kqqd()->Tag(), u"更新"_qs);
        // The guard reads the punch time in the list: its column shows it whole.
        const int timeCol = FindColumn(*g, u"实到时间"_qs);
        QVERIFY(g->ColWidth(timeCol) > g->TextWidth(Cell(g, r, u"实到时间"_qs)));
        QCOMPARE(w->ComBh()->currentText(), QString());
        QCOMPARE(w->field(u"TexXm"_qs)->text(), QString());
        QCOMPARE(w->KqBuf()->currentText(), QString());
        QVERIFY(Prompt::history().isEmpty());

        // A refresh right after adds nothing for that punch; a note typed
        // once goes into the following punches.
        w->FreshCmd()->click();
        QCOMPARE(g->Rows(), before + 1);
        w->field(u"Kqsm"_qs)->setText(u"补打<卡>"_qs);
        type(u"15"_qs);
        QCOMPARE(stored(g->Rows() - 1, u"考勤说明"_qs), u"补打＜卡＞"_qs);
        QCOMPARE(stored(g->Rows() - 1, u"编号"_qs), u"015"_qs);
    }

    void typingSpeed_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("mode");
        QTest::newRow("10 digits in 0.5 s") << "9000000001" << 500 << "磁卡刷卡";
        QTest::newRow("10 digits in 0.6 s") << "9000000001" << 600 << "键盘操作";
        QTest::newRow("one digit") << "9" << 5000 << "磁卡刷卡";
    }

    void typingSpeed()
    {
        QFETCH(QString, code);
        QFETCH(int, ms);
        open();
        const int rows = w->Kqqd()->Rows();
        qint64 at = 0;
        const QDateTime base(QDate::currentDate(), QTime(10, 0, 0));
        Clock::setSource([&] { return base.addMSecs(at); });
        for (int i = 0; i < code.size(); ++i) {
            if (i == code.size() - 1)
                at = ms;
            QTest::keyClick(w->KqBuf()->lineEdit(), code.at(i).toLatin1());
        }
        QTest::keyClick(w->KqBuf()->lineEdit(), Qt::Key_Return);
        QTEST(w->field(u"Kqms"_qs)->text(), "mode");
        // A code of nobody: the failure sound, nothing stored, no message.
        QCOMPARE(sound.played, QStringList{u"Wave\\失败.wav"_qs});
        QCOMPARE(w->Kqqd()->Rows(), rows);
        QVERIFY(Prompt::history().isEmpty());
        QCOMPARE(w->field(u"DevPos"_qs)->text(), u"控制台"_qs);
    }

    void keyFilter()
    {
        open();
        QTest::keyClicks(w->KqBuf()->lineEdit(), u"1a2-3"_qs);
        QCOMPARE(w->KqBuf()->currentText(), u"123"_qs);
        QTest::keyClick(w->KqBuf()->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(w->KqBuf()->currentText(), u"12"_qs);
        QTest::keyClick(w->KqBuf()->lineEdit(), Qt::Key_Escape);
        QCOMPARE(w->KqBuf()->currentText(), QString());

        // A waiting entry never becomes the typed code.
        w->KqBuf()->appendEntry(u"777,东门,门锁1"_qs);
        QCOMPARE(w->KqBuf()->currentText(), QString());
        QTest::keyClicks(w->KqBuf()->lineEdit(), u"5"_qs);
        QTest::keyClick(w->KqBuf()->lineEdit(), Qt::Key_Down);
        QCOMPARE(w->KqBuf()->currentText(), u"5"_qs);
        w->KqBuf()->activated(0);
        QCOMPARE(w->KqBuf()->currentText(), u"5"_qs);
        QCOMPARE(w->KqBuf()->entries(), QStringList{u"777,东门,门锁1"_qs});
    }

    void queueEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("lock");
        QTest::newRow("code, place and lock") << "15,东门,门锁1" << "东门" << "门锁1";
        QTest::newRow("code and place") << "15,东门" << "东门" << "";
        QTest::newRow("code only") << "15" << "" << "";
    }

    void queueEntries()
    {
        QFETCH(QString, entry);
        open();
        QVERIFY(w->KqBuf()->appendEntry(entry));
        QVERIFY(!w->KqBuf()->appendEntry(entry));
        QCOMPARE(w->KqBuf()->currentText(), QString());
        const int rows = w->Kqqd()->Rows();
        tick();
        QCOMPARE(w->KqBuf()->count(), 0);
        QCOMPARE(w->Kqqd()->Rows(), rows + 1);
        const int r = rows;
        QCOMPARE(Cell(w->Kqqd(), r, u"编号"_qs), u"015"_qs);
        QCOMPARE(Cell(w->Kqqd(), r, u"模式"_qs), u"快速缓冲"_qs);
        QTEST(Cell(w->Kqqd(), r, u"地点"_qs), "place");
        QTEST(w->field(u"DevLock"_qs)->text(), "lock");
        QTEST(stored(r, u"地点"_qs), "place");
        QVERIFY(!w->busy());
    }

    void queueWaits()
    {
        open();
        w->KqBuf()->appendEntry(u"15,东门,门锁1"_qs);
        const int rows = w->Kqqd()->Rows();

        // While the user types.
        w->KqBuf()->setEditText(u"1"_qs);
        tick();
        QCOMPARE(w->KqBuf()->count(), 1);
        QCOMPARE(w->KqBuf()->currentText(), u"1"_qs);
        w->KqBuf()->setEditText(QString());

        // While a mouse-picked number waits for the button.
        w->ComBm()->setCurrentIndex(1);
        w->ComBm_Click();
        QCOMPARE(w->ComBh()->count(), 2);
        w->ComBh_Click(u"030"_qs);
        QCOMPARE(w->field(u"TexXm"_qs)->text(), u"钱八"_qs);
        QCOMPARE(w->field(u"Kqms"_qs)->text(), u"鼠标操作"_qs);
        QVERIFY(w->CmdShb()->isEnabled());
        tick();
        QCOMPARE(w->KqBuf()->count(), 1);
        QCOMPARE(w->Kqqd()->Rows(), rows);

        w->CmdShb()->click();
        QCOMPARE(w->Kqqd()->Rows(), rows + 1);
        QCOMPARE(Cell(w->Kqqd(), rows, u"模式"_qs), u"鼠标操作"_qs);
        QCOMPARE(Cell(w->Kqqd(), rows, u"编号"_qs), u"030"_qs);
        tick();
        QCOMPARE(w->KqBuf()->count(), 0);
        QCOMPARE(w->Kqqd()->Rows(), rows + 2);
    }

    // The number pick list holds at most EmplMax of a department, and says
    // so when the department holds more; every employee still punches.
    void pickListOfALargeDepartment_data()
    {
        QTest::addColumn<QString>("most");
        QTest::addColumn<int>("listed");
        QTest::addColumn<bool>("told");
        QTest::newRow("more than the limit") << u"10"_qs << 10 << true;
        QTest::newRow("exactly the limit") << u"12"_qs << 12 << false;
        QTest::newRow("far above") << u"1000"_qs << 12 << false;
    }
    void pickListOfALargeDepartment()
    {
        QFETCH(QString, most);
        QFETCH(int, listed);
        QFETCH(bool, told);
        const QString store = u"仓库"_qs;
        const QString db = settings.value(u"YgxxPath"_qs) + settings.value(u"YgJmxx"_qs);
        QCOMPARE(ApiCreateItem(db, store, QString()), qint16(0));
        const auto dropStore = qScopeGuard([&] {
            ApiDeleteItem(db, store);
            settings.setValue(u"EmplMax"_qs, u"1000"_qs);
        });
        for (int n = 101; n <= 112; ++n)
            QCOMPARE(ApiModifyRecord(db, store, QString::number(n),
                                     BriefRecord({store, QString::number(n), u"库工"_qs + QString::number(n), {},
                                                  u"工人"_qs, {}, {}})),
                     qint16(0));
        settings.setValue(u"EmplMax"_qs, most);
        open();
        w->ComBm()->setCurrentIndex(w->ComBm()->findText(store));
        QVERIFY(w->ComBm()->currentIndex() >= 0);
        w->ComBm_Click();
        QCOMPARE(w->ComBh()->count(), listed);
        const QString notice = ListingGaps::CutNotice({store}, most.toInt());
        QCOMPARE(std::any_of(Prompt::history().begin(), Prompt::history().end(),
                             [&](const Prompt::Shown &p) { return p.text == notice; }),
                 told);
        ScanTable::Found f;
        w->ScanByCode(u"112"_qs, f);
        QCOMPARE(f.Xm, u"库工112"_qs);
    }

    void busyWindowQueuesAndStaysOpen()
    {
        open();
        // The success sound plays while the registration still holds the
        // window: what the station does then is what it does while busy.
        bool closed = true;
        sound.onPlay = [&] {
            QVERIFY(w->busy());
            w->KqBuf()->setEditText(u" 16 "_qs);
            w->KqBuf_KeyPress(13);
            w->KqBuf()->setEditText(u"16"_qs);
            w->KqBuf_KeyPress(13);
            closed = w->close();
            sound.onPlay = {};
        };
        type(u"15"_qs);
        QVERIFY(!closed);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->KqBuf()->entries(), QStringList{u"16"_qs});
        QCOMPARE(w->KqBuf()->currentText(), QString());

        // A queued punch with more waiting: a beep only.
        w->KqBuf()->appendEntry(u"20"_qs);
        sound.played.clear();
        tick();
        QCOMPARE(sound.beeps, 1);
        QCOMPARE(sound.played, QStringList());
        tick();
        QCOMPARE(sound.beeps, 1);
        QCOMPARE(sound.played, QStringList{u"Wave\\成功.wav"_qs});
    }

    void storeFailureIsTold()
    {
        open();
        // A day-file folder the server refuses: neither create nor modify
        // can store the punch.
        settings.setValue(u"KqxxPath"_qs, u"..\\refused\\"_qs);
        const int rows = w->Kqqd()->Rows();
        type(u"15"_qs);
        settings.setValue(u"KqxxPath"_qs, u"kqxx\\"_qs);
        // Not stored, so not in the list: the guard registers again.
        QCOMPARE(w->Kqqd()->Rows(), rows);
        QCOMPARE(Prompt::last().text, u"信息保存失败，请重新登记！"_qs);
        QCOMPARE(Prompt::last().title, u"提示"_qs);
        QCOMPARE(sound.beeps, 1);
        QCOMPARE(sound.played, QStringList{u"Wave\\失败.wav"_qs});
        QCOMPARE(w->Kqqd()->Tag(), u"更新"_qs);

        // With the folder back, the next punch is stored without a word.
        Prompt::clearHistory();
        type(u"15"_qs);
        QVERIFY(Prompt::history().isEmpty());
        QCOMPARE(stored(w->Kqqd()->Rows() - 1, u"编号"_qs), u"015"_qs);
    }

    // 刷新清单 shows the day file as it stands: a row of a record gone from
    // the file goes, a record another station stored comes.
    void refreshShowsExactlyTheDayFile()
    {
        open();
        type(u"15"_qs);
        FlexGrid *g = w->Kqqd();
        const int last = g->Rows() - 1;
        const QString file = DayFileName(settings.value(u"KqxxPath"_qs), Cell(g, last, u"日期"_qs));
        const QString gone = Cell(g, last, u"记录号"_qs);
        QCOMPARE(ApiModifyRecord(file, kPunchItem, gone, QString()), qint16(0));
        const QString other = gone.left(6) + u"235958"_qs;
        QCOMPARE(ApiModifyRecord(file, kPunchItem, other, u"<编号>997</编号>\r\n<姓名>别处</姓名>"_qs), qint16(0));
        w->FreshCmd()->click();
        QStringList shown, held;
        for (int row = 1; row < g->Rows(); ++row)
            shown << Cell(g, row, u"记录号"_qs);
        const QString items = ApiReadRecord(file, QString(), kPunchItem);
        for (int i = 1; !ClientTagName(items, i).isEmpty(); ++i)
            held << ClientTagName(items, i);
        shown.sort();
        held.sort();
        QCOMPARE(shown, held);
        QVERIFY(!shown.contains(gone));
        QVERIFY(shown.contains(other));
        QVERIFY(Prompt::history().isEmpty());
    }

    void punchRowHoldsWhileThePhotoUploads()
    {
        const QString date = ApiReadDate();
        const QString file = DayFileName(u"kqxx\\"_qs, date);
        open();
        // Another station's punch that a reload would append.
        const QString other = QDate::fromString(date, u"yyyy-MM-dd"_qs).toString(u"yyMMdd"_qs) + u"235957"_qs;
        QCOMPARE(ApiModifyRecord(file, kPunchItem, other, u"<编号>998</编号>\r\n<姓名>别处</姓名>"_qs), qint16(0));
        ResetCommandCaches();
        camera.mode = FakeCamera::Works;
        camera.onStill = [&] {
            w->FreshCmd()->click();
            emit w->Kqqd()->clicked(0, 1);
        };
        const int rows = w->Kqqd()->Rows();
        type(u"15"_qs);
        camera.onStill = {};
        QCOMPARE(Cell(w->Kqqd(), rows, u"编号"_qs), u"015"_qs);
        QCOMPARE(stored(rows, u"编号"_qs), u"015"_qs);
        QCOMPARE(stored(rows, u"姓名"_qs), u"李四"_qs);
    }

    void birthdayTune()
    {
        open();
        type(u"16"_qs);
        QCOMPARE(sound.played, QStringList{u"Wave\\生日歌.mid"_qs});
        QCOMPARE(Cell(w->Kqqd(), w->Kqqd()->Rows() - 1, u"模式"_qs), u"磁卡刷卡"_qs);
        sound.played.clear();
        type(u"66001"_qs);
        QCOMPARE(Cell(w->Kqqd(), w->Kqqd()->Rows() - 1, u"模式"_qs), u"刷卡模式"_qs);
        sound.played.clear();
        type(u"20"_qs);
        QCOMPARE(sound.played, QStringList{u"Wave\\成功.wav"_qs});
    }

    void photos()
    {
        camera.mode = FakeCamera::Works;
        const QDateTime base(QDate::currentDate(), QTime(11, 12, 13));
        Clock::setSource([&] { return base; });
        open();
        type(u"15"_qs);
        FlexGrid *g = w->Kqqd();
        const QString name = base.toString(u"yyMMddHHmmss"_qs) + u".JPG"_qs;
        QCOMPARE(Cell(g, g->Rows() - 1, u"照片"_qs), name);
        QCOMPARE(stored(g->Rows() - 1, u"照片"_qs), name);
        const QString yyMM = QDate::fromString(Cell(g, g->Rows() - 1, u"日期"_qs), u"yyyy-MM-dd"_qs).toString(u"yyMM"_qs);
        QVERIFY(server.readBytes(u"kqzp/"_qs + yyMM + u'/' + name).startsWith("\xFF\xD8"));
        QVERIFY(!QFile::exists(WorkFolder::fileFor(name)));
        QCOMPARE(camera.previews, (QList<bool>{false, true}));

        // Within the same local second: a still of its own, under the name
        // the camera gave it.
        const QString second = base.toString(u"yyMMddHHmmss"_qs) + u"_t_1.JPG"_qs;
        camera.nextName = second;
        type(u"20"_qs);
        camera.nextName.clear();
        QCOMPARE(camera.stills, 2);
        QCOMPARE(Cell(g, g->Rows() - 1, u"照片"_qs), second);
        QCOMPARE(stored(g->Rows() - 1, u"照片"_qs), second);
        QVERIFY(server.readBytes(u"kqzp/"_qs + yyMM + u'/' + second).startsWith("\xFF\xD8"));
        QCOMPARE(Cell(g, g->Rows() - 2, u"照片"_qs), name);

        // A click on the photo cell fetches and shows it, then removes it.
        w->ImgZpShb()->clear();
        w->Kqqd_Click(g->Rows() - 1, 10);
        QVERIFY(!w->ImgZpShb()->pixmap().isNull());
        QVERIFY(!QFile::exists(WorkFolder::fileFor(name)));
        QVERIFY(Prompt::history().isEmpty());
    }

    void photoFailures_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no camera") << int(FakeCamera::Missing) << "";
        QTest::newRow("failed still") << int(FakeCamera::Fails) << "照片上传到服务器时失败!";
    }

    void photoFailures()
    {
        QFETCH(int, mode);
        QFETCH(QString, message);
        camera.mode = FakeCamera::Mode(mode);
        // The retry waits on the clock: let it run.
        QElapsedTimer real;
        real.start();
        const QDateTime base(QDate::currentDate(), QTime(12, 0, 0).addSecs(mode));
        Clock::setSource([&] { return base.addMSecs(real.elapsed()); });
        open();
        type(u"15"_qs);
        FlexGrid *g = w->Kqqd();
        QCOMPARE(Cell(g, g->Rows() - 1, u"照片"_qs), QString());
        QCOMPARE(stored(g->Rows() - 1, u"照片"_qs), QString());
        QCOMPARE(stored(g->Rows() - 1, u"编号"_qs), u"015"_qs);
        QCOMPARE(Prompt::history().isEmpty() ? QString() : Prompt::last().text, message);
        QCOMPARE(sound.played, QStringList{u"Wave\\成功.wav"_qs});
    }

    void shiftFromTheServerClock()
    {
        const QString now = ApiReadTime();
        const int N = CompuMin(now);
        if (N < 40 || N > 1380 || now.mid(6).toInt() > 50)
            QSKIP("too near midnight or the next minute for a period around now");
        int pos = 0;
        const QString date = ApiReadDate();
        SetWeek(date, pos);
        // A period that does not apply today but does on the weekday the
        // calendar makes of today.
        const int other = pos % 7 + 1;
        QString mask = u"0000000"_qs;
        mask[other - 1] = u'1';
        const QString start = QTime(0, 0).addSecs((N + 10) * 60).toString(u"HH:mm:ss"_qs);
        const QString end = QTime(0, 0).addSecs((N + 30) * 60).toString(u"HH:mm:ss"_qs);
        const QString brief = BriefRecord({u"车间"_qs, u"030"_qs, u"钱八"_qs, {}, u"班长"_qs,
                                           PeriodEntry(u"01"_qs, u"夜班"_qs, start, end, mask), {}});
        QCOMPARE(ApiModifyRecord(u"Ygxx\\YgJmxx.qex"_qs, u"车间"_qs, u"030"_qs, brief), qint16(0));

        open();
        type(u"30"_qs);
        QCOMPARE(w->field(u"Xqsd"_qs)->text(), u"1111111"_qs);
        QCOMPARE(w->Bcmc()->currentText(), QString());
        QCOMPARE(w->Kqgn()->currentText(), u"未知"_qs);

        int dummy = 0;
        QString names[8];
        for (int d = 1; d <= 7; ++d)
            names[d] = SetWeek(QDate(2026, 6, d).toString(u"yyyy-MM-dd"_qs), dummy);
        QString weekday;
        for (int d = 1; d <= 7; ++d) {
            SetWeek(QDate(2026, 6, d).toString(u"yyyy-MM-dd"_qs), dummy);
            if (dummy == other)
                weekday = names[d];
        }
        QVERIFY(server.writeText(u"tessel/gzrdy.qex"_qs,
                                 u"<库说明>\r\n</库说明>\r\n<工作日定义>\r\n  <1>\r\n<日期>"_qs + date
                                     + u"</日期>\r\n<换算星期>"_qs + weekday + u"</换算星期>\r\n  </1>\r\n</工作日定义>\r\n"_qs));
        type(u"30"_qs);
        QCOMPARE(w->field(u"Xqt"_qs)->text(), weekday);
        QCOMPARE(w->Bcmc()->currentText(), u"夜班"_qs);
        QCOMPARE(w->Kqgn()->currentText(), u"上班"_qs);
        QCOMPARE(w->Kqzt()->currentText(), u"正常"_qs);
        QCOMPARE(stored(w->Kqqd()->Rows() - 1, u"班次名称"_qs), u"夜班"_qs);
        QCOMPARE(stored(w->Kqqd()->Rows() - 1, u"状态"_qs), u"正常"_qs);
        QVERIFY(QFile::remove(server.path(u"tessel/gzrdy.qex"_qs)));
    }

    // A record that merely holds the letters ERROR is a record, not the
    // server's error reply: its period applies to the punch.
    void recordHoldingTheLettersError()
    {
        const int N = CompuMin(ApiReadTime());
        if (N < 40 || N > 1380)
            QSKIP("too near midnight for a period around now");
        const QString start = QTime(0, 0).addSecs((N + 10) * 60).toString(u"HH:mm:ss"_qs);
        const QString end = QTime(0, 0).addSecs((N + 30) * 60).toString(u"HH:mm:ss"_qs);
        const TestEmployee before = Staff().at(3);
        TestEmployee e = before;
        e.xm = u"ERROR钱八"_qs;
        e.periods = PeriodEntry(u"01"_qs, u"夜班"_qs, start, end);
        QCOMPARE(ApiModifyRecord(u"Ygxx\\YgJmxx.qex"_qs, e.bm, e.bh, BriefRecord(e)), qint16(0));
        open();
        type(u"30"_qs);
        QCOMPARE(w->Bcmc()->currentText(), u"夜班"_qs);
        QCOMPARE(w->Kqgn()->currentText(), u"上班"_qs);
        QCOMPARE(ApiModifyRecord(u"Ygxx\\YgJmxx.qex"_qs, before.bm, before.bh, BriefRecord(before)), qint16(0));
    }

    void listMergesOtherStations()
    {
        const QString date = ApiReadDate();
        PunchDayFiles days;
        const QString file = days.CreateQEX(u"kqxx\\"_qs, date);
        const QString key = QDate::fromString(date, u"yyyy-MM-dd"_qs).toString(u"yyMMdd"_qs) + u"235958"_qs;
        QCOMPARE(ApiModifyRecord(file, kPunchItem, key, u"<编号>999</编号>\r\n<姓名>别处</姓名>\r\n<地点>北门</地点>"_qs),
                 qint16(0));
        ResetCommandCaches();
        open();
        FlexGrid *g = w->Kqqd();
        int found = -1;
        for (int r = 1; r < g->Rows(); ++r)
            if (Cell(g, r, u"记录号"_qs) == key)
                found = r;
        QVERIFY(found > 0);
        QCOMPARE(Cell(g, found, u"姓名"_qs), u"别处"_qs);
        QCOMPARE(Cell(g, found, u"地点"_qs), u"北门"_qs);
        QVERIFY(Cell(g, found, u"序号"_qs).toInt() >= 1);
        const int rows = g->Rows();
        w->LoadKqList();
        QCOMPARE(g->Rows(), rows);

        // A header click sorts; later punches are still appended at the end.
        w->Kqqd_Click(0, 1);
        type(u"15"_qs);
        QCOMPARE(g->Rows(), rows + 1);
        QCOMPARE(Cell(g, rows, u"编号"_qs), u"015"_qs);
    }

    void timerJobs()
    {
        open();
        // The clock is set from the server after 3000 quiet ticks.
        Clock::setOffsetMs(-3600 * 1000);
        w->setTimerTag(u"3001"_qs);
        tick();
        QCOMPARE(w->timerTag(), u"1"_qs);
        const QDateTime server = QDateTime(QDate::fromString(ApiReadDate(), u"yyyy-MM-dd"_qs),
                                           QTime::fromString(ApiReadTime(), u"HH:mm:ss"_qs));
        QVERIFY(qAbs(Clock::now().secsTo(server)) <= 2);

        // The live reload comes between 2000 and 3000 ticks.
        w->setRandomSource([] { return 0.4; });
        w->setTimerTag(u"2400"_qs);
        tick();
        QCOMPARE(w->timerTag(), u"2401"_qs);
        tick();
        QCOMPARE(w->timerTag(), QString());
        settings.setValue(u"KqQdSx"_qs, u"0"_qs);
        w->setTimerTag(u"2900"_qs);
        tick();
        QCOMPARE(w->timerTag(), u"2901"_qs);

        // A registration restarts the count.
        type(u"15"_qs);
        QCOMPARE(w->timerTag(), QString());
    }

    void registered()
    {
        FeatureRegistry features;
        RegisterPunchClock(features);
        QVERIFY(features.contains(u"FrmKq"_qs));
        QVERIFY(!features.window(u"FrmKq"_qs));
    }

    void listMatchesTheFormerMergeCellByCell()
    {
        // Records another program or a hand edit may leave: a name twice, a
        // record named like a field, a field's tag inside another record.
        const QString date = ApiReadDate();
        PunchDayFiles days;
        const QString file = days.CreateQEX(u"kqxx\\"_qs, date);
        // Short names only, so a punch's name is the widest of its column.
        QCOMPARE(ApiDeleteItem(file, kPunchItem), qint16(0));
        QCOMPARE(ApiCreateItem(file, kPunchItem, QString()), qint16(0));
        const QString raw = u"  <p1>\r\n<编号>701</编号>\r\n<姓名>甲</姓名>\r\n  </p1>\r\n"
                            "  <p1>\r\n<编号>702</编号>\r\n  </p1>\r\n"
                            "  <姓名>\r\n<编号>703</编号>\r\n  </姓名>\r\n"
                            "  <p2>\r\n<编号>704</编号>\r\n<备注><p3>x</p3></备注>\r\n  </p2>\r\n"
                            "  <p3>\r\n<编号>705</编号>\r\n<地点>南门</地点>\r\n  </p3>"_qs;
        QCOMPARE(ApiCreateRecord(file, kPunchItem, QString(), raw), qint16(0));
        // Enough short-named records for the list to be only widened, its
        // record-number column narrower than a punch's name.
        QString many;
        for (int i = 0; i < kAutoFitMaxRows + 50; ++i)
            many += u"  <k"_qs + QString::number(i) + u">\r\n<编号>"_qs + QString::number(i)
                    + u"</编号>\r\n  </k"_qs + QString::number(i) + u">\r\n"_qs;
        QCOMPARE(ApiCreateRecord(file, kPunchItem, QString(), many), qint16(0));
        ResetCommandCaches();
        open();
        const QString items = ApiReadItemCached(file, kPunchItem, 60);
        FlexGrid *g = w->Kqqd();
        const int k = FindColumn(*g, u"记录号"_qs);

        // The merge as it was: every row walked for each name, each record
        // searched from the item's start.
        QList<QStringList> expected;
        for (int i = 1;; ++i) {
            const QString name = ClientTagName(items, i);
            if (name.isEmpty() || name.contains(u"<ERROR>"_qs))
                break;
            bool present = false;
            for (const QStringList &row : expected)
                present = present || row.at(k) == name;
            if (present)
                continue;
            const QString rec = ClientGetTagValue(items, name);
            QStringList row;
            for (int c = 0; c < g->Cols(); ++c)
                row << (c == 0 ? QString::number(i) : c == k ? name : ClientGetTagValue(rec, g->TextMatrix(0, c)));
            expected << row;
        }
        QVERIFY(expected.size() >= kAutoFitMaxRows);
        QCOMPARE(g->Rows(), int(expected.size()) + 1);
        for (int r = 1; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                QCOMPARE(g->TextMatrix(r, c), expected.at(r - 1).at(c));

        // After punches, with and without a sort between, the widths are
        // those a fit over every cell gives.
        const auto widths = [g] {
            QList<int> w;
            for (int c = 0; c < g->Cols(); ++c)
                w << g->ColWidth(c);
            return w;
        };
        for (const bool sort : {false, true, false}) {
            if (sort)
                w->Kqqd_Click(0, 1);
            type(u"15"_qs);
            const QList<int> after = widths();
            AutoFitColumns(*g, w);
            QCOMPARE(after, widths());
        }
        QCOMPARE(Cell(g, g->Rows() - 1, u"记录号"_qs).size(), 12);
    }
};

QTEST_MAIN(TestFrmKq)
#include "test_frmkq.moc"
