#include "ClientTreeAccess.h"

#include "ServApiCommands.h"

#include <ServApi.h>

QString ClientTreeAccess::listItems(const QString &file, int index)
{
    const QString name = ApiListItems(file, index);
    if (name.isEmpty() && ApiLastListFailed())
        m_failed = true;
    return name;
}

QString ClientTreeAccess::listRecords(const QString &file, const QString &item, int index)
{
    const QString name = ApiListRecords(file, item, index);
    if (name.isEmpty() && ApiLastListFailed())
        m_failed = true;
    return name;
}

QString ClientTreeAccess::readRecord(const QString &file, const QString &item, const QString &record)
{
    ReplyKind kind = ReplyKind::Ok;
    const QString value = ApiReadRecordBuffered(file, item, record, &kind);
    if (kind == ReplyKind::Failed)
        m_failed = true;
    return value;
}

int ClientTreeAccess::deleteRecord(const QString &file, const QString &item, const QString &record)
{
    return ApiDeleteRecord(file, item, record);
}

int ClientTreeAccess::deleteItem(const QString &file, const QString &item)
{
    return ApiDeleteItem(file, item);
}

int ClientTreeAccess::setRecord(const QString &file, const QString &item, const QString &record,
                                const QString &value)
{
    return ApiModifyRecord(file, item, record, value);
}

void ClientTreeAccess::yield()
{
    ApiYieldIdle();
}
