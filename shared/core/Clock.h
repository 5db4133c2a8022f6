#pragma once

#include <QDateTime>

#include <functional>

// The one clock every part of a program reads "now" from. The client keeps an
// offset to the server's date and time here instead of setting the computer's
// clock; tests install a source of their own.
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Offset added to the system time, in milliseconds.
    static void setOffsetMs(qint64 offset);
    static qint64 offsetMs();

    // Replaces the system time (tests); an empty function restores it.
    static void setSource(std::function<QDateTime()> source);
};
