#pragma once

#include <QString>

// Keyword search ("查找记录"): words that must all occur, of which one must
// occur, of which none may occur, each list comma-separated. Streams the
// "<记录清单>" list to channel ch and returns the status text.
QString FindRecords(const QString &file, const QString &item, const QString &mustWords,
                    const QString &optionalWords, const QString &excludeWords, int ch);

// Field query ("字段查找") over the records of an item with a condition set
// "<00>...</00><01>...</01>" of 关系/对象/条件/目标. Streams the list and
// returns the status text.
QString QueryRecords(const QString &file, const QString &item, const QString &conditions, int ch);
