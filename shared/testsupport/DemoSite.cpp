#include "DemoSite.h"

#include "ServerFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QThread>

DemoSite::~DemoSite()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

QString DemoSite::path(const QString &relative) const
{
    return relative.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(relative);
}

bool DemoSite::start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    m_port = ServerFixture::freePort();
    QProcess prepare;
    prepare.start(QStringLiteral("bash"), {qEnvironmentVariable("TESSEL_SOURCE_DIR") + QStringLiteral("/scripts/demo-prepare.sh"),
                                           m_dir.path(), QString::number(m_port)});
    if (!prepare.waitForFinished(20000) || prepare.exitCode() != 0) {
        m_error = QStringLiteral("demo-prepare.sh failed: ") + QString::fromLocal8Bit(prepare.readAllStandardError());
        return false;
    }
    m_scriptOutput = QString::fromLocal8Bit(prepare.readAllStandardOutput());
    QFile pw(path(QStringLiteral("admin-password.txt")));
    if (!pw.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("no admin-password.txt");
        return false;
    }
    m_password = QString::fromLatin1(pw.readAll());

    m_server.setWorkingDirectory(path(QStringLiteral("server")));
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.start(ServerFixture::binary(QStringLiteral("Tesselsvr")), {});
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("Tesselsvr did not start");
        return false;
    }
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), m_port);
        if (probe.waitForConnected(300))
            return true;
        QThread::msleep(200);
    }
    m_error = QStringLiteral("Tesselsvr does not listen: ") + QString::fromLocal8Bit(m_server.readAll());
    return false;
}
