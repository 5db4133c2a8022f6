#pragma once

#include <QString>

#include <functional>

// Tagged text: elements "<name>value</name>" with no attributes and no
// escaping. Every lookup is a flat, case-sensitive substring search; the first
// occurrence counts whatever its depth.

// Getters ignore texts this long or longer, so a runaway text is not searched.
constexpr int kMaxTagText = 2048000;

// Blanks (spaces, not tabs) trimmed from both ends, as the writers trim names.
QString TrimBlanks(const QString &s);

QString GetTagValue(const QString &text, const QString &tag);
// The same search over a text of any length. The server keeps the limit (a
// request that long is dropped); the client reads whole items with this, so a
// day file of thousands of punches or a large department is never empty.
QString TagValueOfAnyLength(const QString &text, const QString &tag);
// The n-th occurrence (1 = first). A program-wide cursor remembers the last
// tag, n and position, so reading n = 1, 2, 3 ... over one text does not
// rescan from the start.
QString GetTagValueN(const QString &text, const QString &tag, int n);
// Replaces the first element's value, removes the element (empty value), or
// appends it when absent.
QString SetTagValue(const QString &text, const QString &tag, const QString &value);
QString PutTagValue(const QString &text, const QString &tag, const QString &value);

// Indents a line by the nesting it opens or closes; level counts spaces.
QString IndentTag(int &level, const QString &line);
void AppendLine(QString &text, const QString &line);

// "HH:mm:ss.hh" with hundredths, for status lines.
QString ClockStamp();
// "yyMMddHHmmss".
QString StampNow();

// The indentation step setting that IndentTag reads (the server window's
// "数据缩进字符数"); defaults to "2" until a window provides it.
void SetMarginStepSource(std::function<QString()> source);
QString MarginStepText();
