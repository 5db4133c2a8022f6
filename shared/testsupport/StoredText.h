#pragma once

#include <QRegularExpression>
#include <QString>

// A database file's text without the stamp the server writes into a file it
// creates (its own date and time), so two runs' files compare equal.
inline QString WithoutCreationStamp(QString text)
{
    static const QRegularExpression stamp(QStringLiteral("<创建(日期|时间)>[^<]*</创建(日期|时间)>"));
    return text.remove(stamp);
}
