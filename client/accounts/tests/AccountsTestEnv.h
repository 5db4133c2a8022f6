#pragma once

// The shell as the deposit and materials windows see it, recording what the
// operator would have seen, and the staff files of a small workplace on a
// real Tesselsvr.
#include "ServerFixture.h"

#include "../../shell/tests/ShellTestEnv.h"

#include <QList>
#include <QPair>
#include <QString>

// The deposit and materials windows' settings, with limits to be corrected.
class TestEnv : public TestShellEnv
{
public:
    TestEnv()
    {
        settings.fill({
            {u"YgxxPath"_qs, u"Ygxx\\"_qs}, {u"Ygxx"_qs, u"Ygxx.QEX"_qs}, {u"YgJmxx"_qs, u"YgJmxx.QEX"_qs},
            {u"XtsjLj"_qs, u"tessel\\"_qs}, {u"Flmcxx"_qs, u"Flmcxx.qex"_qs}, {u"DeptMax"_qs, u"5"_qs},
            {u"EmplMax"_qs, u"x"_qs}});
        op = u"管理员"_qs;
    }
};

inline QString Field(const QString &tag, const QString &value)
{
    return u'<' + tag + u'>' + value + u"</"_qs + tag + u">\r\n"_qs;
}

inline QString Rec(const QString &name, const QString &body)
{
    return u"  <"_qs + name + u">\r\n"_qs + body + u"  </"_qs + name + u">\r\n"_qs;
}

inline QString Item(const QString &name, const QString &records)
{
    return u'<' + name + u">\r\n"_qs + records + u"</"_qs + name + u">\r\n"_qs;
}

inline QString Db(const QString &items)
{
    return u"<库说明>\r\n</库说明>\r\n"_qs + items;
}

inline const QString &OperatorFile()
{
    static const QString f = Db(Item(u"操作员定义"_qs, Rec(u"ADMIN"_qs, Field(u"姓名"_qs, u"管理员"_qs)
                                                                      + Field(u"密码"_qs, u"pw"_qs)
                                                                      + Field(u"岗位码"_qs, u"用户管理"_qs))));
    return f;
}

inline QString Brief(const QString &no, const QString &name, const QString &dept, const QString &jz1 = {},
                     const QString &jz2 = {})
{
    QString b = Field(u"编号"_qs, no) + Field(u"姓名"_qs, name) + Field(u"所在部门"_qs, dept);
    if (!jz1.isEmpty())
        b += Field(u"兼职部门1"_qs, jz1);
    if (!jz2.isEmpty())
        b += Field(u"兼职部门2"_qs, jz2);
    return Rec(no, b);
}

inline QString Issue(int k, const QString &what, const QString &model, const QString &deposit = u"99"_qs)
{
    const QString n = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
    return u'<' + n + u">\r\n"_qs + Field(u"物资品种"_qs, what) + Field(u"号码型号"_qs, model)
        + Field(u"领用状态"_qs, u"领用"_qs) + Field(u"合计金额"_qs, u"10.00"_qs) + Field(u"应收保证金"_qs, deposit)
        + Field(u"已收保证金"_qs, deposit) + u"</"_qs + n + u">\r\n"_qs;
}

inline QString Detail(const QString &no, const QString &name, const QString &dept, const QString &balance,
                      const QString &due, const QString &received, const QString &issues = {},
                      const QString &jz1 = {}, const QString &jz2 = {})
{
    QString b = Field(u"编号"_qs, no) + Field(u"工号"_qs, u"G"_qs + no) + Field(u"姓名"_qs, name)
        + Field(u"所在部门"_qs, dept) + Field(u"职务"_qs, u"职员"_qs) + Field(u"性别"_qs, u"男"_qs)
        + Field(u"联系电话"_qs, u" 5550"_qs + no + u' ');
    if (!jz1.isEmpty())
        b += Field(u"兼职部门1"_qs, jz1);
    if (!jz2.isEmpty())
        b += Field(u"兼职部门2"_qs, jz2);
    b += Field(u"应收保证金余额"_qs, balance) + Field(u"应收保证金"_qs, due) + Field(u"已收保证金"_qs, received);
    if (!issues.isEmpty())
        b += u"<物资领用>\r\n"_qs + issues + u"</物资领用>\r\n"_qs;
    return Rec(no, b);
}

// 车间: 001 张三 and 002 李四 (part-time in 车间 as well); 办公室: 101 王五
// (part-time in 车间), 102 赵六.
inline bool LayStaffFiles(ServerFixture &server)
{
    const QString brief = Db(Item(u"车间"_qs, Brief(u"001"_qs, u"张三"_qs, u"车间"_qs)
                                                 + Brief(u"002"_qs, u"李四"_qs, u"车间"_qs, u"车间"_qs))
                             + Item(u"办公室"_qs, Brief(u"101"_qs, u"王五"_qs, u"办公室"_qs, {}, u"车间"_qs)
                                                    + Brief(u"102"_qs, u"赵六"_qs, u"办公室"_qs)));
    const QString detail = Db(
        Item(u"车间"_qs, Detail(u"001"_qs, u"张三"_qs, u"车间"_qs, u"300.00"_qs, u"500.00"_qs, u"200.00"_qs,
                                Issue(1, u"手机"_qs, u"A1"_qs) + Issue(2, u"工作服"_qs, u"L"_qs)
                                    + Issue(3, u"图书资料"_qs, u"B"_qs))
                             + Detail(u"002"_qs, u"李四"_qs, u"车间"_qs, u"250.00"_qs, u"500.00"_qs, u"250.00"_qs,
                                      {}, u"车间"_qs))
        + Item(u"办公室"_qs, Detail(u"101"_qs, u"王五"_qs, u"办公室"_qs, u"100.00"_qs, u"100.00"_qs, u"0.00"_qs,
                                    Issue(1, u"笔记本电脑"_qs, u"T9"_qs), {}, u"车间"_qs)
                                 + Detail(u"102"_qs, u"赵六"_qs, u"办公室"_qs, u"0.00"_qs, u"0.00"_qs, u"0.00"_qs)));
    const QString categories =
        Db(Item(u"部门名称"_qs, u"<记录01>\r\n<内容>办公室</内容>\r\n</记录01>\r\n"_qs)
           + Item(u"岗位定义"_qs, u"<记录01>\r\n<内容>经理</内容>\r\n</记录01>\r\n"
                                  "<记录02>\r\n<内容>职员</内容>\r\n</记录02>\r\n"_qs));
    return server.writeText(u"USER.QEX"_qs, OperatorFile()) && server.writeText(u"Ygxx/YgJmxx.QEX"_qs, brief)
        && server.writeText(u"Ygxx/Ygxx.QEX"_qs, detail) && server.writeText(u"tessel/Flmcxx.qex"_qs, categories);
}
