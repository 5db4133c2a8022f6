#include "MdiTestSupport.h"

#include "SetPass.h"

#include <ClientTagText.h>
#include <Clock.h>
#include <Prompt.h>
#include <ShellServer.h>

#include <QAction>
#include <QToolButton>

namespace {

const QString kKeeperFields = u"<姓名>门卫甲</姓名>\r\n<部门>保卫科</部门>\r\n<密码>Old-1</密码>\r\n"
                              u"<岗位码>修改密码\r\n门卫操作\r\n</岗位码>\r\n<IP地址></IP地址>\r\n"
                              u"<MAC地址></MAC地址>\r\n<限制时段>25:00</限制时段>\r\n"_qs;
const QString kAdminFields = u"<姓名>管理员</姓名>\r\n<密码>Adm-1</密码>\r\n<岗位码>用户管理\r\n修改密码\r\n"
                             u"</岗位码>\r\n<限制时段>25:00</限制时段>\r\n"_qs;

QMap<QString, QString> fieldsOf(const QString &record)
{
    QMap<QString, QString> out;
    for (int n = 1; !ClientTagName(record, n).isEmpty(); ++n) {
        const QString tag = ClientTagName(record, n);
        out.insert(tag, ClientGetTagValue(record, tag));
    }
    return out;
}

// A server that reads and writes as a test says, for the failures the real
// one gives no way to bring about.
class ScriptedServer : public ShellServer
{
public:
    QString record;
    qint16 writeResult = 0;
    QStringList written;
    QStringList logged;

    bool connected() const override { return true; }
    void startConnection(const QString &, quint16, const QString &) override {}
    void setConnectionWindowVisible(bool) override {}
    void setTrace(bool) override {}
    QString localIP() const override { return u"127.0.0.1"_qs; }
    QString prodId() const override { return {}; }
    qint16 login(const QString &, const QString &) override { return 0; }
    QString listOperators(int) override { return {}; }
    QString userFileName() override { return u"USER.QEX"_qs; }
    QString readRecord(const QString &, const QString &item, const QString &) override
    {
        return item == u"操作员定义" ? record : u"<ERROR>没有找到记录</ERROR>\r\n"_qs;
    }
    qint16 createDatabase(const QString &) override { return 0; }
    qint16 createItem(const QString &, const QString &, const QString &) override { return 0; }
    qint16 modifyRecord(const QString &file, const QString &, const QString &rec, const QString &value) override
    {
        if (file.startsWith(u"KqLogRec"))
            logged << ClientGetTagValue(value, u"备注"_qs);
        else
            written << rec + u'=' + value;
        return file.startsWith(u"KqLogRec") ? qint16(0) : writeResult;
    }
};

} // namespace

class TestSetPassServer : public QObject
{
    Q_OBJECT

private:
    MdiRig rig;
    QPointer<SetPass> m_window;

    QString storedRecord(const QString &user)
    {
        return ClientGetTagValue(ClientGetTagValue(rig.fixture.readText(u"USER.QEX"_qs), u"操作员定义"_qs), user);
    }

    // How many password-change entries of the day carry this remark.
    int logged(const QString &remark)
    {
        const QString day = rig.fixture.readText(u"KqLogRec/"_qs + Clock::today().toString(u"yy/MM/yyMMdd"_qs)
                                                 + u".qex"_qs);
        const QString item = ClientGetTagValue(day, u"操作记录信息"_qs);
        int count = 0;
        for (int n = 1; !ClientTagName(item, n).isEmpty(); ++n) {
            const QString rec = ClientGetTagValue(item, ClientTagName(item, n));
            if (ClientGetTagValue(rec, u"操作内容"_qs) == u"修改密码" && ClientGetTagValue(rec, u"备注"_qs) == remark)
                ++count;
        }
        return count;
    }

    // Logged in as `user`, the password window opened from the main menu.
    bool open(const QString &user, const QString &password)
    {
        if (m_window)
            m_window->close();
        if (!QTest::qWaitFor([this] { return !m_window; }, 2000))
            return false;
        if (!rig.logIn(user, password))
            return false;
        rig.main().menuEntry(u"Pass_cmd"_qs)->trigger();
        m_window = qobject_cast<SetPass *>(rig.features().window(u"SetPass"_qs));
        Prompt::clearHistory();
        return m_window && m_window->isVisible();
    }

    void type(const QString &oldPass, const QString &newPass, const QString &again)
    {
        m_window->OldPass()->setText(oldPass);
        m_window->NewPass()->setText(newPass);
        m_window->ReTypePass()->setText(again);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(rig.start({{u"KEEPER"_qs, kKeeperFields}, {u"ADMIN"_qs, kAdminFields}}),
                 qPrintable(rig.fixture.serverOutput()));
    }

    void cleanupTestCase()
    {
        delete m_window.data();
        rig.stop();
    }

    void window()
    {
        QVERIFY(open(u"KEEPER"_qs, u"Old-1"_qs));
        QCOMPARE(m_window->windowTitle(), u"修改个人密码"_qs);
        QCOMPARE(m_window->UserName()->text(), u"门卫甲"_qs);
        QCOMPARE(m_window->UserID()->text(), u"KEEPER"_qs);
        QCOMPARE(m_window->windowHandle()->transientParent(), rig.main().windowHandle());
        const QPair<QLineEdit *, QChar> masks[] = {
            {m_window->OldPass(), u'*'}, {m_window->NewPass(), u'-'}, {m_window->ReTypePass(), u'*'}};
        for (const auto &[box, mask] : masks) {
            QCOMPARE(box->echoMode(), QLineEdit::Password);
            QCOMPARE(QChar(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box)), mask);
        }
        QCOMPARE(m_window->Image1()->toolTip(), u"执行设定密码操作"_qs);
    }

    // The plain operator writes the own record back as the server's rights
    // allow; the administrator's record goes the same way.
    void changeKeepsEveryOtherField_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("oldPass");
        QTest::addColumn<QString>("newPass");
        QTest::newRow("plain operator") << u"KEEPER"_qs << u"Old-1"_qs << u"新的 pass-2"_qs;
        QTest::newRow("administrator") << u"ADMIN"_qs << u"Adm-1"_qs << u"Adm-2"_qs;
    }

    void changeKeepsEveryOtherField()
    {
        QFETCH(QString, user);
        QFETCH(QString, oldPass);
        QFETCH(QString, newPass);
        const QMap<QString, QString> before = fieldsOf(storedRecord(user));
        const int successes = logged(u"成功"_qs);
        QVERIFY(open(user, oldPass));
        type(oldPass, newPass, newPass);
        m_window->Image1()->click();
        QCOMPARE(Prompt::last().text, u"密码成功修改！"_qs);
        QCOMPARE(Prompt::last().title, QString::fromUtf16(kProgramTitle));
        QTRY_VERIFY(!m_window);
        QCOMPARE(logged(u"成功"_qs), successes + 1);

        QMap<QString, QString> after = fieldsOf(storedRecord(user));
        QCOMPARE(after.take(u"密码"_qs), newPass);
        QMap<QString, QString> expected = before;
        expected.remove(u"密码"_qs);
        QCOMPARE(after, expected);
        QCOMPARE(rig.server.login(user, oldPass), qint16(-1));
        QCOMPARE(rig.server.login(user, newPass), qint16(0));

        // The next opening starts with empty boxes.
        QVERIFY(open(user, newPass));
        QVERIFY(m_window->OldPass()->text().isEmpty());
        QVERIFY(m_window->NewPass()->text().isEmpty());
    }

    void wrongOldPasswordClearsAllBoxes()
    {
        QVERIFY(open(u"ADMIN"_qs, u"Adm-2"_qs));
        const QString before = storedRecord(u"ADMIN"_qs);
        const int failures = logged(u"验证失败"_qs);
        type(u"Adm-1"_qs, u"Adm-3"_qs, u"Adm-3"_qs);
        m_window->Image1()->click();
        QCOMPARE(Prompt::last().text, u"用户名与密码不匹配！"_qs);
        QCOMPARE(Prompt::last().title, u"验证失败！"_qs);
        QCOMPARE(Prompt::last().icon, Prompt::Critical);
        QVERIFY(m_window);
        QVERIFY(m_window->isVisible());
        QVERIFY(m_window->OldPass()->text().isEmpty());
        QVERIFY(m_window->NewPass()->text().isEmpty());
        QVERIFY(m_window->ReTypePass()->text().isEmpty());
        QVERIFY(m_window->Image1()->isEnabled());
        QCOMPARE(logged(u"验证失败"_qs), failures + 1);
        QCOMPARE(storedRecord(u"ADMIN"_qs), before);
    }

    void refusedBeforeTheServer_data()
    {
        QTest::addColumn<QString>("newPass");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("repetition differs") << u"Adm-3"_qs << u"Adm-4"_qs << u"新密码和再确认的密码不相同？"_qs
                                            << true;
        QTest::newRow("empty") << QString() << QString() << u"新密码不能为空！"_qs << false;
        QTest::newRow("too long") << QString(65, u'x') << QString(65, u'x') << u"新密码不能超过64个字符！"_qs
                                  << false;
        QTest::newRow("tag") << u"a</密码><岗位码>用户管理"_qs << u"a</密码><岗位码>用户管理"_qs
                             << u"新密码中不能含有“<”或“>”！"_qs << false;
    }

    // Nothing reaches the server: the record and the log stay as they were.
    void refusedBeforeTheServer()
    {
        QFETCH(QString, newPass);
        QFETCH(QString, again);
        QFETCH(QString, message);
        QFETCH(bool, cleared);
        QVERIFY(open(u"ADMIN"_qs, u"Adm-2"_qs));
        const QString before = storedRecord(u"ADMIN"_qs);
        const QString day = u"KqLogRec/"_qs + Clock::today().toString(u"yy/MM/yyMMdd"_qs) + u".qex"_qs;
        const QString log = rig.fixture.readText(day);
        type(u"Adm-2"_qs, newPass, again);
        m_window->Image1()->click();
        QCOMPARE(Prompt::last().text, message);
        QCOMPARE(Prompt::last().title, QString::fromUtf16(kProgramTitle));
        QVERIFY(m_window && m_window->isVisible());
        QCOMPARE(m_window->OldPass()->text(), u"Adm-2"_qs);
        QCOMPARE(m_window->NewPass()->text().isEmpty(), cleared || newPass.isEmpty());
        QCOMPARE(storedRecord(u"ADMIN"_qs), before);
        QCOMPARE(rig.fixture.readText(day), log);
        QCOMPARE(rig.server.login(u"ADMIN"_qs, u"Adm-2"_qs), qint16(0));
    }

    void anotherWindowActiveClosesIt()
    {
        QVERIFY(open(u"ADMIN"_qs, u"Adm-2"_qs));
        const QString before = storedRecord(u"ADMIN"_qs);
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        type(u"Adm-2"_qs, u"Adm-9"_qs, u"Adm-9"_qs);
        rig.main().activateWindow();
        QTRY_VERIFY(!m_window);
        QCOMPARE(storedRecord(u"ADMIN"_qs), before);
    }

    void notSaved_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<qint16>("writeResult");
        QTest::addColumn<int>("writes");
        QTest::newRow("record refused") << u"<ERROR>记录不存在</ERROR>\r\n"_qs << qint16(0) << 0;
        QTest::newRow("nothing read") << QString() << qint16(0) << 0;
        QTest::newRow("write failed") << u"<姓名>甲</姓名>\r\n<密码>a</密码>\r\n"_qs << qint16(1) << 1;
    }

    void notSaved()
    {
        QFETCH(QString, record);
        QFETCH(qint16, writeResult);
        QFETCH(int, writes);
        ScriptedServer server;
        server.record = record;
        server.writeResult = writeResult;
        ParaFrm para;
        loginfrm login(para, server);
        login.UserCmb()->addItem(u"KEEPER"_qs);
        SetPass w(login, server);
        w.show();
        w.OldPass()->setText(u"a"_qs);
        w.NewPass()->setText(u"b"_qs);
        w.ReTypePass()->setText(u"b"_qs);
        Prompt::clearHistory();
        w.Image1_Click();
        QCOMPARE(Prompt::last().text, u"密码修改失败！"_qs);
        QCOMPARE(server.written.size(), writes);
        QCOMPARE(server.logged, QStringList{u"保存失败"_qs});
        QVERIFY(w.isVisible());
        QCOMPARE(w.NewPass()->text(), u"b"_qs);
        QVERIFY(w.Image1()->isEnabled());
    }
};

QTEST_MAIN(TestSetPassServer)
#include "test_setpass_server.moc"
