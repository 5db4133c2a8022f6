#pragma once

#include "SerialPort.h"

#include <QList>

// Bytes come from the port it wraps (a pseudo-terminal in tests); the RTS and
// DTR levels are only recorded, since a pseudo-terminal refuses them.
class RecordingLinesPort : public SerialPort
{
    Q_OBJECT
public:
    struct Change
    {
        int portNumber;
        QChar line; // 'R' for RTS, 'D' for DTR
        bool on;
    };

    explicit RecordingLinesPort(std::unique_ptr<SerialPort> bytes, QObject *parent = nullptr);

    bool open(int portNumber, const QString &settings) override;
    void close() override;
    bool isOpen() const override;
    int portNumber() const override;
    qint64 bytesWaiting() const override;
    QByteArray readAll() override;
    bool setRts(bool on) override;
    bool setDtr(bool on) override;
    QString errorText() const override;

    // Levels as last set; -1 before any was set since the opening.
    int rts() const { return m_rts; }
    int dtr() const { return m_dtr; }
    const QList<Change> &changes() const { return m_changes; }
    // Makes the next line changes fail, as a port that lost its device.
    void setLinesFail(bool fail) { m_linesFail = fail; }

private:
    std::unique_ptr<SerialPort> m_bytes;
    int m_rts = -1;
    int m_dtr = -1;
    bool m_linesFail = false;
    QList<Change> m_changes;
};
