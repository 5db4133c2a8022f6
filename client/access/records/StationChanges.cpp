#include "StationChanges.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace {

struct Listener
{
    QPointer<QObject> context;
    std::function<void(const QString &)> hear;
};

QList<Listener> &Listeners()
{
    static QList<Listener> listeners;
    return listeners;
}

} // namespace

void ListenToStationChanges(QObject *context, std::function<void(const QString &file)> listener)
{
    Listeners().append({context, std::move(listener)});
}

void TellStationChanged(const QString &file)
{
    QList<Listener> &all = Listeners();
    all.removeIf([](const Listener &l) { return !l.context; });
    // A listener reads over the network and lets events in: another change
    // told meanwhile may add a listener, so the list is walked as it stood.
    const QList<Listener> now = all;
    for (const Listener &l : now)
        if (l.context)
            l.hear(file);
}
