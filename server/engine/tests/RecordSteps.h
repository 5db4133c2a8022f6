#pragma once

#include "Database.h"
#include "RecordWriter.h"

#include <QString>

// One record write of a test's sequence.
struct RecordStep
{
    char kind; // s: SetRecord, c: CreateRecord, d: DeleteRecord, i: DeleteItem
    QString item, record, value;
};

inline int ApplyStep(const QString &file, const RecordStep &step)
{
    switch (step.kind) {
    case 'c':
        return CreateRecord(file, step.item, step.record, step.value);
    case 'd':
        return DeleteRecord(file, step.item, step.record);
    case 'i':
        return DeleteItem(file, step.item);
    default:
        return SetRecord(file, step.item, step.record, step.value);
    }
}
