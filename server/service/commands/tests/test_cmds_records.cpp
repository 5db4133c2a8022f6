// Record commands through the real server: layouts on disk, every result
// code, the old element of 替换记录, lists, searches and refused names.

#include "CommandTestKit.h"

#include <QDir>
#include <QThread>
#include <QtTest>

using namespace cmdtest;

namespace {

const QString kItem = QStringLiteral("上班记录");

QString header()
{
    return QStringLiteral("<库说明>\r\n    <创建人>ADMIN</创建人>\r\n    <创建日期>D</创建日期>\r\n"
                          "    <创建时间>T</创建时间>\r\n</库说明>\r\n");
}

} // namespace

class RecordCommandsTest : public QObject
{
    Q_OBJECT

private:
    Server s;
    std::unique_ptr<WireClient> c;

    QString write(const QString &word, const QString &file, const QString &item, const QString &record,
                  const QString &value)
    {
        return c->request(word, dbArgs(file, item, record) + valueArg(value));
    }
    QString modify(const QString &file, const QString &item, const QString &record, const QString &value)
    {
        return write(QStringLiteral("修改记录"), file, item, record, value);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(s.start(true));
        c = s.admin();
        QVERIFY(c);
    }

    void createRecordLayout()
    {
        QCOMPARE(write(QStringLiteral("创建记录"), QStringLiteral("kq\\2601\\260105.qex"), kItem,
                       QStringLiteral("260105080000"), QStringLiteral("<编号>0001</编号>")),
                 ok(QStringLiteral("记录增加成功")));
        QCOMPARE(withStampsChecked(s.text(QStringLiteral("kq/2601/260105.qex"))),
                 header() + QStringLiteral("<上班记录>\r\n  <260105080000>\r\n<编号>0001</编号>\r\n"
                                           "  </260105080000>\r\n</上班记录>\r\n"));
        QCOMPARE(write(QStringLiteral("创建记录"), QStringLiteral("kq\\2601\\260105.qex"), kItem,
                       QStringLiteral("260105081500"), QStringLiteral("<编号>0002</编号>")),
                 ok(QStringLiteral("记录增加成功")));
        QCOMPARE(write(QStringLiteral("创建记录"), QStringLiteral("kq\\2601\\260105.qex"), kItem,
                       QStringLiteral("260105081500"), QStringLiteral("<编号>0003</编号>")),
                 ok(QStringLiteral("记录修改成功")));
        QCOMPARE(withStampsChecked(s.text(QStringLiteral("kq/2601/260105.qex"))),
                 header() + QStringLiteral("<上班记录>\r\n<260105081500>\r\n<编号>0003</编号>\r\n</260105081500>\r\n"
                                           "  <260105080000>\r\n<编号>0001</编号>\r\n"
                                           "  </260105080000>\r\n</上班记录>\r\n"));
        // The backup holds the file as it was before the last change.
        QVERIFY(s.text(QStringLiteral("kq/2601/260105.BAK")).contains(QStringLiteral("<编号>0002</编号>")));
        QCOMPARE(write(QStringLiteral("创建记录"), QStringLiteral("..\\x.qex"), kItem, QStringLiteral("r"),
                       QStringLiteral("v")),
                 err(QStringLiteral("记录增加错误！")));
    }

    void modifyResults_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reply");
        const QString f = QStringLiteral("m.qex");
        QTest::newRow("replace") << f << QStringLiteral("甲") << QStringLiteral("r1") << QStringLiteral("new")
                                 << ok(QStringLiteral("记录设定成功"));
        QTest::newRow("same value") << f << QStringLiteral("甲") << QStringLiteral("r1") << QStringLiteral("old")
                                    << ok(QStringLiteral("记录设定成功"));
        QTest::newRow("add") << f << QStringLiteral("甲") << QStringLiteral("r9") << QStringLiteral("v")
                             << ok(QStringLiteral("记录创建成功"));
        QTest::newRow("remove") << f << QStringLiteral("甲") << QStringLiteral("r1") << QString()
                                << ok(QStringLiteral("记录删除成功"));
        QTest::newRow("new item") << f << QStringLiteral("乙") << QStringLiteral("r1") << QStringLiteral("v")
                                  << ok(QStringLiteral("项目记录创建"));
        QTest::newRow("no database") << QStringLiteral("none.qex") << QStringLiteral("甲") << QStringLiteral("r1")
                                     << QStringLiteral("v") << err(QStringLiteral("库不存在错误！"));
        QTest::newRow("drive name") << QStringLiteral("C:m.qex") << QStringLiteral("甲") << QStringLiteral("r1")
                                    << QStringLiteral("v") << err(QStringLiteral("库不存在错误！"));
        QTest::newRow("climbing") << QStringLiteral("kq\\..\\m.qex") << QStringLiteral("甲")
                                  << QStringLiteral("r1") << QStringLiteral("v") << err(QStringLiteral("库不存在错误！"));
        QTest::newRow("absolute") << s.fixture.path(f) << QStringLiteral("甲") << QStringLiteral("r1")
                                  << QStringLiteral("v") << err(QStringLiteral("库不存在错误！"));
    }
    void modifyResults()
    {
        QFETCH(QString, file);
        QFETCH(QString, item);
        QFETCH(QString, record);
        QFETCH(QString, value);
        QFETCH(QString, reply);
        const QString start = QStringLiteral("<甲>\r\n<r1>\r\nold\r\n</r1>\r\n</甲>\r\n");
        s.fixture.writeText(QStringLiteral("m.qex"), start);
        QCOMPARE(modify(file, item, record, value), reply);
        if (reply.contains(QStringLiteral("ERROR")))
            QCOMPARE(s.text(QStringLiteral("m.qex")), start);
    }

    void replaceSendsOldElement()
    {
        s.fixture.writeText(QStringLiteral("rp.qex"), QStringLiteral("<甲>\r\n<r1>\r\nold\r\n</r1>\r\n</甲>\r\n"));
        QCOMPARE(write(QStringLiteral("替换记录"), QStringLiteral("rp.qex"), QStringLiteral("甲"), QStringLiteral("r2"),
                       QStringLiteral("v2")),
                 ok(QStringLiteral("记录创建成功")));
        QCOMPARE(write(QStringLiteral("替换记录"), QStringLiteral("rp.qex"), QStringLiteral("甲"), QStringLiteral("r1"),
                       QStringLiteral("new")),
                 QStringLiteral("<r1>\r\nold\r\n</r1>") + ok(QStringLiteral("记录设定成功")));
        QCOMPARE(write(QStringLiteral("替换记录"), QStringLiteral("rp.qex"), QStringLiteral("甲"), QStringLiteral("r1"),
                       QString()),
                 QStringLiteral("<r1>\r\nnew\r\n</r1>") + ok(QStringLiteral("记录删除成功")));
    }

    void deleteRecord()
    {
        s.fixture.writeText(QStringLiteral("del.qex"), QStringLiteral("<甲>\r\n<r1>\r\nv\r\n</r1>\r\n</甲>\r\n"));
        const auto del = [this](const QString &file, const QString &item) {
            return c->request(QStringLiteral("删除记录"), dbArgs(file, item, QStringLiteral("r1")));
        };
        QCOMPARE(del(QStringLiteral("del.qex"), QStringLiteral("甲")), ok(QStringLiteral("记录删除成功")));
        QCOMPARE(del(QStringLiteral("del.qex"), QStringLiteral("甲")), ok(QStringLiteral("记录设定成功")));
        QCOMPARE(del(QStringLiteral("del.qex"), QStringLiteral("丙")), ok(QStringLiteral("记录创建成功")));
        QCOMPARE(del(QStringLiteral("none.qex"), QStringLiteral("甲")), err(QStringLiteral("记录设定错误！")));
        QCOMPARE(s.text(QStringLiteral("del.qex")), QStringLiteral("<甲>\r\n</甲>\r\n<丙>\r\n</丙>\r\n"));
    }

    void reads()
    {
        s.fixture.writeText(QStringLiteral("rd.qex"),
                            QStringLiteral("<甲>\r\n<r1>\r\nv1\r\n</r1>\r\n<r2></r2>\r\n</甲>\r\n<乙>\r\n<r3>x</r3>\r\n</乙>\r\n"));
        const auto read = [this](const QString &word, const QString &file, const QString &item, const QString &rec) {
            return c->request(word, dbArgs(file, item, rec));
        };
        const QString rr = QStringLiteral("读取记录");
        QCOMPARE(read(rr, QStringLiteral("rd.qex"), QStringLiteral("甲"), QStringLiteral("r1")),
                 QStringLiteral("<r1>\r\nv1\r\n</r1>\r\n"));
        QCOMPARE(read(rr, QStringLiteral("rd.qex"), QStringLiteral("甲"), QStringLiteral("r2")),
                 QStringLiteral("<r2></r2>\r\n"));
        QCOMPARE(read(rr, QStringLiteral("rd.qex"), QStringLiteral("甲"), QStringLiteral("r3")),
                 err(QStringLiteral("没有找到记录或记录空")));
        QCOMPARE(read(rr, QStringLiteral("none.qex"), QStringLiteral("甲"), QStringLiteral("r1")),
                 err(QStringLiteral("数据库不存在")));
        for (const QString &bad : {QStringLiteral("\\rd.qex"), QStringLiteral("C:rd.qex"), QStringLiteral("x\\..\\rd.qex")})
            QCOMPARE(read(rr, bad, QStringLiteral("甲"), QStringLiteral("r1")), err(QStringLiteral("数据库不存在")));

        const QString br = QStringLiteral("缓冲读取记录");
        QCOMPARE(read(br, QStringLiteral("rd.qex"), QStringLiteral("甲"), QStringLiteral("r1")),
                 QStringLiteral("<r1>\r\nv1\r\n</r1>\r\n<r2></r2>\r\n"));
        QCOMPARE(read(br, QStringLiteral("rd.qex"), QStringLiteral("甲"), QStringLiteral("r3")),
                 err(QStringLiteral("没有找到记录")));
        QCOMPARE(read(br, QStringLiteral("..\\rd.qex"), QStringLiteral("甲"), QStringLiteral("r1")),
                 err(QStringLiteral("数据库操作错误")));

        QCOMPARE(c->request(QStringLiteral("记录清单"), dbArgs(QStringLiteral("rd.qex"), QStringLiteral("甲"))),
                 QStringLiteral("<记录清单>\r\nr1\r\nr2\r\n</记录清单>\r\n"));
        QCOMPARE(c->request(QStringLiteral("记录清单"), dbArgs(QStringLiteral("rd.qex"), QStringLiteral("丁"))),
                 QStringLiteral("<记录清单>\r\n</记录清单>\r\n") + err(QStringLiteral("指定的项目不存在")));
        QCOMPARE(c->request(QStringLiteral("记录清单"), dbArgs(QStringLiteral("none.qex"), QStringLiteral("甲"))),
                 err(QStringLiteral("数据库操作错误")));
    }

    void linkOutOfTheFolder()
    {
        const QString outside = QStringLiteral("<甲>\r\n<r1>\r\nsecret\r\n</r1>\r\n</甲>\r\n");
        QDir().mkpath(s.fixture.path(s.outside()));
        s.fixture.writeText(s.outside(QStringLiteral("o.qex")), outside);
        QVERIFY(QFile::link(s.fixture.path(s.outside(QStringLiteral("o.qex"))), s.fixture.path(QStringLiteral("lnk.qex"))));
        QCOMPARE(c->request(QStringLiteral("读取记录"), dbArgs(QStringLiteral("lnk.qex"), QStringLiteral("甲"), QStringLiteral("r1"))),
                 err(QStringLiteral("数据库不存在")));
        QCOMPARE(modify(QStringLiteral("lnk.qex"), QStringLiteral("甲"), QStringLiteral("r1"), QStringLiteral("x")),
                 err(QStringLiteral("库不存在错误！")));
        QCOMPARE(write(QStringLiteral("创建记录"), QStringLiteral("lnk.qex"), QStringLiteral("甲"), QStringLiteral("r2"),
                       QStringLiteral("x")),
                 err(QStringLiteral("记录增加错误！")));
        QCOMPARE(s.text(s.outside(QStringLiteral("o.qex"))), outside);
    }

    void longRecordListInPieces()
    {
        QString items = QStringLiteral("<甲>\r\n");
        QString expected = QStringLiteral("<记录清单>\r\n");
        for (int i = 0; i < 2000; ++i) {
            const QString name = QStringLiteral("记录名称%1").arg(i, 5, 10, QLatin1Char('0'));
            items += u'<' + name + QStringLiteral("></") + name + QStringLiteral(">\r\n");
            expected += name + QStringLiteral("\r\n");
        }
        s.fixture.writeText(QStringLiteral("long.qex"), items + QStringLiteral("</甲>\r\n"));
        QCOMPARE(c->request(QStringLiteral("记录清单"), dbArgs(QStringLiteral("long.qex"), QStringLiteral("甲"))),
                 expected + QStringLiteral("</记录清单>\r\n"));
    }

    void searches()
    {
        s.fixture.writeText(QStringLiteral("emp.qex"),
                            QStringLiteral("<行政部>\r\n<0001>\r\n<姓名>张三</姓名>\r\n<工资>3000</工资>\r\n</0001>\r\n"
                                           "<0002>\r\n<姓名>李四</姓名>\r\n<工资>4500</工资>\r\n</0002>\r\n</行政部>\r\n"));
        QCOMPARE(c->request(QStringLiteral("查找记录"), dbArgs(QStringLiteral("emp.qex"), QStringLiteral("行政部"))
                                + tag(QStringLiteral("记录必选项"), QStringLiteral("李"))),
                 QStringLiteral("<记录清单>\r\n0002\r\n</记录清单>\r\n") + ok(QStringLiteral("找到 1个记录")));
        QCOMPARE(c->request(QStringLiteral("查找记录"), dbArgs(QStringLiteral("none.qex"), QStringLiteral("行政部"))),
                 err(QStringLiteral("数据库none.qex不存在")));
        QCOMPARE(c->request(QStringLiteral("查找记录"), dbArgs(QStringLiteral("..\\emp.qex"), QStringLiteral("行政部"))),
                 err(QStringLiteral("数据库..\\emp.qex不存在")));

        const QString cond = tag(QStringLiteral("记录查询条件"),
                                 QStringLiteral("<00><关系></关系><对象>工资</对象><条件>数值大于</条件><目标>4000</目标></00>"));
        QCOMPARE(c->request(QStringLiteral("字段查找"), dbArgs(QStringLiteral("emp.qex"), QStringLiteral("行政部")) + cond),
                 QStringLiteral("<记录清单>\r\n0002\r\n</记录清单>\r\n") + ok(QStringLiteral("找到 1个记录")));
        QCOMPARE(c->request(QStringLiteral("字段查找"), dbArgs(QStringLiteral("emp.qex"), QStringLiteral("无此部")) + cond),
                 QStringLiteral("<记录清单>\r\n</记录清单>\r\n") + err(QStringLiteral("记录查找错误！")));
        QCOMPARE(c->request(QStringLiteral("字段查找"), dbArgs(QStringLiteral("none.qex"), QStringLiteral("行政部")) + cond),
                 err(QStringLiteral("记录查找错误！")));
    }

    void oversizedValueChangesNothing()
    {
        // The head is a send of its own, closed behind its value's opening
        // tag: no request; the value follows, past the length the tag
        // readers accept.
        const QString start = QStringLiteral("<甲>\r\n<r1>\r\nold\r\n</r1>\r\n</甲>\r\n");
        s.fixture.writeText(QStringLiteral("big.qex"), start);
        c->send(QStringLiteral("<命令>修改记录</命令><命令流水号>CmdID:077</命令流水号>")
                + dbArgs(QStringLiteral("big.qex"), QStringLiteral("甲"), QStringLiteral("r1"))
                + QStringLiteral("<记录值>"));
        QThread::msleep(200);
        c->send(QString(2048001, u'x') + QStringLiteral("</记录值>\r\n"));
        const QString reply = c->readUntil(QStringLiteral("</CmdID:077>"), 10000);
        QCOMPARE(reply, QStringLiteral("<CmdID:077>") + err(QStringLiteral("记录保存错误！")) + QStringLiteral("</CmdID:077>"));
        QCOMPARE(s.text(QStringLiteral("big.qex")), start);
        QCOMPARE(c->request(QStringLiteral("读取记录"), dbArgs(QStringLiteral("big.qex"), QStringLiteral("甲"), QStringLiteral("r1"))),
                 QStringLiteral("<r1>\r\nold\r\n</r1>\r\n"));
    }
    void structureBreakingWritesAreRefused_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reply");
        const QString saveError = err(QStringLiteral("记录保存错误！"));
        QTest::newRow("modify: value closes its record")
            << "修改记录" << "shape.qex" << "r1" << "x</r1>\r\n<r9>y" << saveError;
        QTest::newRow("modify: value closes its item")
            << "修改记录" << "shape.qex" << "r1" << "x\r\n</甲>\r\n<乙>" << saveError;
        QTest::newRow("replace: record name with <") << "替换记录" << "shape.qex" << "r<1" << "v" << saveError;
        QTest::newRow("modify: record name with >") << "修改记录" << "shape.qex" << "r1>" << "v" << saveError;
        QTest::newRow("delete: record name with <")
            << "删除记录" << "shape.qex" << "<r1" << QString() << err(QStringLiteral("记录设定错误！"));
        QTest::newRow("create: value closes its record")
            << "创建记录" << "shape.qex" << "r2" << "</r2>" << err(QStringLiteral("记录增加错误！"));
        // Refused before the missing database would be made for it.
        QTest::newRow("create in a missing file: value closes its item")
            << "创建记录" << "nofile.qex" << "r2" << "</甲>" << err(QStringLiteral("记录增加错误！"));
    }
    void structureBreakingWritesAreRefused()
    {
        QFETCH(QString, word);
        QFETCH(QString, file);
        QFETCH(QString, record);
        QFETCH(QString, value);
        QFETCH(QString, reply);
        const QString start = QStringLiteral("<甲>\r\n<r1>\r\nold\r\n</r1>\r\n<r2>\r\ntwo\r\n</r2>\r\n</甲>\r\n");
        s.fixture.writeText(QStringLiteral("shape.qex"), start);
        const QString args = dbArgs(file, QStringLiteral("甲"), record) + (word == u"删除记录" ? QString() : valueArg(value));
        QCOMPARE(c->request(word, args), reply);
        QCOMPARE(s.text(QStringLiteral("shape.qex")), start);
        QVERIFY(!s.exists(QStringLiteral("nofile.qex")));
        QVERIFY(!s.exists(QStringLiteral("shape.BAK")));
        QCOMPARE(c->request(QStringLiteral("记录清单"), dbArgs(QStringLiteral("shape.qex"), QStringLiteral("甲"))),
                 QStringLiteral("<记录清单>\r\nr1\r\nr2\r\n</记录清单>\r\n"));
    }
};

QTEST_GUILESS_MAIN(RecordCommandsTest)
#include "test_cmds_records.moc"
