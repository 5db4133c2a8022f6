#pragma once

#include "GateRules.h"

#include <QString>

#include <functional>

class AutoCam;
class MCIPlayer;
class SettingsAccess;

// What lasts in the gate windows from one opening to the next, for the whole
// program run.
struct GateMemory
{
    StillChangeTest changeTest;
    // The newest still the browser's real-time mode has shown.
    QString lastShown;

    static GateMemory &program();
};

// What the gate windows take from the rest of the program. The program's
// host reads the shell (settings, operation log, main window) and the
// server; tests hand in their own settings, clock readers, camera and player.
struct GateHost
{
    SettingsAccess *settings = nullptr;
    std::function<void(const QString &content, const QString &remark)> saveLog;
    // The server's date "yyyy-MM-dd" and time "HH:mm:ss"; "" when unavailable.
    std::function<QString()> readDate;
    std::function<QString()> readTime;
    // The main window's progress notice ("" clears it).
    std::function<void(const QString &text)> notice;
    AutoCam *camera = nullptr;
    std::function<MCIPlayer *()> player;
    GateMemory *memory = nullptr;

    static GateHost fromShell();
};
