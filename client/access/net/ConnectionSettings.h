#pragma once

#include <QString>

// What the connection reads from the client's settings window: the server's
// address and port and the product identifier. The shell installs its own
// implementation over the settings window's controls; without one the
// built-in defaults apply, which meet the server's.
class ConnectionSettings
{
public:
    virtual ~ConnectionSettings() = default;
    virtual QString serverIP() const;   // "127.0.0.1"
    virtual QString serverPort() const; // "6801", as text, read by its number value
    virtual QString serverID() const;   // the shared default product identifier
};

// The settings in force; the caller keeps ownership, nullptr restores the defaults.
void InstallConnectionSettings(const ConnectionSettings *settings);
const ConnectionSettings &CurrentConnectionSettings();

// What the login window does as it loads: the product identifier into the
// connection window, then ApiConnect to the configured server. The result
// is that of ApiConnect.
qint16 ConnectFromSettings();
