#pragma once

#include <QList>
#include <QString>

// The client's settings store and its configuration file. The store itself is
// the settings window's controls (ParaFrm); the rules for reading and writing
// the file live here, on an interface, so they run without a window.

// What the settings window offers to the configuration reader and writer.
// Controls are named as in the window (`ServerIP`, `KqQdSx`, ...); a check box
// answers its state "0", "1" or "2".
class SettingsAccess
{
public:
    virtual ~SettingsAccess() = default;
    virtual QString value(const QString &control) const = 0;
    virtual void setValue(const QString &control, const QString &value) = 0;
    virtual QString deviceCell(int row, int col) const = 0;
    virtual void setDeviceCell(int row, int col, const QString &value) = 0;
};

enum class SettingKind {
    Text,        // taken and written as it is
    WholeNumber, // 16-bit whole number; anything else keeps the default
    Port,        // a TCP port 1..65535; anything else keeps the default
    Number,      // the leading number of the text, 0 without one
    BoxState,    // a check box: 0, 1 or 2
};

struct SettingDef
{
    QString control;
    QString key; // empty: never read from or written to the file
    SettingKind kind;
    QString defaultValue;
};

// The client's default server port is the server's, so a fresh client and a
// fresh server meet.
inline constexpr int kDefaultServerPort = 6801;

inline constexpr int kDeviceRows = 11; // row 0 holds the headers
inline constexpr int kDeviceCols = 16; // column 0 holds the device numbers

// Every setting in the order the writer emits them (the device grid goes
// between `Yhdwmc` and `LockDly`), then the settings without a key.
const QList<SettingDef> &SettingDefs();
const SettingDef *FindSetting(const QString &control);

QStringList DeviceGridHeaders();
// Columns that hold run-time state: never written, emptied by a read.
bool IsDeviceStateColumn(int col);
// The key of a device-grid cell: the column header and the row in upper-case
// hexadecimal ("位置1" ... "位置A").
QString DeviceCellKey(int row, int col);

// What a read of the file hands on to the start-up besides the settings.
struct DebugSwitches
{
    int debugMode = 0;  // "调试方式": the connection window stays visible
    int debugTrace = 0; // "调试跟踪": the connection's trace is on
};

// The start-up defaults into every control (the device grid is left alone).
void ApplyDefaults(SettingsAccess &store);
// Reads the configuration text (all lines of the file run together) into the
// store; the lower limits of `DeptMax` and `EmplMax` are applied as well.
DebugSwitches ReadConfigText(SettingsAccess &store, const QString &joined);
void ApplyLowerLimits(SettingsAccess &store);

// The whole configuration cycle of the start-up: defaults, then the file when
// it exists (a file that cannot be read counts as missing).
DebugSwitches LoadClientConfig(SettingsAccess &store, const QString &cfgFile);

// The text SaveConfig writes: the old file's non-empty lines with every
// setting merged in, followed by a final line break.
QString ConfigTextToSave(const SettingsAccess &store, const QString &oldFileText);
// Writes the store into the file, replacing it atomically; true when the new
// file is in place.
bool SaveClientConfig(const SettingsAccess &store, const QString &cfgFile);

// Conversions of the settings window ("" when the text is not a number).
QString WholeNumberText(const QString &value, qint64 min, qint64 max);
QString LeadingNumberText(const QString &value);
