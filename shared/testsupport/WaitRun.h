#pragma once

// What a test of an action taken while a window waits for the server needs
// besides the relay: the action started at a chosen request, and the check
// that a disturbed run of a handler left the server's files as an
// undisturbed one did.
#include "DelayRelay.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// One run of a handler against a fresh server.
struct WaitRunOutcome
{
    QString error;                // why the run could not be made
    QMap<QString, QString> before; // the server's files as the handler started
    QMap<QString, QString> after;
    bool windowGone = false;       // closed (or hidden) by the end of the run
    QStringList shown;             // what the test took down from the window
};

// Runs `action` once, on the next turn of the event loop after the client
// sent its `at`-th request from now: while the reply to it is held. `at` 0
// runs nothing.
inline void ActOnRequest(DelayRelay &relay, int at, std::function<void()> action)
{
    auto seen = std::make_shared<int>(0);
    relay.onRequest([seen, at, action](const QByteArray &) {
        if (at <= 0 || ++*seen != at)
            return;
        QTimer::singleShot(0, action);
    });
}

// After the handler: replies pass at once again, no action is pending, and
// a close or delete put off during the wait has been carried out.
inline void EndDelays(DelayRelay &relay)
{
    relay.onRequest({});
    relay.setDelay(0);
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The disturbed run left the server's files as the clean one did (compared
// line by line, so a failure names the first line that differs), `writes`
// telling whether the handler writes at all, and the window is gone exactly
// when it was closed during the wait.
inline void CompareWithCleanRun(const WaitRunOutcome &clean, const WaitRunOutcome &disturbed, bool writes,
                                bool closed)
{
    QVERIFY2(clean.error.isEmpty(), qPrintable(clean.error));
    QVERIFY(!clean.windowGone);
    QCOMPARE(clean.after != clean.before, writes);
    QVERIFY2(disturbed.error.isEmpty(), qPrintable(disturbed.error));
    const auto compareFiles = [](const QMap<QString, QString> &actual, const QMap<QString, QString> &expected) {
        QCOMPARE(actual.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(actual.value(it.key()).split(QStringLiteral("\r\n")), it.value().split(QStringLiteral("\r\n")));
    };
    compareFiles(disturbed.before, clean.before);
    if (QTest::currentTestFailed())
        return;
    compareFiles(disturbed.after, clean.after);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(disturbed.windowGone, closed);
    if (!closed)
        QCOMPARE(disturbed.shown, clean.shown);
}

// The body of a test whose rows are (handler, action, at, writes): the clean
// run of each handler is made once and kept in `cleanRuns`, the row's run is
// compared with it. The clean run, or nullptr when the row failed.
template<typename Handler, typename Action, typename Run>
const WaitRunOutcome *CheckRowAgainstCleanRun(QHash<Handler, WaitRunOutcome> &cleanRuns, Action none, Action close,
                                              Run run)
{
    QFETCH(Handler, handler);
    QFETCH(Action, action);
    QFETCH(int, at);
    QFETCH(bool, writes);
    if (!cleanRuns.contains(handler))
        cleanRuns.insert(handler, run(handler, none, 0));
    const WaitRunOutcome &clean = cleanRuns[handler];
    CompareWithCleanRun(clean, run(handler, action, at), writes, action == close);
    return QTest::currentTestFailed() ? nullptr : &clean;
}
