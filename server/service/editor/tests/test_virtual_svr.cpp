#include "Database.h"
#include "EditorTestSupport.h"
#include "RecordWriter.h"
#include "VirtualSvr.h"

#include <QtTest>

namespace {
const QString kHeader = QStringLiteral("<库说明>\r\n  <创建人>t</创建人>\r\n</库说明>\r\n");
}

class TestVirtualSvr : public QObject
{
    Q_OBJECT

private slots:
    void itemList()
    {
        EngineFolder folder;
        VirtualSvr vs;
        QCOMPARE(vs.VsItemList("missing.qex", 1), QString());
        QCOMPARE(vs.VsReadItemList("missing.qex"),
                 QStringLiteral("<ERROR>\r\n数据库操作错误\r\n</ERROR>\r\n"));
        QCOMPARE(vs.VsReadItemList(QString()), vs.VsReadItemList("missing.qex"));

        QCOMPARE(CreateDbFile("f.qex", kHeader), 0);
        QCOMPARE(SetRecord("f.qex", "甲", "r1", "<a>1</a>"), int(kRecordItemCreated));
        QCOMPARE(vs.VsItemList("f.qex", 1), QStringLiteral("库说明"));
        QCOMPARE(vs.VsItemList("f.qex", 2), QStringLiteral("甲"));
        QCOMPARE(vs.VsItemList("f.qex", 3), QString());

        // Later indexes read the list taken last, whatever the file.
        folder.write("g.qex", "<x></x>\r\n");
        QCOMPARE(vs.VsItemList("g.qex", 2), QStringLiteral("甲"));
        // Index 0 or below takes the list afresh and names nothing.
        QCOMPARE(vs.VsItemList("g.qex", 0), QString());
        QCOMPARE(vs.VsItemList("g.qex", 2), QString());
        QCOMPARE(vs.VsItemList("g.qex", 1), QStringLiteral("x"));

        // An unclosed element hides itself and everything after it.
        folder.write("h.qex", "<a>1</a>\r\n<b>\r\n<c>2</c>\r\n");
        QCOMPARE(vs.VsReadItemList("h.qex"), QStringLiteral("<项目清单>\r\na\r\n</项目清单>\r\n"));
    }

    void itemListStopsAt32000()
    {
        EngineFolder folder;
        QString text;
        for (int i = 1; i <= 32001; ++i)
            text += QStringLiteral("<i%1></i%1>\r\n").arg(i);
        folder.write("big.qex", text);
        VirtualSvr vs;
        QCOMPARE(vs.VsItemList("big.qex", 1), QStringLiteral("i1"));
        QCOMPARE(vs.VsItemList("big.qex", 32000), QStringLiteral("i32000"));
        QCOMPARE(vs.VsItemList("big.qex", 32001), QString());
    }

    void recordList()
    {
        EngineFolder folder;
        VirtualSvr vs;
        folder.write("f.qex", kHeader + "<空></空>\r\n<甲>\r\n  <r1>1</r1>\r\n  <r2>2</r2>\r\n</甲>\r\n");
        QCOMPARE(vs.VsRecordList("f.qex", "甲", 1), QStringLiteral("r1"));
        QCOMPARE(vs.VsRecordList("f.qex", "甲", 2), QStringLiteral("r2"));
        QCOMPARE(vs.VsRecordList("f.qex", "甲", 3), QString());
        // The error tail behind an empty list never becomes a name.
        QCOMPARE(vs.VsRecordList("f.qex", "空", 1), QString());
        QCOMPARE(vs.VsRecordList("f.qex", "缺", 1), QString());
        QCOMPARE(vs.VsRecordList("f.qex", "缺", 2), QString());
    }

    void readRecordRemembersThreeSeconds()
    {
        EngineFolder folder;
        VirtualSvr vs;
        QCOMPARE(CreateDbFile("f.qex", kHeader), 0);
        SetRecord("f.qex", "甲", "r", "<a>old</a>");
        QVERIFY(vs.VsReadRecord("f.qex", "甲", "r").contains("old"));

        SetRecord("f.qex", "甲", "r", "<a>new</a>");
        folder.now = folder.now.addMSecs(2900);
        QVERIFY(vs.VsReadRecord("f.qex", "甲", "r").contains("old"));
        // Each reuse renews the time.
        folder.now = folder.now.addMSecs(2900);
        QVERIFY(vs.VsReadRecord("f.qex", "甲", "r").contains("old"));
        folder.now = folder.now.addSecs(3);
        QVERIFY(vs.VsReadRecord("f.qex", "甲", "r").contains("new"));

        // Another record is read from the engine.
        SetRecord("f.qex", "甲", "s", "plain");
        QCOMPARE(vs.VsReadRecord("f.qex", "甲", "s").trimmed(), QStringLiteral("plain"));
        QCOMPARE(vs.VsReadRecord("f.qex", "甲", "none"), QString());
        QCOMPARE(vs.VsReadRecord("nofile.qex", "甲", "r"), QString());
    }

    void readRecordAcrossMidnightReuses()
    {
        EngineFolder folder;
        VirtualSvr vs;
        QCOMPARE(CreateDbFile("f.qex", kHeader), 0);
        SetRecord("f.qex", "甲", "r", "one");
        folder.now = QDateTime(QDate(2026, 3, 14), QTime(23, 59, 58));
        QCOMPARE(vs.VsReadRecord("f.qex", "甲", "r").trimmed(), QStringLiteral("one"));
        SetRecord("f.qex", "甲", "r", "two");
        folder.now = QDateTime(QDate(2026, 3, 15), QTime(0, 0, 30));
        QCOMPARE(vs.VsReadRecord("f.qex", "甲", "r").trimmed(), QStringLiteral("one"));
    }

    void writersPassResultsOn()
    {
        EngineFolder folder;
        VirtualSvr vs;
        QCOMPARE(CreateDbFile("f.qex", kHeader), 0);
        QCOMPARE(vs.VsSetRecord("f.qex", "甲", "r", "v"), int(kRecordItemCreated));
        QCOMPARE(vs.VsSetRecord("f.qex", "甲", "s", "w"), int(kRecordAdded));
        QCOMPARE(vs.VsSetRecord("f.qex", "甲", "r", QString()), int(kRecordRemoved));
        QCOMPARE(vs.VsDeleteRecord("f.qex", "甲", "s"), 0);
        QCOMPARE(vs.VsDeleteItem("f.qex", "甲"), 0);
        QCOMPARE(vs.VsDeleteItem("f.qex", "甲"), 2);
        QCOMPARE(vs.VsSetRecord("nofile.qex", "甲", "r", "v"), int(kRecordNoDatabase));
    }
    void writesForgetTheReadMemory()
    {
        EngineFolder folder;
        VirtualSvr vs;
        QCOMPARE(CreateDbFile("f.qex", kHeader), 0);
        vs.VsSetRecord("f.qex", "甲", "r", "<a>old</a>");
        QVERIFY(vs.VsReadRecord("f.qex", "甲", "r").contains("old"));
        // Within the 3 s, but after a write of its own: read again.
        QCOMPARE(vs.VsSetRecord("f.qex", "甲", "r", "<a>new</a>"), int(kRecordReplaced));
        QVERIFY(vs.VsReadRecord("f.qex", "甲", "r").contains("new"));
        vs.VsDeleteRecord("f.qex", "甲", "r");
        QCOMPARE(vs.VsReadRecord("f.qex", "甲", "r"), QString());

        // Another writer's change is seen at once while fresh reads are asked for.
        vs.VsSetRecord("f.qex", "甲", "r", "<a>mine</a>");
        QVERIFY(vs.VsReadRecord("f.qex", "甲", "r").contains("mine"));
        SetRecord("f.qex", "甲", "r", "<a>theirs</a>");
        QVERIFY(vs.VsReadRecord("f.qex", "甲", "r").contains("mine"));
        {
            VirtualSvr::FreshReads fresh(&vs);
            QVERIFY(vs.VsReadRecord("f.qex", "甲", "r").contains("theirs"));
        }
    }
};

QTEST_MAIN(TestVirtualSvr)
#include "test_virtual_svr.moc"
