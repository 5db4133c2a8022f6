#include "OperationLog.h"

#include <ReplyKind.h>

#include <ClientTagText.h>
#include "ShellServer.h"

#include <Clock.h>
#include <ServApiCommands.h>

namespace {

// Entries of one second beyond this many are not worth another look-up.
constexpr int kMaxEntriesPerSecond = 100;

} // namespace

OperationLog::OperationLog(ShellServer &server, std::function<QString()> folder,
                           std::function<QString()> operatorName)
    : m_server(server)
    , m_folder(std::move(folder))
    , m_operatorName(std::move(operatorName))
{
}

QString OperationLog::DayFileName(const QString &folder, const QDate &day)
{
    const QString d = day.toString(QStringLiteral("yyyy-MM-dd"));
    return folder + d.mid(2, 2) + u'\\' + d.mid(5, 2) + u'\\' + day.toString(QStringLiteral("yyMMdd"))
        + QStringLiteral(".qex");
}

QString OperationLog::RecordValue(const QString &op, const QDateTime &at, const QString &Cz,
                                  const QString &Bz)
{
    QString v;
    v = ClientSetTagValue(v, QStringLiteral("操作员"), op);
    v = ClientSetTagValue(v, QStringLiteral("日期"), at.date().toString(QStringLiteral("yyyy-MM-dd")));
    v = ClientSetTagValue(v, QStringLiteral("时间"), at.time().toString(QStringLiteral("HH:mm:ss")));
    v = ClientSetTagValue(v, QStringLiteral("操作内容"), Cz);
    v = ClientSetTagValue(v, QStringLiteral("备注"), Bz);
    return v;
}

QString OperationLog::freeRecordName(const QString &file, const QString &base)
{
    const QString item = QString::fromUtf16(kLogItem);
    for (int n = 1; n <= kMaxEntriesPerSecond; ++n) {
        const QString name = n == 1 ? base : base + u'_' + QString::number(n);
        if (m_reserved.contains(file + u'|' + name))
            continue;
        // An earlier entry of this second, from another client or an earlier
        // run, already holds the name when its record can be read.
        m_reserved.insert(file + u'|' + name);
        const QString found = m_server.readRecord(file, item, name);
        if (found.isEmpty() || ReplyIsMissing(found))
            return name;
        // Unknown whether the name is taken: writing could replace another
        // entry, so this one is given up.
        if (ReplyIsFailure(found))
            return {};
    }
    return {};
}

QString OperationLog::SaveLogRec(const QString &Cz, const QString &Bz)
{
    const QDateTime now = Clock::now();
    const QString file = DayFileName(m_folder ? m_folder() : QString(), now.date());
    const QString base = now.time().toString(QStringLiteral("HHmmss"));
    const QString second = now.toString(QStringLiteral("yyMMddHHmmss"));
    if (second != m_reservedSecond) {
        m_reservedSecond = second;
        m_reserved.clear();
    }
    const QString value = RecordValue(m_operatorName ? m_operatorName() : QString(), now, Cz, Bz);

    m_server.createDatabase(file);
    m_server.createItem(file, QString::fromUtf16(kLogItem), QString());
    const QString name = freeRecordName(file, base);
    if (name.isEmpty())
        return {};
    return m_server.modifyRecord(file, QString::fromUtf16(kLogItem), name, value) == 0 ? name : QString();
}
