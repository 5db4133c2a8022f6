#include "ClientTreeAccess.h"

#include "ServApiCommands.h"

#include <ServApi.h>

QString ClientTreeAccess::listItems(const QString &file, int index)
{
    return ApiListItems(file, index);
}

QString ClientTreeAccess::listRecords(const QString &file, const QString &item, int index)
{
    return ApiListRecords(file, item, index);
}

QString ClientTreeAccess::readRecord(const QString &file, const QString &item, const QString &record)
{
    return ApiReadRecordBuffered(file, item, record);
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
