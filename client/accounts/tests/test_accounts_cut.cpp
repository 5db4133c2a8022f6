// The deposit and materials lists at the program's default EmplMax against
// the real server: a department one past it lists EmplMax and names itself in
// one notice per listing, the part-time pass included; a department of
// exactly EmplMax says nothing. (The walk over every department is the
// employee list's test: a list of two thousand rows takes seconds here.)
#include "AccountsTestEnv.h"

#include <ClientLogin.h>
#include <FlexGrid.h>
#include <FrmYgWz.h>
#include <FrmYgZm.h>
#include <Prompt.h>
#include <ServApi.h>
#include <StaffData.h>

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

namespace {

constexpr int kEmplMax = 1000;

// 大部 one past the limit, all its staff part-time in 小部; 整部 exactly at it.
QString Staff(bool detail)
{
    QString big, whole;
    for (int i = 1; i <= kEmplMax + 1; ++i) {
        const QString no = QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'));
        big += detail ? Detail(no, u"员工"_qs + no, u"大部"_qs, u"0.00"_qs, u"0.00"_qs, u"0.00"_qs, {}, u"小部"_qs)
                      : Brief(no, u"员工"_qs + no, u"大部"_qs, u"小部"_qs);
    }
    for (int i = 1; i <= kEmplMax; ++i) {
        const QString no = QStringLiteral("W%1").arg(i, 4, 10, QLatin1Char('0'));
        whole += detail ? Detail(no, u"员工"_qs + no, u"整部"_qs, u"0.00"_qs, u"0.00"_qs, u"0.00"_qs)
                        : Brief(no, u"员工"_qs + no, u"整部"_qs);
    }
    const QString small = detail ? Detail(u"S1"_qs, u"小一"_qs, u"小部"_qs, u"0.00"_qs, u"0.00"_qs, u"0.00"_qs)
                                 : Brief(u"S1"_qs, u"小一"_qs, u"小部"_qs);
    return Db(Item(u"大部"_qs, big) + Item(u"小部"_qs, small) + Item(u"整部"_qs, whole));
}

template<typename Window>
void List(Window &w, const QString &department)
{
    w.ComBm()->setCurrentIndex(w.ComBm()->findText(department));
    w.ComBm_Click();
}

} // namespace

class AccountsCutTest : public QObject
{
    Q_OBJECT

    ServerFixture m_server;
    TestEnv m_env;

private slots:
    void initTestCase()
    {
        m_env.settings[u"EmplMax"_qs] = QString::number(kEmplMax);
        QVERIFY(m_server.writeText(u"USER.QEX"_qs, OperatorFile()));
        QVERIFY(m_server.writeText(u"Ygxx/YgJmxx.QEX"_qs, Staff(false)));
        QVERIFY(m_server.writeText(u"Ygxx/Ygxx.QEX"_qs, Staff(true)));
        QVERIFY(m_server.start());
        SetResponseTimeoutMs(5000);
        QCOMPARE(ApiConnect("127.0.0.1", m_server.port()), qint16(0));
        QCOMPARE(ApiLogin("ADMIN", "pw"), qint16(kLoginAccepted));
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    }

    void listsShowTheLimitAndNameWhatTheyCut_data()
    {
        QTest::addColumn<bool>("deposits");
        QTest::addColumn<QString>("department");
        QTest::addColumn<int>("employees");
        QTest::addColumn<QStringList>("cut");
        for (const bool deposits : {true, false}) {
            const char *window = deposits ? "deposits" : "materials";
            QTest::addRow("%s, one past the limit", window) << deposits << u"大部"_qs << kEmplMax << QStringList{u"大部"_qs};
            QTest::addRow("%s, part-time one past the limit", window)
                << deposits << u"小部"_qs << 1 + kEmplMax << QStringList{PartTimeName(u"大部"_qs)};
        }
        // The two windows share the walk: the bound itself once.
        QTest::addRow("deposits, exactly the limit") << true << u"整部"_qs << kEmplMax << QStringList{};
    }
    void listsShowTheLimitAndNameWhatTheyCut()
    {
        QFETCH(bool, deposits);
        QFETCH(QString, department);
        QFETCH(int, employees);
        QFETCH(QStringList, cut);
        Prompt::clearHistory();
        int rows = 0;
        if (deposits) {
            FrmYgZm w;
            List(w, department);
            rows = w.ZmxxQd()->Rows() - 1;
        } else {
            // Without issues each employee shows as one row.
            FrmYgWz w;
            w.JzFlag()->setChecked(true);
            List(w, department);
            rows = w.WzxxQd()->Rows() - 1;
        }
        QCOMPARE(rows, employees);
        if (cut.isEmpty()) {
            QVERIFY(Prompt::history().isEmpty());
            return;
        }
        QCOMPARE(Prompt::history().size(), 1);
        QCOMPARE(Prompt::last().text, ListingGaps::CutNotice(cut, kEmplMax));
    }
};

QTEST_MAIN(AccountsCutTest)
#include "test_accounts_cut.moc"
