#include "ClientTagText.h"
#include "CmnQuery.h"
#include "CmnSubQuery.h"
#include "ConditionPanel.h"
#include "GridFixture.h"
#include "Prompt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

void pick(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    if (i >= 0)
        box->setCurrentIndex(i);
    else
        box->setCurrentText(text);
}

void entry(ConditionPanel &p, const QString &rlt, const QString &fld, const QString &cnd, const QString &vl)
{
    if (rlt.isEmpty())
        p.Rlt()->setCurrentIndex(-1);
    else
        pick(p.Rlt(), rlt);
    pick(p.Fld(), fld);
    pick(p.Cnd(), cnd);
    p.Vl()->setCurrentText(vl);
}

} // namespace

class TestCmnQuery : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Prompt::setScript({});
        Prompt::clearHistory();
        CmnQuery &q = CmnQuery::instance();
        q.hide();
        q.Unload();
        q.Fld()->addItems({u"记录名"_qs, u"编号"_qs, u"姓名"_qs, u"日期"_qs});
        q.setWindowTitle(u"系统操作记录查询"_qs);
    }

    void addingChecksTheEntry()
    {
        CmnQuery &q = CmnQuery::instance();
        ConditionPanel &p = q.panel();
        QCOMPARE(GridRow(*q.CondGrd(), 0), (QStringList{u"关系"_qs, u"对象"_qs, u"条件"_qs, u"目标"_qs}));
        QCOMPARE(q.Rlt()->currentText(), u"并且"_qs);
        QCOMPARE(q.Cnd()->count(), 26);

        entry(p, u"并且"_qs, u"姓名"_qs, u"数值最大"_qs, QString());
        q.Add_cmd_Click();
        QCOMPARE(q.CondGrd()->Rows(), 1);
        entry(p, u"并且"_qs, u"姓名"_qs, u"为空"_qs, QString());
        q.Add_cmd_Click();
        QCOMPARE(q.CondGrd()->Rows(), 2);
        QCOMPARE(GridRow(*q.CondGrd(), 1), (QStringList{u"并且"_qs, u"姓名"_qs, u"为空"_qs, QString()}));
        QCOMPARE(q.CondGrd()->FixedRows(), 1);
        // The entry is reset after an add.
        QCOMPARE((QStringList{q.Rlt()->currentText(), q.Fld()->currentText(), q.Cnd()->currentText(),
                              q.Vl()->currentText()}),
                 (QStringList{u"并且"_qs, QString(), QString(), QString()}));

        entry(p, u"并且"_qs, u"编号"_qs, u"等于"_qs, u"007"_qs);
        q.Add_cmd_Click();
        entry(p, u"并且"_qs, u"编号"_qs, u"等于"_qs, u"007"_qs);
        q.Add_cmd_Click();
        QCOMPARE(Prompt::last().text, u"完全重复的条件！"_qs);
        QCOMPARE(Prompt::last().title, u"注意"_qs);
        QCOMPARE(q.CondGrd()->Rows(), 3);
        QVERIFY(q.Fld()->currentText().isEmpty());
        // Another relation makes it another condition.
        entry(p, u"或者"_qs, u"编号"_qs, u"等于"_qs, u"007"_qs);
        q.Add_cmd_Click();
        QCOMPARE(q.CondGrd()->Rows(), 4);
        QCOMPARE(q.Vl()->count(), 1);
        QCOMPARE(q.Vl()->itemText(0), u"007"_qs);

        // Typed markup stays text.
        entry(p, u"并且"_qs, u"姓名"_qs, u"包含"_qs, u"</目标>"_qs);
        q.Add_cmd_Click();
        QCOMPARE(q.CondGrd()->TextMatrix(4, 3), u"＜/目标＞"_qs);
    }

    void removingConditions()
    {
        CmnQuery &q = CmnQuery::instance();
        ConditionPanel &p = q.panel();
        entry(p, u"并且"_qs, u"姓名"_qs, u"非空"_qs, QString());
        q.Add_cmd_Click();
        p.removeCondition(0);
        QCOMPARE(q.CondGrd()->Rows(), 2);
        p.removeCondition(1);
        QCOMPARE(q.CondGrd()->Rows(), 1);
        QCOMPARE(q.CondGrd()->FixedRows(), 0);
        QCOMPARE(GridRow(*q.CondGrd(), 0), (QStringList{u"关系"_qs, u"对象"_qs, u"条件"_qs, u"目标"_qs}));
        for (const QString &v : {u"1"_qs, u"2"_qs, u"3"_qs}) {
            entry(p, u"并且"_qs, u"姓名"_qs, u"等于"_qs, v);
            q.Add_cmd_Click();
        }
        p.removeCondition(2);
        QCOMPARE(GridColumn(*q.CondGrd(), 3), (QStringList{u"目标"_qs, u"1"_qs, u"3"_qs}));
    }

    void atMostHundredConditions()
    {
        CmnQuery &q = CmnQuery::instance();
        ConditionPanel &p = q.panel();
        for (int i = 0; i < 100; ++i) {
            entry(p, u"并且"_qs, u"姓名"_qs, u"等于"_qs, QString::number(i));
            q.Add_cmd_Click();
        }
        QCOMPARE(q.CondGrd()->Rows(), 101);
        QVERIFY(Prompt::history().isEmpty());
        entry(p, u"并且"_qs, u"姓名"_qs, u"等于"_qs, u"x"_qs);
        q.Add_cmd_Click();
        QCOMPARE(Prompt::last().text, u"最多100个条件！"_qs);
        QCOMPARE(q.CondGrd()->Rows(), 101);
        QCOMPARE(q.Fld()->currentText(), u"姓名"_qs);
        q.Search_cmd_Click();
        const QString text = q.Tag();
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(text, u"99"_qs), u"目标"_qs), u"99"_qs);
        QVERIFY(!text.contains(u"<100>"_qs));
    }

    void dateQuestion_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("listed");
        QTest::newRow("accepted") << u"2006.3.5"_qs << int(Prompt::Ok) << true << u"2006-03-05"_qs;
        QTest::newRow("declined") << u"2006-03-05 08:30:00"_qs << int(Prompt::Cancel) << true
                                  << u"2006-03-05 08:30:00"_qs;
        QTest::newRow("time accepted") << u"8:30"_qs << int(Prompt::Ok) << true << u"08:30:00"_qs;
        QTest::newRow("standard already") << u"2006-03-05"_qs << int(Prompt::Ok) << false << u"2006-03-05"_qs;
        QTest::newRow("a number") << u"12.5"_qs << int(Prompt::Ok) << false << u"12.5"_qs;
    }

    void dateQuestion()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QString, listed);
        CmnQuery &q = CmnQuery::instance();
        Prompt::scriptAnswers({Prompt::Button(answer)});
        entry(q.panel(), u"并且"_qs, u"日期"_qs, u"等于"_qs, typed);
        q.Add_cmd_Click();
        QCOMPARE(Prompt::history().size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(Prompt::last().text, u"您输入的可能是不标准的日期/时间参数，需要规范为标准形式吗？"_qs);
            QCOMPARE(Prompt::last().title, u"自动日期时间格式调整"_qs);
        }
        QCOMPARE(q.CondGrd()->TextMatrix(1, 3), listed);
    }

    void finishingWritesTheQueryAndLogs()
    {
        CmnQuery &q = CmnQuery::instance();
        QStringList logged;
        q.setLogWriter([&](const QString &c, const QString &r) { logged << c << r; });
        q.setFldTag(u"编号"_qs);
        entry(q.panel(), u"并且"_qs, u"编号"_qs, u"等于"_qs, u"007"_qs);
        q.Add_cmd_Click();
        entry(q.panel(), u"或者"_qs, u"记录名"_qs, u"首部等于"_qs, u"00"_qs);
        q.Add_cmd_Click();
        q.show();
        q.Search_cmd_Click();
        QVERIFY(!q.isVisible());
        QCOMPARE(q.Tag(), u"<记录查询条件><00>\r\n <关系>并且</关系>\r\n <对象>记录名</对象>\r\n <条件>等于</条件>\r\n"
                          " <目标>007</目标>\r\n</00>\r\n<01>\r\n <关系>或者</关系>\r\n <对象>记录名</对象>\r\n"
                          " <条件>首部等于</条件>\r\n <目标>00</目标>\r\n</01>\r\n</记录查询条件>\r\n"_qs);
        QCOMPARE(q.CondGrd()->Rows(), 1);
        QCOMPARE(logged, (QStringList{u"执行查询功能"_qs, u"系统操作记录查询"_qs}));

        // Nothing at all: the bare root, which still runs a search.
        q.Search_cmd_Click();
        QCOMPARE(q.Tag(), u"<记录查询条件></记录查询条件>\r\n"_qs);
        q.setLogWriter({});
    }

    void keywordsAndTheirHistory()
    {
        CmnQuery &q = CmnQuery::instance();
        q.setLogWriter({});
        q.BxTj()->setCurrentText(u" 张,李 "_qs);
        q.PcTj()->setCurrentText(u"王"_qs);
        q.Timer1_Timer();
        QVERIFY(q.Kscxtj()->isEnabled());
        QVERIFY(!q.Zhcxtj()->isEnabled());
        QVERIFY(q.Search_cmd()->isEnabled());
        q.Search_cmd_Click();
        QCOMPARE(q.Tag(), u"<记录查询条件><必选条件> 张,李 </必选条件>\r\n<排除条件>王</排除条件>\r\n</记录查询条件>\r\n"_qs);
        QCOMPARE(q.BxTj()->count(), 1);
        QCOMPARE(q.BxTj()->itemText(0), u"张,李"_qs);
        QCOMPARE(q.RxTj()->count(), 0);
        QVERIFY(q.BxTj()->currentText().isEmpty());
        // A condition listed locks the keyword frame.
        entry(q.panel(), u"并且"_qs, u"姓名"_qs, u"非空"_qs, QString());
        q.Add_cmd_Click();
        q.Timer1_Timer();
        QVERIFY(!q.Kscxtj()->isEnabled());
        QVERIFY(q.Zhcxtj()->isEnabled());
        q.Clear_cmd_Click();
        q.Timer1_Timer();
        QVERIFY(q.Kscxtj()->isEnabled() && q.Zhcxtj()->isEnabled());
        QVERIFY(!q.Search_cmd()->isEnabled());
        QVERIFY(!q.Search_lb()->isEnabled());
    }

    void enablingRules_data()
    {
        QTest::addColumn<QString>("fld");
        QTest::addColumn<QString>("cnd");
        QTest::addColumn<QString>("vl");
        QTest::addColumn<bool>("add");
        QTest::newRow("empty needs nothing") << u"姓名"_qs << u"为空"_qs << QString() << true;
        QTest::newRow("largest needs nothing") << u"姓名"_qs << u"最大"_qs << QString() << true;
        QTest::newRow("numeric largest needs a target") << u"姓名"_qs << u"数值最大"_qs << QString() << false;
        QTest::newRow("target given") << u"姓名"_qs << u"等于"_qs << u"x"_qs << true;
        QTest::newRow("no field") << QString() << u"为空"_qs << QString() << false;
        QTest::newRow("no word") << u"姓名"_qs << QString() << u"x"_qs << false;
    }

    void enablingRules()
    {
        QFETCH(QString, fld);
        QFETCH(QString, cnd);
        QFETCH(QString, vl);
        QFETCH(bool, add);
        CmnQuery &q = CmnQuery::instance();
        q.Fld()->setCurrentIndex(q.Fld()->findText(fld));
        q.Cnd()->setCurrentIndex(q.Cnd()->findText(cnd));
        q.Vl()->setCurrentText(vl);
        q.Timer1_Timer();
        QCOMPARE(q.Add_cmd()->isEnabled(), add);
        QCOMPARE(q.Add_lb()->isEnabled(), add);
        q.DateFrm()->setEnabled(false);
        q.Timer1_Timer();
        QVERIFY(q.DateFrm()->isHidden() && !q.Image1()->isHidden());
    }

    void keysOfTheEntryBoxes()
    {
        CmnQuery &q = CmnQuery::instance();
        q.show();
        QVERIFY(QTest::qWaitForWindowExposed(&q, 2000));
        q.Fld()->setCurrentIndex(2);
        QTest::keyClick(q.Fld(), Qt::Key_A);
        QCOMPARE(q.Fld()->currentText(), u"姓名"_qs);
        pick(q.Cnd(), u"非空"_qs);
        q.Vl()->setFocus();
        QTest::keyClick(q.Vl()->lineEdit(), Qt::Key_Return);
        QCOMPARE(q.CondGrd()->Rows(), 2);
        const QString shots = qEnvironmentVariable("TESSEL_SHOT_DIR");
        if (!shots.isEmpty()) {
            entry(q.panel(), u"或者"_qs, u"日期"_qs, u"等于"_qs, u"2006-03-05"_qs);
            q.Add_cmd_Click();
            q.DateFrm()->setEnabled(true);
            q.Timer1_Timer();
            QTest::qWait(100);
            q.grab().save(shots + u"/cmnquery.png"_qs);
            q.DateFrm()->setEnabled(false);
            q.Timer1_Timer();
            QTest::qWait(100);
            q.grab().save(shots + u"/cmnquery_image.png"_qs);
            CmnSubQuery &s = CmnSubQuery::instance();
            s.FlmcQd()->addItem(u"物资领用"_qs);
            s.show();
            QTest::qWait(100);
            s.grab().save(shots + u"/cmnsubquery.png"_qs);
            s.hide();
        }
        q.hide();
    }

    void closeCancels()
    {
        CmnQuery &q = CmnQuery::instance();
        q.setTag(u"old"_qs);
        q.Vl()->addItem(u"history"_qs);
        entry(q.panel(), u"并且"_qs, u"姓名"_qs, u"非空"_qs, QString());
        q.Add_cmd_Click();
        pick(q.Fld(), u"编号"_qs);
        bool stillThere = false;
        q.modalDisplay().setDriver([&](QWidget &w) {
            QVERIFY(!w.close());
            stillThere = true;
        });
        q.showModal();
        QVERIFY(stillThere);
        QVERIFY(!q.isVisible());
        QVERIFY(q.Tag().isEmpty());
        QCOMPARE(q.CondGrd()->Rows(), 1);
        // The entry and the histories stay while the window stays loaded.
        QCOMPARE(q.Fld()->currentText(), u"编号"_qs);
        QCOMPARE(q.Vl()->findText(u"history"_qs), 0);
        // A close while hidden unloads: a fresh window next time.
        q.Unload();
        QCOMPARE(q.Vl()->count(), 0);
        QCOMPARE(q.Fld()->count(), 0);
        QCOMPARE(q.windowTitle(), QString());
        q.modalDisplay().setDriver({});
    }

    void subQueryRegistersFieldsAndBuildsItsText()
    {
        CmnSubQuery &s = CmnSubQuery::instance();
        s.Unload();
        s.RegisterSubFields(u"物资领用"_qs, {u"名称"_qs, u"数量"_qs});
        s.RegisterSubFields(u"培训"_qs, {u"课程"_qs});
        QCOMPARE(s.subFieldLists(), u"<物资领用><名称> 1</名称>\r\n<数量> 2</数量></物资领用>\r\n<培训><课程> 1</课程></培训>"_qs);

        s.FlmcQd()->addItem(u"未登记"_qs);
        s.FlmcQd()->setCurrentIndex(2);
        s.FlmcQd_Click();
        QCOMPARE(s.Fld()->count(), 0);
        s.FlmcQd()->setCurrentIndex(0);
        s.FlmcQd_Click();
        QCOMPARE(s.Fld()->count(), 2);
        QCOMPARE(s.Fld()->itemText(1), u"数量"_qs);

        entry(s.panel(), u"并且"_qs, u"数量"_qs, u"数值大于"_qs, u"1"_qs);
        s.Add_cmd_Click();
        QVERIFY(s.Rlt()->currentText().isEmpty());
        entry(s.panel(), QString(), u"名称"_qs, u"包含"_qs, u"笔"_qs);
        s.Add_cmd_Click();
        s.Timer1_Timer();
        QVERIFY(s.Search_cmd()->isEnabled());
        s.Search_cmd_Click();
        QCOMPARE(s.Tag(), u"<记录查询条件><00>\r\n <关系>并且</关系>\r\n <对象>数量</对象>\r\n <条件>数值大于</条件>\r\n"
                          " <目标>1</目标>\r\n</00>\r\n<01>\r\n <对象>名称</对象>\r\n <条件>包含</条件>\r\n"
                          " <目标>笔</目标>\r\n</01>\r\n</记录查询条件>\r\n<记录查询字段>物资领用</记录查询字段>\r\n"_qs);
        QCOMPARE(s.CondGrd()->Rows(), 1);
        s.Timer1_Timer();
        QVERIFY(!s.Search_cmd()->isEnabled());
        s.Search_cmd_Click();
        QVERIFY(s.Tag().isEmpty());
    }

    void subQueryRemovesTheCurrentRow()
    {
        CmnSubQuery &s = CmnSubQuery::instance();
        s.Unload();
        s.Fld()->addItems({u"名称"_qs});
        for (const QString &v : {u"a"_qs, u"b"_qs}) {
            entry(s.panel(), QString(), u"名称"_qs, u"等于"_qs, v);
            s.Add_cmd_Click();
        }
        s.CondGrd()->setRow(1);
        s.CondGrd_DblClick();
        s.CondGrd_DblClick();
        QCOMPARE(s.CondGrd()->Rows(), 1);
        QCOMPARE(s.CondGrd()->FixedRows(), 1);
    }
};

QTEST_MAIN(TestCmnQuery)
#include "test_cmnquery.moc"
