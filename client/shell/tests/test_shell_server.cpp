#include "NetShellServer.h"

#include <FakeWireServer.h>
#include <ServApi.h>
#include <ServApiCommands.h>
#include <Wck_comm.h>

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// The operator list as the login window's combo box gets it from the shell's
// server, whatever blanks the operator file's names carry.
class ShellServerTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Wck_comm::destroyInstance();
        ResetCommandCaches();
        SetResponseTimeoutMs(5000);
        m_fake = std::make_unique<FakeWireServer>();
        m_fake->handler = [this](const QString &word, const QString &, QString &body) {
            if (word != u"用户清单")
                return false;
            ++m_fetches;
            body = u"<记录清单>"_s + m_list + u"</记录清单>\r\n"_s;
            return true;
        };
        m_fetches = 0;
        QVERIFY(m_fake->listen());
        QCOMPARE(ApiConnect(u"127.0.0.1"_s, m_fake->port()), qint16(0));
    }

    void cleanup()
    {
        Wck_comm::destroyInstance();
        m_fake.reset();
    }

    void operatorNames_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << u"\r\nADMIN\r\nNOPW\r\n"_s << QStringList{u"ADMIN"_s, u"NOPW"_s};
        QTest::newRow("blanks around names") << u"\r\n  ADMIN \r\n\tNOPW\r\n"_s
                                             << QStringList{u"ADMIN"_s, u"NOPW"_s};
        // A blank line must not end the list before the names after it.
        QTest::newRow("blank line between") << u"\r\nADMIN\r\n   \r\nNOPW\r\n"_s
                                            << QStringList{u"ADMIN"_s, u"NOPW"_s};
        QTest::newRow("empty list") << QString() << QStringList{};
    }

    void operatorNames()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, names);
        m_list = list;
        NetShellServer server;
        QStringList got;
        for (int i = 1; i <= names.size() + 1; ++i)
            got << server.listOperators(i);
        QCOMPARE(got, names + QStringList{QString()});
        QCOMPARE(m_fetches, 1);
        QCOMPARE(server.listOperators(0), QString());
    }

private:
    std::unique_ptr<FakeWireServer> m_fake;
    QString m_list;
    int m_fetches = 0;
};

QTEST_MAIN(ShellServerTest)
#include "test_shell_server.moc"
