#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// Top-level fields of an employee record. Several field names recur inside
// the entries of its lists ("应收保证金" and "已收保证金" in every material
// entry, "状态" in welfare entries), so a flat tag search would read or
// overwrite an entry's value instead of the employee's.

// The value of the top-level element, "" when the record has none.
QString TopLevelField(const QString &record, const QString &tag);

// The record with the top-level element's value replaced; an absent element
// is added on a new line after the record's last closing tag. An empty value
// removes the element together with the rest of its line.
QString SetTopLevelField(const QString &record, const QString &tag, const QString &value);

// Amounts as the windows keep them: text "#0.00". A text's amount is the
// number at its start (0 when it has none), taken to the hundredth.
qint64 AmountCents(const QString &text);
// The largest amount a window books, in cents (9,999,999,999.99): far above
// any deposit, far below where a double stops holding whole cents.
constexpr qint64 kMaxAmountCents = 999999999999;
bool AmountInRange(double value);
// Values outside the range give the nearest end of it.
qint64 CentsOf(double value);
QString FormatCents(qint64 cents);
// fmt(x): the number formatted "#0.00", halves away from zero.
QString FormatAmount(double value);

// An amount as it is booked or stored: true with `cents` when the text is
// empty (0) or its expression evaluates to an amount within the range; false
// for a text the evaluator refuses ("五十") or an amount beyond the range.
// Every window that takes an amount from the operator asks here.
bool BookableAmount(const QString &text, qint64 &cents);
// "" when the text is one (an empty text counts as 0); else the message that
// names the field, for the windows that refuse it.
QString NotAnAmount(const QString &field, const QString &text);
// The message for the first of the (field, text) pairs whose text is no
// amount; "" when every one is.
QString FirstNotAnAmount(const QList<std::pair<QString, QString>> &fieldTexts);
