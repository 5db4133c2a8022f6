#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Starts build/bin/Tesselsvr in a fresh temporary folder, listening on a free
// loopback port, and stops it again. Files can be laid into the folder before
// the start. The binary is found through TESSEL_BIN_DIR (set by CTest).
class ServerFixture
{
public:
    ServerFixture();
    ~ServerFixture();

    QString dir() const;
    QString path(const QString &relative) const;
    quint16 port() const { return m_port; }
    // Picks a free port now and keeps it for every later start, so a client
    // can be pointed at the server before it starts and across restarts.
    // Until the server is up the port stays bound here without listening: a
    // client's connection is refused, and no other test's server gets it.
    quint16 reservePort();

    // Extra configuration keys written into Tessel.CFG besides 端口 and 自动运行.
    void setConfig(const QString &key, const QString &value) { m_config[key] = value; }
    // Writes a file into the folder, text as GBK with CR LF as given.
    bool writeText(const QString &relative, const QString &text) const;
    bool writeBytes(const QString &relative, const QByteArray &bytes) const;
    QByteArray readBytes(const QString &relative) const;
    QString readText(const QString &relative) const;

    // Writes Tessel.CFG and starts the server; true once it accepts connections.
    // A later start (a restart) takes the same port.
    bool start(int timeoutMs = 15000);
    void stop();
    bool running() const;
    QString serverOutput();

    static QString binary(const QString &name);
    static quint16 freePort();

private:
    int startOnce(int timeoutMs);

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_portReserved = false;
    int m_holdFd = -1;
    void holdPort();
    void releasePort();
    QMap<QString, QString> m_config;
};

// Writes a client configuration file that points the client at `port` on
// this machine.
bool WriteClientConfig(const QString &path, quint16 port);

// A plain blocking client for tests that speak the wire protocol directly.
class WireClient
{
public:
    WireClient();
    ~WireClient();
    bool connectTo(quint16 port, int timeoutMs = 5000);
    void close();
    // Sends GBK bytes of the text followed by 0x00, as the client does.
    bool send(const QString &text);
    bool sendBytes(const QByteArray &bytes);
    // Reads until `until` appears in the decoded text or the time runs out;
    // returns everything decoded so far and clears it.
    QString readUntil(const QString &until, int timeoutMs = 5000);
    // Everything that arrives within the time.
    QString readFor(int timeoutMs);
    bool waitDisconnected(int timeoutMs = 5000);
    bool connected() const;

    // One request with a serial, answered when its closing serial tag arrives.
    // Returns the reply body between the serial tags.
    QString request(const QString &command, const QString &args = QString(), int serial = 1,
                    int timeoutMs = 10000);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
