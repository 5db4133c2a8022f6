#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a signal on the event loop, so a server
// stopped by its supervisor closes its channels and ends like one closed by
// its operator.
class TerminationWatch : public QObject
{
    Q_OBJECT

public:
    explicit TerminationWatch(QObject *parent = nullptr);
    ~TerminationWatch() override;

signals:
    void terminated();

private:
    QSocketNotifier *m_notifier = nullptr;
};
