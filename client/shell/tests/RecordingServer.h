#pragma once

#include "ShellServer.h"

#include <QMap>
#include <QStringList>

#include <functional>

// A ShellServer that keeps records in memory and notes every call, for the
// rules that the real server cannot show yet or cannot show on demand (a
// nested call while a request waits).
class RecordingServer : public ShellServer
{
public:
    bool isConnected = true;
    QStringList operators;
    QMap<QString, QString> passwords; // user -> password; absent user: unknown
    QMap<QString, QString> records;   // "file|item|record" -> value
    QString userFile = QStringLiteral("USER.QEX");
    QStringList calls;
    // Runs inside the next request, as the event loop would while it waits.
    std::function<void()> duringWait;

    bool connected() const override { return isConnected; }
    void startConnection(const QString &ip, quint16 port, const QString &prodId) override
    {
        calls << QStringLiteral("connect %1:%2 %3").arg(ip).arg(port).arg(prodId.isEmpty() ? u"-"_qs : u"id"_qs);
    }
    void setConnectionWindowVisible(bool visible) override { calls << (visible ? u"show"_qs : u"hide"_qs); }
    void setTrace(bool on) override { calls << (on ? u"trace on"_qs : u"trace off"_qs); }
    QString localIP() const override { return QStringLiteral("10.0.0.5"); }
    QString serverAddress() const override { return QStringLiteral("10.0.0.9:6801"); }
    QString prodId() const override { return QStringLiteral("PRODUCT-SECRET"); }

    qint16 login(const QString &user, const QString &password) override
    {
        calls << QStringLiteral("login ") + user;
        waitPoint();
        if (!isConnected)
            return 2;
        if (!passwords.contains(user))
            return 1;
        return passwords.value(user) == password ? 0 : -1;
    }
    QString listOperators(int i) override
    {
        if (i == 1)
            calls << QStringLiteral("list");
        return operators.value(i - 1);
    }
    QString userFileName() override { return userFile; }
    QString readRecord(const QString &file, const QString &item, const QString &record) override
    {
        calls << QStringLiteral("read ") + record;
        waitPoint();
        const QString key = file + u'|' + item + u'|' + record;
        return records.contains(key) ? records.value(key) : u"<ERROR>没有找到记录或记录空</ERROR>"_qs;
    }
    qint16 createDatabase(const QString &file) override
    {
        calls << QStringLiteral("createdb ") + file;
        return 0;
    }
    qint16 createItem(const QString &, const QString &item, const QString &) override
    {
        calls << QStringLiteral("createitem ") + item;
        return 0;
    }
    qint16 modifyRecord(const QString &file, const QString &item, const QString &record,
                        const QString &value) override
    {
        calls << QStringLiteral("modify ") + record;
        waitPoint();
        if (!isConnected)
            return 1;
        records.insert(file + u'|' + item + u'|' + record, value);
        return 0;
    }

private:
    void waitPoint()
    {
        if (auto f = std::exchange(duringWait, nullptr))
            f();
    }
};
