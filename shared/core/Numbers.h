#pragma once

#include <QString>

// The number value of a text wherever a text is read as a number: the number
// at its start (blanks, tabs and line feeds ignored wherever they stand;
// optional sign, digits with at most one ".", an optional exponent with E or D;
// "&H" hexadecimal and "&O" octal). No number gives 0.
double NumberValue(QStringView text);

// Rounds to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
qint64 RoundHalfEven(double value);

// A whole number as text with a blank in place of the sign when it is not
// negative (" 5", "-5"), the form several status lines and keys use.
QString BlankSigned(qint64 value);

// An amount in ten-thousandths as "#0" (decimals 0) or "#0.0" (decimals 1)
// write it: rounded half away from zero, at least one whole digit, no sign
// for an amount that rounds to zero. The number pattern writer gives the
// same for these two patterns; this one does not read a pattern, for sums
// written thousands of times.
QString WholeOrTenthsText(qint64 tenThousandths, int decimals);
// What WholeOrTenthsText writes, as a number: the magnitude in whole units
// (decimals 0) or tenths, rounded half away from zero, and whether a minus
// is written before it.
struct RoundedAmount
{
    quint64 magnitude = 0;
    bool minus = false;
};
RoundedAmount RoundAmount(qint64 tenThousandths, int decimals);
