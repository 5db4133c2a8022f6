#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class ChannelSink;

// What the engine needs of the server window, set by the server at start-up.
// Every hook has a harmless default so the engine runs alone in tests and
// tools. The indentation step goes through SetMarginStepSource (TagText.h).
class EngineSettings
{
public:
    // The "生成BAK" check box: keep the previous file under its backup name.
    static void setMakeBak(bool on);
    static void setMakeBakSource(std::function<bool()> source);
    static bool makeBak();

    // What YieldIdle runs when it yields (the server processes events);
    // default: nothing.
    static void setYieldHandler(std::function<void()> handler);

    // Receives the pieces of streamed lists; nullptr: nothing is streamed and
    // lists come back whole.
    static void setChannelSink(ChannelSink *sink);
    static ChannelSink *channelSink();

    // The counters shown as ReadCount (reads from disk) and ReadBuffCnt
    // (reads served from the cache). The observer runs after each change.
    static void setReadCounts(qint64 readCount, qint64 readBuffCnt);
    static qint64 readCount();
    static qint64 readBuffCnt();
    static void setCounterObserver(std::function<void(qint64 readCount, qint64 readBuffCnt)> observer);

    // Fault injection for tests: given the local path of a file about to be
    // written, returns after how many bytes its write fails (-1: never).
    static void setWriteFaultForTest(std::function<qint64(const QString &localPath)> fault);
    static qint64 writeFaultAt(const QString &localPath);

    // For tests: told the folder each time a folder's entries were synced
    // after a rename into it.
    static void setFolderSyncObserver(std::function<void(const QString &folder)> observer);
    static void noteFolderSynced(const QString &folder);

    // Back to the defaults (tests).
    static void reset();
};
