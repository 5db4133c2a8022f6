#pragma once

// The gate reader of the device tests: one reader on a pseudo-terminal as
// COM1 at the place 大门, opening 门锁1 on its own RTS line.
#include <DeviceTable.h>
#include <ParaFrm.h>
#include <QtSerialPort.h>
#include <RecordingLinesPort.h>
#include <SerialPort.h>

#include <QElapsedTimer>

#include <memory>

inline void SetGateReaderRow(ParaFrm &para)
{
    const int cols[] = {DevCol::Place, DevCol::Port, DevCol::Params, DevCol::Lock, DevCol::Output1, DevCol::Mode1};
    const QStringList cells = {u"大门"_qs, u"COM1"_qs, u"9600,N,8,1"_qs, u"门锁1"_qs, u"门锁1"_qs, u"脉冲"_qs};
    for (int i = 0; i < int(cells.size()); ++i)
        para.setDeviceCell(1, cols[i], cells[i]);
}

// Remembers when the RTS line was first switched on since `clock` started:
// the lock's moment as the port layer sees it.
class TimedLinesPort : public RecordingLinesPort
{
public:
    using RecordingLinesPort::RecordingLinesPort;
    QElapsedTimer clock;
    qint64 rtsOnAt = -1;
    bool setRts(bool on) override
    {
        if (on && rtsOnAt < 0)
            rtsOnAt = clock.elapsed();
        return RecordingLinesPort::setRts(on);
    }
};

// Ports whose lines `Port` records and whose bytes come from `slave` for
// COM1 (any other number opens nothing); the first port made goes to `first`.
template <class Port>
SerialPortFactory GateReaderPorts(const QString &slave, Port *&first)
{
    return [slave, &first]() -> std::unique_ptr<SerialPort> {
        auto p = std::make_unique<Port>(
            std::make_unique<QtSerialPort>([slave](int n) { return n == 1 ? slave : u"/nonexistent"_qs; }));
        if (!first)
            first = p.get();
        return p;
    };
}
