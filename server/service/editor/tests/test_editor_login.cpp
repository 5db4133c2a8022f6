#include "Clock.h"
#include "FileCache.h"
#include "LoginDigest.h"
#include "Prompt.h"
#include "ServerFixture.h"
#include "ServerPath.h"
#include "Userfrm.h"
#include "VirtualSvr.h"

#include <QLineEdit>
#include <QtTest>

// What the editor saves is what the server's login check reads.
class TestEditorLogin : public QObject
{
    Q_OBJECT

private:
    static QString login(quint16 port, const QString &user, const QString &password)
    {
        WireClient client;
        if (!client.connectTo(port))
            return QStringLiteral("no connection");
        const QString digest = LoginDigest(QString::fromUtf16(kDefaultProdId), user, password,
                                           QDate::currentDate());
        return client.request(QStringLiteral("登录"),
                              QStringLiteral("<用户名>%1</用户名>\r\n<密码>%2</密码>\r\n").arg(user, digest));
    }

private slots:
    void savedOperatorLogsIn()
    {
        ServerFixture server;
        ServerPath::setRoot(server.dir());
        ResetFileCache();
        Prompt::clearHistory();
        VirtualSvr svr;
        {
            Userfrm form(QStringLiteral("USER.QEX"), nullptr, &svr);
            form.setAttribute(Qt::WA_DeleteOnClose, false);
            form.setFirstPasswordSource([] { return QStringLiteral("Erst-1"); });
            form.Form_Load();
            form.UserID->setText(QStringLiteral("abc"));
            form.UserName->setText(QStringLiteral("张三"));
            form.UserPass->setText(QStringLiteral("pa55wort"));
            form.Add_record_Click();
            form.Save_cmd_Click();
        }
        QVERIFY(server.start());
        QVERIFY(login(server.port(), "ABC", "pa55wort").contains("登录成功！"));
        QVERIFY(login(server.port(), "ABC", "wrong").contains("密码或日期错误！"));
        QVERIFY(login(server.port(), "USER", "Erst-1").contains("登录成功！"));
        QVERIFY(login(server.port(), "USER", QString()).contains("密码或日期错误！"));
        ResetFileCache();
    }
};

QTEST_MAIN(TestEditorLogin)
#include "test_editor_login.moc"
