// Records in grids: the procedures that touch the server run against the
// real Tesselsvr on loopback; the grid-only ones on a grid alone.
#include "RecordGrid.h"
#include "ServApiCommands.h"

#include "LoggedInClient.h"

#include <FlexGrid.h>
#include <Prompt.h>
#include <ServApi.h>
#include <ServerFixture.h>
#include <Wck_comm.h>

#include <QFileInfo>
#include <QtTest>

namespace {

// Staff of one department; record 0003 has an empty value and cannot be
// shown.
const QString kStaff = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<车间>\r\n"
    "  <0001>\r\n<姓名>甲</姓名>\r\n<性别>男</性别>\r\n<备注>老员工</备注>\r\n  </0001>\r\n"
    "  <0002>\r\n<姓名>乙</姓名>\r\n<性别>女</性别>\r\n  </0002>\r\n"
    "  <0003></0003>\r\n"
    "  <0004>\r\n<姓名>丁</姓名>\r\n<性别>男</性别>\r\n  </0004>\r\n"
    "</车间>\r\n");

const QString kAll = QStringLiteral(
    "<记录查询条件><00><关系></关系><对象>记录名</对象><条件>首部等于</条件><目标>000</目标></00>"
    "</记录查询条件>");

// A record grid with the given header row and no data rows.
std::unique_ptr<FlexGrid> Grid(const QStringList &headers, int rows = 1)
{
    auto grid = std::make_unique<FlexGrid>();
    grid->setCols(int(headers.size()));
    grid->setRows(rows);
    for (int c = 0; c < headers.size(); ++c)
        grid->setTextMatrix(0, c, headers[c]);
    return grid;
}

QStringList RowTexts(const FlexGrid &grid, int row)
{
    QStringList out;
    for (int c = 0; c < grid.Cols(); ++c)
        out << grid.TextMatrix(row, c);
    return out;
}

} // namespace

class RecordGridTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void fillIntoBlankFirstRow();
    void fillAppendsAfterFilledRow();
    void fillWithoutKeyColumn();
    void fillStopsAtTheCap();
    void saveNewRecord();
    void saveKeepsHiddenFieldsAndDropsEmptied();
    void saveRefusals();
    void saveDoesNotOverwriteUnreadableRecord();

    void updateRecordRow();
    void appendRecordRow();
    void gridRowToRecord();
    void deleteGridRow();
    void replaceTrim_data();
    void replaceTrim();
    void tagValueOr_data();
    void tagValueOr();

private:
    std::unique_ptr<ServerFixture> server;
    QStringList sent;
};

void RecordGridTest::initTestCase()
{
    if (!QFileInfo::exists(ServerFixture::binary("Tesselsvr")))
        QSKIP("Tesselsvr is not built");
    server = std::make_unique<ServerFixture>();
    QVERIFY(server->writeText("staff.qex", kStaff));
    QVERIFY(server->writeBytes("empty.qex", QByteArray()));
    QVERIFY(StartAndLogIn(*server));
    SetCommandObserver([this](const QString &request) { sent << request; });
}

void RecordGridTest::cleanupTestCase()
{
    SetCommandObserver({});
    Wck_comm::destroyInstance();
    server.reset();
}

void RecordGridTest::init()
{
    ResetCommandCaches();
    sent.clear();
}

void RecordGridTest::fillIntoBlankFirstRow()
{
    if (!server)
        QSKIP("no server");
    auto grid = Grid({"记录号", "姓名", "性别"}, 2);
    FillGridByQuery(kAll, "staff.qex", "车间", *grid, nullptr, 0);
    // 0003 cannot be read as a record: no row, and 0004 takes the next one.
    QCOMPARE(grid->Rows(), 4);
    QCOMPARE(RowTexts(*grid, 1), (QStringList{"0001", "甲", "男"}));
    QCOMPARE(RowTexts(*grid, 2), (QStringList{"0002", "乙", "女"}));
    QCOMPARE(RowTexts(*grid, 3), (QStringList{"0004", "丁", "男"}));
}

void RecordGridTest::fillAppendsAfterFilledRow()
{
    if (!server)
        QSKIP("no server");
    auto grid = Grid({"记录号", "姓名"}, 2);
    grid->setTextMatrix(1, 1, QStringLiteral("已有"));
    FillGridByQuery(kAll, "staff.qex", "车间", *grid, nullptr, 0);
    QCOMPARE(grid->Rows(), 5);
    QCOMPARE(RowTexts(*grid, 1), (QStringList{"", "已有"}));
    QCOMPARE(RowTexts(*grid, 2), (QStringList{"0001", "甲"}));

    // Only the header row: the first record goes into a new row 1. A query
    // on a missing file leaves the grid as it is.
    auto bare = Grid({"记录号", "姓名"}, 1);
    FillGridByQuery(kAll, "none.qex", "车间", *bare, nullptr, 0);
    QCOMPARE(bare->Rows(), 1);
    FillGridByQuery(kAll, "staff.qex", "车间", *bare, nullptr, 0);
    QCOMPARE(bare->Rows(), 4);
    QCOMPARE(RowTexts(*bare, 1), (QStringList{"0001", "甲"}));
}

void RecordGridTest::fillWithoutKeyColumn()
{
    if (!server)
        QSKIP("no server");
    auto grid = Grid({"姓名", "备注"}, 1);
    FillGridByQuery(kAll, "staff.qex", "车间", *grid, nullptr, -1);
    QCOMPARE(grid->Rows(), 4);
    QCOMPARE(RowTexts(*grid, 1), (QStringList{"甲", "老员工"}));
    QCOMPARE(RowTexts(*grid, 2), (QStringList{"乙", ""}));
}

void RecordGridTest::fillStopsAtTheCap()
{
    if (!server)
        QSKIP("no server");
    QString records;
    for (int k = 0; k <= kMaxFillRecords; ++k)
        records += QStringLiteral("<%1><v>%1</v></%1>\r\n").arg(k, 5, 10, QLatin1Char('0'));
    QVERIFY(server->writeText("big.qex", "<库说明>\r\n</库说明>\r\n<项>\r\n" + records + "</项>\r\n"));
    const QString all = QStringLiteral(
        "<记录查询条件><00><关系></关系><对象>v</对象><条件>非空</条件><目标></目标></00></记录查询条件>");
    auto grid = Grid({"记录号", "v"}, 1);
    FillGridByQuery(all, "big.qex", "项", *grid, nullptr, 0);
    QCOMPARE(grid->Rows(), kMaxFillRecords + 1);
    QCOMPARE(RowTexts(*grid, kMaxFillRecords), (QStringList{"09998", "09998"}));
    QCOMPARE(grid->TopRow(), grid->Rows() - 1);

    // A fill that totals its rows takes every record.
    auto whole = Grid({"记录号", "v"}, 1);
    FillGridByQuery(all, "big.qex", "项", *whole, nullptr, 0, -1);
    QCOMPARE(whole->Rows(), kMaxFillRecords + 2);
    QCOMPARE(RowTexts(*whole, kMaxFillRecords + 1), (QStringList{"09999", "09999"}));
}

void RecordGridTest::saveNewRecord()
{
    if (!server)
        QSKIP("no server");
    auto grid = Grid({"记录号", "姓名", "性别", "备注"}, 2);
    for (int c = 0; c < 4; ++c)
        grid->setTextMatrix(1, c, QStringList{"0009", "庚", "", "新"}[c]);
    QCOMPARE(SaveGridRow("grid.qex", "办公室", QString(), 0, *grid, 1), qint16(0));
    // The file and the item were made; the record holds the non-empty cells.
    QCOMPARE(ApiReadRecord("grid.qex", "办公室", "0009").trimmed(),
             QStringLiteral("<姓名>庚</姓名>\r\n<备注>新</备注>"));
}

void RecordGridTest::saveKeepsHiddenFieldsAndDropsEmptied()
{
    if (!server)
        QSKIP("no server");
    QCOMPARE(ApiCreateRecord("keep.qex", "车间", "0001", "<姓名>甲</姓名>\r\n<性别>男</性别>\r\n<备注>老员工</备注>"),
             qint16(0));
    auto grid = Grid({"记录号", "姓名", "备注", "电话"}, 2);
    for (int c = 0; c < 4; ++c)
        grid->setTextMatrix(1, c, QStringList{"0001", "甲二", "", "123"}[c]);
    QCOMPARE(SaveGridRow("keep.qex", "车间", QString(), 0, *grid, 1), qint16(0));
    const QString stored = ApiReadRecord("keep.qex", "车间", "0001");
    QVERIFY2(stored.contains("<姓名>甲二</姓名>"), qPrintable(stored));
    QVERIFY(stored.contains("<性别>男</性别>"));
    QVERIFY(!stored.contains("备注"));
    QVERIFY(stored.contains("<电话>123</电话>"));
    // A given name wins over the key cell.
    QCOMPARE(SaveGridRow("keep.qex", "车间", "0002", 0, *grid, 1), qint16(0));
    QVERIFY(ApiReadRecord("keep.qex", "车间", "0002").contains("<电话>123</电话>"));
}

void RecordGridTest::saveRefusals()
{
    if (!server)
        QSKIP("no server");
    auto grid = Grid({"记录号", "姓名"}, 2);
    grid->setTextMatrix(1, 1, QStringLiteral("甲"));
    sent.clear();
    QCOMPARE(SaveGridRow("staff.qex", "车间", "0001", 2, *grid, 1), qint16(-1));
    QCOMPARE(SaveGridRow("staff.qex", "车间", QString(), 0, *grid, 1), qint16(-2));
    grid->setTextMatrix(1, 0, QStringLiteral("   "));
    QCOMPARE(SaveGridRow("staff.qex", "车间", QString(), 0, *grid, 1), qint16(-2));
    QCOMPARE(SaveGridRow("staff.qex", "车间", QString(), -1, *grid, 1), qint16(-2));
    QCOMPARE(sent, QStringList());
}

void RecordGridTest::saveDoesNotOverwriteUnreadableRecord()
{
    if (!server)
        QSKIP("no server");
    // A file the server cannot read answers an error that is not "missing":
    // nothing is created and nothing written over it.
    auto grid = Grid({"记录号", "姓名"}, 2);
    grid->setTextMatrix(1, 0, QStringLiteral("0001"));
    grid->setTextMatrix(1, 1, QStringLiteral("甲"));
    sent.clear();
    QCOMPARE(SaveGridRow("empty.qex", "车间", QString(), 0, *grid, 1), qint16(1));
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent[0].startsWith("<命令>读取记录</命令>"));
    QCOMPARE(server->readBytes("empty.qex"), QByteArray());
}

void RecordGridTest::updateRecordRow()
{
    auto grid = Grid({"编号", "记录号", "姓名", "性别"}, 3);
    grid->setTextMatrix(1, 1, QStringLiteral("0001"));
    grid->setTextMatrix(1, 3, QStringLiteral("男"));
    grid->setTextMatrix(2, 1, QStringLiteral("0002"));

    UpdateRecordRow(QString(), *grid, "0001", 1);
    QCOMPARE(grid->Rows(), 3);
    QCOMPARE(RowTexts(*grid, 1), (QStringList{"", "0001", "", "男"}));

    // Found by the "记录号" header: the row is rewritten, absent fields cleared.
    UpdateRecordRow("<姓名>甲</姓名><编号>7</编号>", *grid, "0001", -1);
    QCOMPARE(grid->Rows(), 3);
    QCOMPARE(RowTexts(*grid, 1), (QStringList{"7", "0001", "甲", ""}));
    UpdateRecordRow("<姓名>丙</姓名>", *grid, "0003", 1);
    QCOMPARE(grid->Rows(), 4);
    QCOMPARE(RowTexts(*grid, 3), (QStringList{"", "0003", "丙", ""}));

    // No key column: always a new row.
    auto plain = Grid({"姓名"}, 2);
    plain->setTextMatrix(1, 0, QStringLiteral("甲"));
    UpdateRecordRow("<姓名>甲</姓名>", *plain, "甲", -1);
    QCOMPARE(plain->Rows(), 3);
    QCOMPARE(plain->TextMatrix(2, 0), QStringLiteral("甲"));
}

void RecordGridTest::appendRecordRow()
{
    auto grid = Grid({"姓名", "性别", "备注"}, 6);
    AppendRecordRow(QString(), *grid);
    QCOMPARE(grid->Rows(), 6);
    AppendRecordRow("<性别>女</性别><姓名>乙</姓名>", *grid);
    QCOMPARE(grid->Rows(), 7);
    QCOMPARE(RowTexts(*grid, 6), (QStringList{"乙", "女", ""}));
    QCOMPARE(grid->Row(), 6);
    QCOMPARE(grid->RowSel(), 6);
    QCOMPARE(grid->Col(), grid->FixedCols());
    QCOMPARE(grid->ColSel(), 2);
}

void RecordGridTest::gridRowToRecord()
{
    auto grid = Grid({"姓名", "性别", "", "姓名"}, 2);
    for (int c = 0; c < 4; ++c)
        grid->setTextMatrix(1, c, QStringList{"甲", "", "x", "乙"}[c]);
    // A repeated header replaces the earlier value; empty cells and empty
    // headers add nothing.
    QCOMPARE(GridRowToRecord(*grid, 1), QStringLiteral("<姓名>乙</姓名>"));
    grid->setTextMatrix(1, 1, QStringLiteral("男"));
    QCOMPARE(GridRowToRecord(*grid, 1), QStringLiteral("<姓名>乙</姓名>\r\n<性别>男</性别>"));
    QCOMPARE(GridRowToRecord(*grid, 0), QString());
    QCOMPARE(GridRowToRecord(*grid, 2), QString());
    auto bare = Grid({"姓名"}, 1);
    QCOMPARE(GridRowToRecord(*bare, 1), QString());
}

void RecordGridTest::deleteGridRow()
{
    auto grid = Grid({"序号", "姓名"}, 5);
    for (int r = 1; r <= 4; ++r) {
        grid->setTextMatrix(r, 0, QString::number(r));
        grid->setTextMatrix(r, 1, QStringLiteral("n%1").arg(r));
    }
    DeleteGridRow(*grid, 0, 0);
    DeleteGridRow(*grid, 5, 0);
    QCOMPARE(grid->Rows(), 5);
    DeleteGridRow(*grid, 2, 0);
    QCOMPARE(grid->Rows(), 4);
    QCOMPARE(RowTexts(*grid, 1), (QStringList{"1", "n1"}));
    QCOMPARE(RowTexts(*grid, 2), (QStringList{"2", "n3"}));
    QCOMPARE(RowTexts(*grid, 3), (QStringList{"3", "n4"}));
}

void RecordGridTest::replaceTrim_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::newRow("blanks around") << "a \r\n b" << "\r\n" << " " << "a b";
    QTest::newRow("no occurrence keeps outer blanks") << " a b " << "\r\n" << " " << " a b ";
    QTest::newRow("empty search") << "a\r\nb" << "" << " " << "";
    QTest::newRow("empty text") << "" << "\r\n" << " " << "";
    QTest::newRow("second break moves before the resume point") << "x  \r\n\r\ny" << "\r\n" << " " << "x \r\ny";
    QTest::newRow("tabs stay") << "a\t\r\n\tb" << "\r\n" << " " << "a\t \tb";
    QTest::newRow("several lines") << "a\r\nb\r\nc" << "\r\n" << " " << "a b c";
    QTest::newRow("replacement holds the search text") << "a-b" << "-" << "--" << "a--b";
}

void RecordGridTest::replaceTrim()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QCOMPARE(ReplaceTrim(text, search, replacement), result);
}

void RecordGridTest::tagValueOr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("present") << "<端口>6801</端口>" << "6801";
    QTest::newRow("present but empty") << "<端口></端口>" << "默认";
    QTest::newRow("absent") << "<地址>x</地址>" << "默认";
    QTest::newRow("empty text") << "" << "默认";
}

void RecordGridTest::tagValueOr()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(TagValueOr(text, "端口", "默认"), result);
}

QTEST_MAIN(RecordGridTest)
#include "test_record_grid.moc"
