#include "ServerYield.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

void ServerWaitForEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // One pass that may sleep until an event arrives, then the rest at once.
    loop.processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}
