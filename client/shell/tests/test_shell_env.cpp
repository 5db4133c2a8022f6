// The feature windows' one road to the shell: the program's shell by
// default, a test's own while it stands, and the program's services read
// from the shell at the moment of use.
#include "ShellTestEnv.h"

#include <ClientShell.h>
#include <ParaFrm.h>
#include <WorkFolder.h>

#include <QTemporaryDir>
#include <QtTest>

class TestShellEnvSwitch : public QObject
{
    Q_OBJECT

private slots:
    void aTestsEnvironmentStandsWhileItLives()
    {
        QCOMPARE(&ShellEnv::current(), &ShellEnv::program());
        {
            TestShellEnv outer;
            QCOMPARE(&ShellEnv::current(), &outer);
            {
                TestShellEnv inner;
                QCOMPARE(&ShellEnv::current(), &inner);
            }
            QCOMPARE(&ShellEnv::current(), &outer);
            QCOMPARE(ShellEnv::setCurrent(nullptr), &outer);
            QCOMPARE(&ShellEnv::current(), &ShellEnv::program());
        }
        QCOMPARE(&ShellEnv::current(), &ShellEnv::program());
    }

    void theProgramsShellIsReadAtEachUse()
    {
        ShellEnv &env = ShellEnv::program();
        // Before the shell is made: nothing to read, nothing written.
        env.setSetting(u"DeptMax"_qs, u"55"_qs);
        QCOMPARE(env.setting(u"DeptMax"_qs), QString());
        QCOMPARE(env.operatorName(), QString());
        QVERIFY(!env.hasPrivilege(u"员工信息"_qs));
        env.SaveLogRec(u"动作"_qs, u"备注"_qs);
        {
            ClientShell shell;
            shell.para().setValue(u"YgxxPath"_qs, u"Staff\\"_qs);
            QCOMPARE(env.setting(u"YgxxPath"_qs), u"Staff\\"_qs);
            env.setSetting(u"DeptMax"_qs, u"55"_qs);
            QCOMPARE(shell.para().value(u"DeptMax"_qs), u"55"_qs);
            // Nobody is logged in yet.
            QCOMPARE(env.operatorName(), QString());
            QVERIFY(!env.hasPrivilege(u"员工信息"_qs));
        }
        QCOMPARE(env.setting(u"YgxxPath"_qs), QString());
    }

    void theProgramsServicesWithoutAScreen()
    {
        ShellEnv &env = ShellEnv::program();
        QTemporaryDir work;
        WorkFolder::setPath(work.path());
        QCOMPARE(env.workFolder(), work.path());
        // Headless, the input box answers as a cancel.
        QCOMPARE(env.askText(nullptr, u"文件名："_qs, u"保存文件提示"_qs, u"a.txt"_qs), QString());
        // No main window: the notice goes nowhere.
        env.notice(u"请稍候"_qs);
    }

    void aTestsAnswersAndRecords()
    {
        TestShellEnv env;
        env.SaveLogRec(u"动作"_qs, u"备注"_qs);
        env.DispMsg(u"已保存"_qs, u"成功"_qs);
        QCOMPARE(env.log, QStringList{u"动作|备注"_qs});
        QCOMPARE(env.logs.value(0), qMakePair(u"动作"_qs, u"备注"_qs));
        QCOMPARE(env.messages, QStringList{u"成功:已保存"_qs});
        env.settings.fill({{u"Mgzp"_qs, u"Mgzp\\"_qs}});
        QCOMPARE(ShellEnv::current().setting(u"Mgzp"_qs), u"Mgzp\\"_qs);
        env.inputBox = [](QWidget *, const QString &, const QString &, const QString &proposed) {
            return proposed + u'!';
        };
        QCOMPARE(ShellEnv::current().askText(nullptr, {}, {}, u"a"_qs), u"a!"_qs);
        env.readDate = [] { return u"2026-12-21"_qs; };
        QCOMPARE(ShellEnv::current().serverDate(), u"2026-12-21"_qs);
        QCOMPARE(ShellEnv::current().camera(), nullptr);
        QCOMPARE(ShellEnv::current().player(), nullptr);
    }
};

QTEST_MAIN(TestShellEnvSwitch)
#include "test_shell_env.moc"
