#include "ClientConfig.h"
#include "ClientTagText.h"
#include "GbkCodec.h"
#include "ParaFrm.h"
#include "WaitFrm.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString golden(const QString &name)
{
    return QStringLiteral(GOLDEN_DIR "/") + name;
}

// A configuration file holding these elements, one a line, GBK with CR LF.
QByteArray configBytes(const QList<std::pair<QString, QString>> &elements)
{
    QString text;
    for (const auto &[key, value] : elements)
        text += u'<' + key + u'>' + value + QStringLiteral("</") + key + QStringLiteral(">\r\n");
    return GbkCodec::encode(text);
}

} // namespace

class TestClientConfig : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_cfg = QDir(m_dir.path()).filePath(QStringLiteral("ZuvUdo.cfg"));
        QFile::remove(m_cfg);
    }

    // The file may grey a box (2); a click never greys one: grey and
    // unticked boxes tick, ticked ones untick.
    void settingBoxesClickBetweenTwoStates_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("KqQdSx") << u"KqQdSx"_qs;
        QTest::newRow("ErrPause") << u"ErrPause"_qs;
    }
    void settingBoxesClickBetweenTwoStates()
    {
        QFETCH(QString, control);
        ParaFrm frm;
        QCheckBox *box = frm.checkBox(control);
        QVERIFY(box);
        frm.setValue(control, u"2"_qs);
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        QCOMPARE(frm.value(control), u"2"_qs);
        for (const Qt::CheckState next : {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked}) {
            box->click();
            QCOMPARE(box->checkState(), next);
        }
    }

    void noFileGivesDefaultsAndFreshSaveInWriterOrder()
    {
        ParaFrm frm;
        frm.CfgFile = m_cfg;
        const DebugSwitches sw = frm.LoadClientConfig();
        QCOMPARE(sw.debugMode, 0);
        QCOMPARE(sw.debugTrace, 0);
        QCOMPARE(frm.ServerIP(), QStringLiteral("127.0.0.1"));
        QCOMPARE(frm.ServerPort(), QStringLiteral("6801"));
        QCOMPARE(frm.serverPortNumber(), quint16(6801));
        QCOMPARE(frm.XtsjLj(), QStringLiteral("tessel\\"));
        QCOMPARE(frm.Syslog(), QStringLiteral("KqLogRec\\"));
        QCOMPARE(frm.XtgsLj(), QStringLiteral("format\\"));
        QCOMPARE(frm.Ygsr(), QStringLiteral("Wave\\生日歌.mid"));
        QCOMPARE(frm.KqQdSx(), 1);
        QCOMPARE(frm.checkBox(u"KqQdSx"_qs)->checkState(), Qt::Checked);
        QVERIFY(!frm.ServerID().isEmpty());
        QVERIFY(frm.Yhdwmc().isEmpty());
        QCOMPARE(frm.DevGrid()->rowCount(), kDeviceRows);
        QCOMPARE(frm.deviceCell(0, 1), QStringLiteral("位置"));
        QCOMPARE(frm.deviceCell(10, 0), QStringLiteral("10"));
        QCOMPARE(frm.gzrDyTag(), QStringLiteral("Load"));

        QVERIFY(frm.SaveConfig());
        QCOMPARE(readBytes(m_cfg), readBytes(golden(QStringLiteral("fresh.cfg"))));
        // Saved again over itself, with nothing appended, the file ends with
        // one empty line, which the next save drops again: it never grows.
        QVERIFY(frm.SaveConfig());
        QCOMPARE(readBytes(m_cfg), readBytes(golden(QStringLiteral("fresh.cfg"))) + "\r\n");
        QVERIFY(frm.SaveConfig());
        QCOMPARE(readBytes(m_cfg), readBytes(golden(QStringLiteral("fresh.cfg"))) + "\r\n");
    }

    void saveKeepsUnknownLinesAndKeysInPlace()
    {
        QVERIFY(placeGolden(QStringLiteral("merge-in.cfg")));
        ParaFrm frm;
        frm.CfgFile = m_cfg;
        frm.LoadClientConfig();
        QCOMPARE(frm.ServerPort(), QStringLiteral("7000"));
        QCOMPARE(frm.LockDly(), QStringLiteral("0"));
        QCOMPARE(frm.DeptMax(), QStringLiteral("100"));
        QCOMPARE(frm.deviceCell(1, 1), QStringLiteral("大门"));
        QCOMPARE(frm.deviceCell(1, 5), QStringLiteral("COM1"));
        QCOMPARE(frm.deviceCell(1, 2), QString()); // run-time state is not read
        QVERIFY(frm.SaveConfig());
        QCOMPARE(readBytes(m_cfg), readBytes(golden(QStringLiteral("merge-out.cfg"))));
    }

    void deviceTableKeysRoundTrip()
    {
        QVERIFY(placeGolden(QStringLiteral("devices.cfg")));
        ParaFrm frm;
        frm.CfgFile = m_cfg;
        frm.LoadClientConfig();
        QCOMPARE(frm.deviceCell(1, 1), QStringLiteral("门1"));
        QCOMPARE(frm.deviceCell(10, 1), QStringLiteral("门10"));
        QCOMPARE(frm.deviceCell(10, 5), QStringLiteral("COM10"));
        QCOMPARE(frm.deviceCell(10, 14), QStringLiteral("15"));
        QCOMPARE(frm.Yhdwmc(), QStringLiteral("示例单位"));

        const QString fresh = QDir(m_dir.path()).filePath(QStringLiteral("fresh.cfg"));
        QFile::remove(fresh);
        frm.CfgFile = fresh;
        QVERIFY(frm.SaveConfig());
        QCOMPARE(readBytes(fresh), readBytes(golden(QStringLiteral("devices.cfg"))));
        QCOMPARE(DeviceCellKey(10, 11), QStringLiteral("开锁延时1A"));
        QCOMPARE(DeviceCellKey(1, 1), QStringLiteral("位置1"));
    }

    // The device a row's COMn opens is kept with the row.
    void devicePathStoredWithItsRow()
    {
        ParaFrm frm;
        frm.CfgFile = m_cfg;
        frm.setDeviceCell(2, 1, u"侧门"_qs);
        frm.setDeviceCell(2, 5, u"COM3"_qs);
        frm.setDeviceCell(2, 15, u"/dev/ttyUSB0"_qs);
        QVERIFY(frm.SaveConfig());
        QVERIFY(GbkCodec::decode(readBytes(m_cfg)).contains(u"<设备路径2>/dev/ttyUSB0</设备路径2>"_qs));
        ParaFrm again;
        again.CfgFile = m_cfg;
        again.LoadClientConfig();
        QCOMPARE(again.deviceCell(2, 15), u"/dev/ttyUSB0"_qs);
        QCOMPARE(again.deviceCell(0, 15), u"设备路径"_qs);
        QCOMPARE(again.deviceCell(1, 15), QString());
    }

    void readConversions_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fileValue");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");

        QTest::newRow("port 40000 kept") << u"端口号"_qs << u"40000"_qs << u"ServerPort"_qs << u"40000"_qs;
        QTest::newRow("port with blank") << u"端口号"_qs << u" 7000"_qs << u"ServerPort"_qs << u"7000"_qs;
        QTest::newRow("port 65536 ignored") << u"端口号"_qs << u"65536"_qs << u"ServerPort"_qs << u"6801"_qs;
        QTest::newRow("port 0 ignored") << u"端口号"_qs << u"0"_qs << u"ServerPort"_qs << u"6801"_qs;
        QTest::newRow("port abc ignored") << u"端口号"_qs << u"abc"_qs << u"ServerPort"_qs << u"6801"_qs;
        QTest::newRow("port 12abc ignored") << u"端口号"_qs << u"12abc"_qs << u"ServerPort"_qs << u"6801"_qs;
        QTest::newRow("port half to even") << u"端口号"_qs << u"7000.5"_qs << u"ServerPort"_qs << u"7000"_qs;
        QTest::newRow("dept 5 floor") << u"最多部门数"_qs << u"5"_qs << u"DeptMax"_qs << u"100"_qs;
        QTest::newRow("dept 9 floor") << u"最多部门数"_qs << u"9"_qs << u"DeptMax"_qs << u"100"_qs;
        QTest::newRow("dept 10 stays") << u"最多部门数"_qs << u"10"_qs << u"DeptMax"_qs << u"10"_qs;
        QTest::newRow("dept abc default") << u"最多部门数"_qs << u"abc"_qs << u"DeptMax"_qs << u"100"_qs;
        QTest::newRow("dept 40000 default") << u"最多部门数"_qs << u"40000"_qs << u"DeptMax"_qs << u"100"_qs;
        QTest::newRow("empl -1 floor") << u"单部门员工最大数"_qs << u"-1"_qs << u"EmplMax"_qs << u"1000"_qs;
        QTest::newRow("empl 0 stays") << u"单部门员工最大数"_qs << u"0"_qs << u"EmplMax"_qs << u"0"_qs;
        QTest::newRow("delay abc is 0") << u"开锁延时"_qs << u"abc"_qs << u"LockDly"_qs << u"0"_qs;
        QTest::newRow("delay blank 20") << u"开锁延时"_qs << u" 20"_qs << u"LockDly"_qs << u"20"_qs;
        QTest::newRow("delay 12s") << u"开锁延时"_qs << u"12s"_qs << u"LockDly"_qs << u"12"_qs;
        QTest::newRow("pause 0 unticks") << u"考勤错误暂停"_qs << u"0"_qs << u"ErrPause"_qs << u"0"_qs;
        QTest::newRow("pause 2 greys") << u"考勤错误暂停"_qs << u"2"_qs << u"ErrPause"_qs << u"2"_qs;
        QTest::newRow("pause 7 keeps") << u"考勤错误暂停"_qs << u"7"_qs << u"ErrPause"_qs << u"1"_qs;
        QTest::newRow("organisation") << u"用户单位名称"_qs << u" 某某 公司 "_qs << u"Yhdwmc"_qs
                                      << u" 某某 公司 "_qs;
        QTest::newRow("empty ip keeps") << u"IP地址"_qs << QString() << u"ServerIP"_qs << u"127.0.0.1"_qs;
        QTest::newRow("ip") << u"IP地址"_qs << u"10.0.0.7"_qs << u"ServerIP"_qs << u"10.0.0.7"_qs;
    }

    void readConversions()
    {
        QFETCH(QString, key);
        QFETCH(QString, fileValue);
        QFETCH(QString, control);
        QFETCH(QString, expected);
        QVERIFY(writeBytes(m_cfg, configBytes({{key, fileValue}})));
        ParaFrm frm;
        frm.CfgFile = m_cfg;
        frm.LoadClientConfig();
        QCOMPARE(frm.value(control), expected);
    }

    void closingTagMissingCountsAsAbsent()
    {
        QVERIFY(writeBytes(m_cfg, GbkCodec::encode(u"<IP地址>10.1.1.1\r\n<端口号>7001</端口号>\r\n"_qs)));
        ParaFrm frm;
        frm.CfgFile = m_cfg;
        frm.LoadClientConfig();
        QCOMPARE(frm.ServerIP(), QStringLiteral("127.0.0.1"));
        QCOMPARE(frm.ServerPort(), QStringLiteral("7001"));
    }

    // A row whose place was cleared keeps the rows below it.
    void deviceRowsAllReadWhateverThePlace()
    {
        QVERIFY(writeBytes(m_cfg, configBytes({{u"位置1"_qs, u"东门"_qs},
                                               {u"位置2"_qs, u"西门"_qs},
                                               {u"端口3"_qs, u"COM3"_qs},
                                               {u"位置4"_qs, u"北门"_qs},
                                               {u"端口4"_qs, u"COM4"_qs}})));
        ParaFrm frm;
        frm.setDeviceCell(4, 1, u"旧值"_qs);
        frm.CfgFile = m_cfg;
        frm.LoadClientConfig();
        QCOMPARE(frm.deviceCell(1, 1), u"东门"_qs);
        QCOMPARE(frm.deviceCell(2, 1), u"西门"_qs);
        QCOMPARE(frm.deviceCell(3, 5), u"COM3"_qs);
        QCOMPARE(frm.deviceCell(3, 1), QString());
        QCOMPARE(frm.deviceCell(4, 1), u"北门"_qs);
        QCOMPARE(frm.deviceCell(4, 5), u"COM4"_qs);
    }

    void debugKeys_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("trace");
        QTest::addColumn<int>("expectedMode");
        QTest::addColumn<int>("expectedTrace");
        QTest::newRow("absent") << QString() << QString() << 0 << 0;
        QTest::newRow("one") << u"1"_qs << u"3"_qs << 1 << 3;
        QTest::newRow("not numbers") << u"yes"_qs << u"x1"_qs << 0 << 0;
    }

    void debugKeys()
    {
        QFETCH(QString, mode);
        QFETCH(QString, trace);
        QFETCH(int, expectedMode);
        QFETCH(int, expectedTrace);
        QList<std::pair<QString, QString>> elements;
        if (!mode.isEmpty())
            elements.append({u"调试方式"_qs, mode});
        if (!trace.isEmpty())
            elements.append({u"调试跟踪"_qs, trace});
        elements.append({u"IP地址"_qs, u"10.0.0.1"_qs});
        QVERIFY(writeBytes(m_cfg, configBytes(elements)));
        ParaFrm frm;
        frm.CfgFile = m_cfg;
        const DebugSwitches sw = frm.LoadClientConfig();
        QCOMPARE(sw.debugMode, expectedMode);
        QCOMPARE(sw.debugTrace, expectedTrace);
        // The keys are read, never written.
        QVERIFY(frm.SaveConfig());
        const QString saved = GbkCodec::decode(readBytes(m_cfg));
        QCOMPARE(saved.contains(u"调试方式"_qs), !mode.isEmpty());
    }

    void saveMergeRules()
    {
        QVERIFY(writeBytes(m_cfg, configBytes({{u"考勤成功通知音"_qs, u"a.wav"_qs},
                                               {u"开锁延时"_qs, u"30"_qs},
                                               {u"考勤失败通知音"_qs, u"b.wav"_qs}})));
        ParaFrm frm;
        frm.CfgFile = m_cfg;
        frm.LoadClientConfig();
        frm.setValue(u"KqCg"_qs, QString());      // emptied: loses its element and line
        frm.setValue(u"LockDly"_qs, QString());   // not a number: old element stays
        frm.setValue(u"XtgsLj"_qs, u"other\\"_qs); // no key: nothing written
        frm.setValue(u"ServerPort"_qs, u"7100"_qs);
        QVERIFY(frm.SaveConfig());
        const QString saved = GbkCodec::decode(readBytes(m_cfg));
        QVERIFY(saved.startsWith(u"<开锁延时>30</开锁延时>\r\n<考勤失败通知音>b.wav</考勤失败通知音>\r\n"_qs));
        QVERIFY(!saved.contains(u"考勤成功通知音"_qs));
        QVERIFY(!saved.contains(u"other"_qs));
        QVERIFY(saved.contains(u"<端口号> 7100</端口号>\r\n"_qs));
        QVERIFY(saved.endsWith(u"</考勤错误暂停>\r\n"_qs));
    }

    void mergeKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty text") << QString() << u"a"_qs << u"1"_qs << u"<a>1</a>"_qs;
        QTest::newRow("plain text replaced") << u"free"_qs << u"a"_qs << u"1"_qs << u"<a>1</a>"_qs;
        QTest::newRow("append drops tail") << u"<b>2</b>\r\n"_qs << u"a"_qs << u"1"_qs
                                           << u"<b>2</b>\r\n<a>1</a>"_qs;
        QTest::newRow("replace") << u"<a>0</a>\r\n"_qs << u"a"_qs << u"1"_qs << u"<a>1</a>\r\n"_qs;
        QTest::newRow("remove to next element") << u"<a>0</a>\r\n<b>2</b>"_qs << u"a"_qs << QString()
                                                << u"<b>2</b>"_qs;
        QTest::newRow("remove last keeps break") << u"<b>2</b>\r\n<a>0</a>\r\n"_qs << u"a"_qs << QString()
                                                 << u"<b>2</b>\r\n\r\n"_qs;
        QTest::newRow("no closing tag") << u"<a>0\r\n"_qs << u"a"_qs << u"1"_qs << u"<a>0\r\n"_qs;
        QTest::newRow("empty value absent") << u"<b>2</b>"_qs << u"a"_qs << QString() << u"<b>2</b>"_qs;
        QTest::newRow("blank key") << u"<b>2</b>"_qs << u"  "_qs << u"1"_qs << u"<b>2</b>"_qs;
    }

    void mergeKey()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(ClientSetTagValue(text, key, value), expected);
    }

    void failedSaveSaysSo()
    {
        // A configuration name that is a folder cannot be written, whoever runs.
        const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("cfg-folder"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(QDir(folder).filePath(QStringLiteral("keep.txt")), "x"));
        ParaFrm frm;
        frm.CfgFile = folder;
        frm.LoadClientConfig();
        QVERIFY(!frm.SaveConfig());
        WaitFrm::instance().setHideDelayMs(50);
        frm.CmdFile()->click();
        QCOMPARE(WaitFrm::instance().promptText(), u"注意:"_qs);
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(readBytes(QDir(folder).filePath(QStringLiteral("keep.txt"))), QByteArray("x"));
    }

    void saveButtonNotifies()
    {
        ParaFrm frm;
        frm.CfgFile = m_cfg;
        frm.LoadClientConfig();
        WaitFrm::instance().setHideDelayMs(50);
        frm.CmdFile()->click();
        QCOMPARE(WaitFrm::instance().promptText(), u"提示:"_qs);
        QCOMPARE(WaitFrm::instance().messageText(), u"配置参数已经保存!"_qs);
        QVERIFY(QFile::exists(m_cfg));
    }

    void timerLoadsCalendarOnlyWhenLoggedInAndRunsDevicesAlways()
    {
        ParaFrm frm;
        QCOMPARE(frm.Timer1()->interval(), 500);
        QVERIFY(frm.Timer1()->isActive());
        bool connected = false;
        bool loginVisible = true;
        int calendar = 0;
        int devices = 0;
        frm.setTimerHooks({[&] { return connected; }, [&] { return loginVisible; },
                           [&] {
                               ++calendar;
                               frm.setGzrDyTag(u"Loaded"_qs);
                           },
                           [&] { ++devices; }});
        frm.Timer1()->setInterval(10);
        // The lock countdowns run without a connection and without an
        // operator; the calendar waits for both.
        QTRY_VERIFY_WITH_TIMEOUT(devices > 1, 2000);
        connected = true; // the login window still shows: no calendar yet
        const int before = devices;
        QTRY_VERIFY_WITH_TIMEOUT(devices > before + 1, 2000);
        QCOMPARE(calendar, 0);
        loginVisible = false;
        QTRY_COMPARE_WITH_TIMEOUT(calendar, 1, 2000);
        const int after = devices;
        QTRY_VERIFY_WITH_TIMEOUT(devices > after + 1, 2000);
        QCOMPARE(calendar, 1);
        connected = false; // a drop: the countdowns go on
        const int dropped = devices;
        QTRY_VERIFY_WITH_TIMEOUT(devices > dropped + 1, 2000);
        connected = true;
        frm.setGzrDyTag(u"Load"_qs); // a new login asks for the calendar again
        QTRY_COMPARE_WITH_TIMEOUT(calendar, 2, 2000);
    }

    void closeOnlyHides()
    {
        ParaFrm frm;
        frm.show();
        frm.setValue(u"ServerIP"_qs, u"10.2.2.2"_qs);
        frm.CmdExit()->click();
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.ServerIP(), u"10.2.2.2"_qs);
        frm.show();
        QVERIFY(frm.close() == false);
        QVERIFY(!frm.isVisible());
    }

private:
    // The golden file as the configuration file under test.
    bool placeGolden(const QString &name)
    {
        return writeBytes(m_cfg, readBytes(golden(name)));
    }

    QTemporaryDir m_dir;
    QString m_cfg;
};

QTEST_MAIN(TestClientConfig)
#include "test_clientconfig.moc"
