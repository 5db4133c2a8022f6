#pragma once

#include "Clock.h"
#include "LoginDigest.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Builders for the operator database and login requests the server tests use.
namespace testdata {

struct Operator
{
    QString name;
    QString password;
    QString rights;
    QString ip;
    QString mac;
    QString hours;
};

inline QString element(const QString &tag, const QString &value)
{
    return u'<' + tag + u'>' + value + QStringLiteral("</") + tag + u'>';
}

// An operator database as the server's editor writes it.
inline QString operatorFile(const QList<Operator> &ops)
{
    QString t = QStringLiteral("<库说明>\r\n<创建者>test</创建者>\r\n</库说明>\r\n<操作员定义>\r\n");
    for (const Operator &o : ops) {
        t += QStringLiteral("  <") + o.name + QStringLiteral(">\r\n");
        t += element(QStringLiteral("姓名"), o.name + QStringLiteral("姓名")) + QStringLiteral("\r\n");
        t += element(QStringLiteral("密码"), o.password) + QStringLiteral("\r\n");
        t += element(QStringLiteral("岗位码"), o.rights) + QStringLiteral("\r\n");
        t += element(QStringLiteral("IP地址"), o.ip) + QStringLiteral("\r\n");
        t += element(QStringLiteral("MAC地址"), o.mac) + QStringLiteral("\r\n");
        t += element(QStringLiteral("限制时段"), o.hours) + QStringLiteral("\r\n");
        t += QStringLiteral("  </") + o.name + QStringLiteral(">\r\n");
    }
    t += QStringLiteral("</操作员定义>\r\n");
    return t;
}

inline QString loginArgs(const QString &user, const QString &digest, const QString &mac = QString())
{
    return element(QStringLiteral("用户名"), user) + QStringLiteral("\r\n")
        + element(QStringLiteral("密码"), digest) + QStringLiteral("\r\n")
        + element(QStringLiteral("MAC地址"), mac) + QStringLiteral("\r\n");
}

inline QString digestFor(const QString &user, const QString &password, QDate date = QDate::currentDate(),
                         const QString &prodId = QString::fromUtf16(kDefaultProdId))
{
    return LoginDigest(prodId, user, password, date);
}

inline QString statusBody(bool ok, const QString &message)
{
    const QString tag = ok ? QStringLiteral("SUCCESS") : QStringLiteral("ERROR");
    return u'<' + tag + QStringLiteral(">\r\n") + message + QStringLiteral("\r\n</") + tag + QStringLiteral(">\r\n");
}

inline QString requestText(const QString &word, const QString &args, int serial)
{
    return QStringLiteral("<命令>") + word + QStringLiteral("</命令>\r\n") + args
        + QStringLiteral("<命令流水号>CmdID:%1</命令流水号>\r\n").arg(serial, 3, 10, QLatin1Char('0'));
}

} // namespace testdata
