#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>

class ShellServer;

// The operation log: one database file a day on the server, one record an
// entry (operator, date, time, action, remark).
class OperationLog
{
public:
    // `folder` gives the log folder setting, `operatorName` the logged-in
    // operator's full name; both are read at each entry.
    OperationLog(ShellServer &server, std::function<QString()> folder,
                 std::function<QString()> operatorName);

    // Appends one entry; failures are not reported, the caller goes on.
    // Returns the record name used ("" when nothing could be written).
    QString SaveLogRec(const QString &Cz, const QString &Bz);

    // folder + "yy\MM\yyMMdd.qex".
    static QString DayFileName(const QString &folder, const QDate &day);
    // The record value: one element a line, empty fields left out.
    static QString RecordValue(const QString &op, const QDateTime &at, const QString &Cz,
                               const QString &Bz);

private:
    QString freeRecordName(const QString &file, const QString &base);

    ShellServer &m_server;
    std::function<QString()> m_folder;
    std::function<QString()> m_operatorName;
    // Names handed out during the current second: a nested entry written
    // while an earlier one waits for the server must not take the same name.
    QString m_reservedSecond;
    QSet<QString> m_reserved;
};

inline constexpr char16_t kLogItem[] = u"操作记录信息";
