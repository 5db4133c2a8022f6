#pragma once

// A real server in a temporary folder with an operator database of two
// operators: ADMIN holds "用户管理", CLERK holds another right only.

#include "GbkCodec.h"
#include "LoginDigest.h"
#include "TagText.h"
#include "ServerFixture.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <memory>

namespace cmdtest {

inline QString tag(const QString &name, const QString &value)
{
    return u'<' + name + u'>' + value + QStringLiteral("</") + name + QStringLiteral(">\r\n");
}

inline QString ok(const QString &message)
{
    return QStringLiteral("<SUCCESS>\r\n") + message + QStringLiteral("\r\n</SUCCESS>\r\n");
}

inline QString err(const QString &message)
{
    return QStringLiteral("<ERROR>\r\n") + message + QStringLiteral("\r\n</ERROR>\r\n");
}

inline QString crlf(QString text)
{
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

inline const QString kUserFile = QStringLiteral("USER.QEX");

inline QString adminRecord()
{
    return QStringLiteral("<姓名>管理员</姓名>\n<密码>adminpw</密码>\n<岗位码>考勤登记\n用户管理\n</岗位码>");
}

inline QString clerkRecord()
{
    return QStringLiteral("<姓名>职员</姓名>\n<密码>clerkpw</密码>\n<岗位码>考勤登记\n用户管理员\n</岗位码>\n<IP地址></IP地址>");
}

inline QString operatorFile()
{
    return crlf(QStringLiteral("<库说明>\n    <创建人>ADMIN</创建人>\n</库说明>\n<操作员定义>\n  <ADMIN>\n")
                + adminRecord() + QStringLiteral("\n  </ADMIN>\n  <CLERK>\n") + clerkRecord()
                + QStringLiteral("\n  </CLERK>\n</操作员定义>\n"));
}

class Server
{
public:
    ~Server() { QDir(fixture.path(outside())).removeRecursively(); }

    // Lays the operator database into the folder and starts the server.
    bool start(bool makeBak = false)
    {
        fixture.writeText(kUserFile, operatorFile());
        if (makeBak)
            fixture.setConfig(QStringLiteral("生成BAK"), QStringLiteral("1"));
        return fixture.start();
    }

    std::unique_ptr<WireClient> login(const QString &user, const QString &password)
    {
        auto c = std::make_unique<WireClient>();
        if (!c->connectTo(fixture.port()))
            return nullptr;
        const QString digest = LoginDigest(QString::fromUtf16(kDefaultProdId), user, password,
                                           QDate::currentDate());
        const QString reply = c->request(QStringLiteral("登录"),
                                         tag(QStringLiteral("用户名"), user) + tag(QStringLiteral("密码"), digest)
                                             + tag(QStringLiteral("MAC地址"), QString()));
        if (!reply.contains(QStringLiteral("登录成功！")))
            return nullptr;
        return c;
    }

    std::unique_ptr<WireClient> admin() { return login(QStringLiteral("ADMIN"), QStringLiteral("adminpw")); }
    std::unique_ptr<WireClient> clerk() { return login(QStringLiteral("CLERK"), QStringLiteral("clerkpw")); }

    // A folder beside the working folder, of this server only, for links
    // that lead out of the working folder.
    QString outside(const QString &relative = QString()) const
    {
        QString p = QStringLiteral("../") + QFileInfo(fixture.dir()).fileName() + QStringLiteral("-outside");
        if (!relative.isEmpty())
            p += u'/' + relative;
        return p;
    }

    QString text(const QString &relative) const { return fixture.readText(relative); }

    // Every file of the folder but the channel logs, by its relative path.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        const QDir root(fixture.dir());
        QDirIterator it(fixture.dir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = root.relativeFilePath(it.next());
            if (!p.startsWith(QStringLiteral("LOG.REC")))
                files.insert(p, fixture.readBytes(p));
        }
        return files;
    }
    bool exists(const QString &relative) const { return QFileInfo::exists(fixture.path(relative)); }

    ServerFixture fixture;
};

// The arguments of a database command.
inline QString dbArgs(const QString &file, const QString &item = QString(), const QString &record = QString())
{
    QString a = tag(QStringLiteral("库文件名"), file);
    if (!item.isNull())
        a += tag(QStringLiteral("项目名"), item);
    if (!record.isNull())
        a += tag(QStringLiteral("记录"), record);
    return a;
}

inline QString valueArg(const QString &value)
{
    return tag(QStringLiteral("记录值"), value);
}

// 创建数据库 and 创建项目 wait for their initial value, which the client always sends.
inline QString initialArg(const QString &text)
{
    return tag(QStringLiteral("初始值"), text);
}

inline QString hexUpper(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex().toUpper());
}

inline qint64 byteSum(const QByteArray &b)
{
    qint64 sum = 0;
    for (char c : b)
        sum += quint8(c);
    return sum;
}

// The arguments of 上传文件 as the client sends them.
inline QString uploadArgs(const QString &name, const QString &hex, const QString &length, const QString &sum)
{
    return tag(QStringLiteral("文件名"), name) + tag(QStringLiteral("文件内容"), hex)
        + tag(QStringLiteral("文件长度"), length) + tag(QStringLiteral("文件校验和"), sum);
}

inline QString uploadArgs(const QString &name, const QByteArray &bytes)
{
    return uploadArgs(name, hexUpper(bytes), QString::number(bytes.size()),
                      QString::number(byteSum(bytes), 16).toUpper());
}

// A database header with its creation date (today) and time (well-formed)
// checked and replaced by D and T, so the rest compares byte for byte.
inline QString withStampsChecked(QString text)
{
    const QRegularExpression date(QStringLiteral("<创建日期>(\\d\\d-\\d\\d-\\d\\d\\d\\d)</创建日期>"));
    const QRegularExpression time(QStringLiteral("<创建时间>(\\d\\d:\\d\\d:\\d\\d)</创建时间>"));
    const auto d = date.match(text);
    const auto t = time.match(text);
    if (!d.hasMatch() || !t.hasMatch())
        return text;
    if (QDate::fromString(d.captured(1), QStringLiteral("MM-dd-yyyy")) != QDate::currentDate()
        || !QTime::fromString(t.captured(1), QStringLiteral("HH:mm:ss")).isValid())
        return text;
    text.replace(d.capturedStart(1), 10, QStringLiteral("D"));
    text.replace(time.match(text).capturedStart(1), 8, QStringLiteral("T"));
    return text;
}

} // namespace cmdtest
