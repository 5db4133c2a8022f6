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
