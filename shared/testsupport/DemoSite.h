#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The demo folder as scripts/run.sh lays it out (scripts/demo-prepare.sh),
// in a temporary folder, with the real Tesselsvr started in its server
// folder on a free port. The script is found through TESSEL_SOURCE_DIR.
class DemoSite
{
public:
    DemoSite() = default;
    ~DemoSite();

    // Prepares the folder and starts the server; false (see error()) when a
    // step failed.
    bool start();
    QString error() const { return m_error; }

    QString path(const QString &relative = QString()) const;
    quint16 port() const { return m_port; }
    // The demo operators' password the script made and printed.
    QString password() const { return m_password; }
    // What the script printed.
    QString scriptOutput() const { return m_scriptOutput; }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    quint16 m_port = 0;
    QString m_password;
    QString m_scriptOutput;
    QString m_error;
};
