#pragma once

#include "PunchClockLink.h"

#include <functional>

class ClientShell;
class FeatureRegistry;
class LockDriver;
class QWidget;

// The punch clock as the devices see it: the open `FrmKq`, opened through
// `openWindow` when asked.
class FrmKqLink : public PunchClockLink
{
public:
    explicit FrmKqLink(std::function<void()> openWindow) : m_open(std::move(openWindow)) {}
    bool isOpen() const override;
    void open() override;
    bool appendEntry(const QString &entry) override;
    void ScanIDByCode(const QString &code, QString &name, QString &department) override;
    QString kqqdTag() const override;
    void setKqqdTag(const QString &tag) override;

private:
    std::function<void()> m_open;
};

// The program's devices: the lock driver on the settings window's timer, the
// device-table editor, and the console "LockFrm" in the main window's
// registry. `owner` owns the punch clock when the console opens it.
LockDriver &RegisterDevices(FeatureRegistry &features, ClientShell &shell, QWidget *owner);
