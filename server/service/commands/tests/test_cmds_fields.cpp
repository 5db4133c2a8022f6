// The record comparison behind an operator's own password change, and the
// removal of passwords from what a plain operator reads.

#include "Rights.h"

#include <QtTest>

class FieldsTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyPasswordDiffers_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("allowed");
        const QString rec = QStringLiteral("<姓名>王</姓名>\r\n<密码>a</密码>\r\n<岗位码>考勤登记\r\n</岗位码>\r\n");
        QTest::newRow("new password") << rec << QStringLiteral("<姓名>王</姓名>\r\n<密码>b</密码>\r\n<岗位码>考勤登记\r\n</岗位码>")
                                      << true;
        QTest::newRow("password moved to the end, other breaks")
            << rec << QStringLiteral("<姓名>王</姓名><岗位码>考勤登记\r\n</岗位码>\r\n<密码>b</密码>") << true;
        QTest::newRow("password removed") << rec << QStringLiteral("<姓名>王</姓名>\r\n<岗位码>考勤登记\r\n</岗位码>") << true;
        QTest::newRow("unchanged") << rec << rec << true;
        QTest::newRow("right added")
            << rec << QStringLiteral("<姓名>王</姓名>\r\n<密码>b</密码>\r\n<岗位码>考勤登记\r\n用户管理\r\n</岗位码>") << false;
        QTest::newRow("field added") << rec << rec + QStringLiteral("<IP地址>?</IP地址>") << false;
        QTest::newRow("field dropped") << rec << QStringLiteral("<密码>b</密码>\r\n<岗位码>考勤登记\r\n</岗位码>") << false;
        QTest::newRow("fields swapped")
            << rec << QStringLiteral("<岗位码>考勤登记\r\n</岗位码>\r\n<姓名>王</姓名>\r\n<密码>b</密码>") << false;
        QTest::newRow("tag inside the password")
            << rec << QStringLiteral("<密码><岗位码>用户管理</岗位码></密码><姓名>王</姓名>\r\n<岗位码>考勤登记\r\n</岗位码>")
            << false;
        QTest::newRow("unclosed password swallowing the rest")
            << rec << QStringLiteral("<姓名>王</姓名>\r\n<密码>b<岗位码>考勤登记\r\n</岗位码>") << false;
        QTest::newRow("stray text") << rec << rec + QStringLiteral("用户管理") << false;
    }
    void onlyPasswordDiffers()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, allowed);
        QCOMPARE(OnlyPasswordDiffers(before, after), allowed);
    }

    void withoutPassword_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("own line") << QStringLiteral("<U>\r\n<姓名>王</姓名>\r\n  <密码>a</密码>\r\n<岗位码></岗位码>\r\n</U>\r\n")
                                  << QStringLiteral("<U>\r\n<姓名>王</姓名>\r\n<岗位码></岗位码>\r\n</U>\r\n");
        QTest::newRow("inside a line") << QStringLiteral("<姓名>王</姓名><密码>a</密码><岗位码></岗位码>")
                                       << QStringLiteral("<姓名>王</姓名><岗位码></岗位码>");
        QTest::newRow("twice") << QStringLiteral("<密码>a</密码>\r\nx\r\n<密码>b</密码>\r\n") << QStringLiteral("x\r\n");
        QTest::newRow("unclosed") << QStringLiteral("<姓名>王</姓名>\r\n<密码>secret\r\n") << QStringLiteral("<姓名>王</姓名>\r\n");
        QTest::newRow("none") << QStringLiteral("<姓名>王</姓名>") << QStringLiteral("<姓名>王</姓名>");
    }
    void withoutPassword()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(WithoutPassword(text), shown);
    }
};

QTEST_GUILESS_MAIN(FieldsTest)
#include "test_cmds_fields.moc"
