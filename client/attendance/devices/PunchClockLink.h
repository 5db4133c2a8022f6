#pragma once

#include <QString>

// What the devices need of the punch-clock window. The program's link reads
// the open `FrmKq`; tests put their own behind it.
class PunchClockLink
{
public:
    virtual ~PunchClockLink() = default;
    // Shown, also minimized. Looking never opens the window.
    virtual bool isOpen() const = 0;
    // Opens the window when it is not open yet.
    virtual void open() = 0;
    // Appends to the input queue unless an equal entry waits; false then.
    virtual bool appendEntry(const QString &entry) = 0;
    // The employee a card opens doors for: its exact card number, held by an
    // employee still employed; an empty name for anybody else.
    virtual void ScanIDByCode(const QString &code, QString &name, QString &department) = 0;
    // The registration signal of the punch list `Kqqd` ("更新" after a punch).
    virtual QString kqqdTag() const = 0;
    virtual void setKqqdTag(const QString &tag) = 0;
};
