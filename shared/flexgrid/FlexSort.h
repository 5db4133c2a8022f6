#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// Row ordering of the grid's sort settings, kept apart from the widget so it
// can be checked on plain texts.
enum class FlexSortMode {
    None = 0,
    GenericAscending = 1,  // numbers as numbers, other texts as text
    GenericDescending = 2,
    NumericAscending = 3,  // every cell read as a number
    NumericDescending = 4,
    TextNoCaseAscending = 5,
    TextNoCaseDescending = 6,
};

// True for a text that reads as a number as a whole: optional blanks, an
// optional sign, digits with at most one ".", an optional exponent.
bool FlexIsNumberText(QStringView text);

// Negative, zero or positive as a sorts before, with or after b in the
// ascending form of the mode (the descending modes compare the same way and
// reverse the result). Texts compare by their GBK bytes, the order the
// program's users see elsewhere (GB2312's common characters stand in pinyin
// order there).
int FlexCompare(const QString &a, const QString &b, FlexSortMode mode);

// The new order of rows, given each row's key texts (one text per key column,
// compared left to right): result[i] is the index in `keys` of the row that
// goes to place i. Rows with equal keys keep their order.
std::vector<int> FlexSortOrder(const QList<QStringList> &keys, FlexSortMode mode);
