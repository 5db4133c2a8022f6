#include "EngineSettings.h"

namespace {

struct State
{
    bool makeBak = false;
    std::function<bool()> makeBakSource;
    std::function<void()> yieldHandler;
    ChannelSink *sink = nullptr;
    qint64 readCount = 0;
    qint64 readBuffCnt = 0;
    std::function<void(qint64, qint64)> counterObserver;
    std::function<qint64(const QString &)> writeFault;
    std::function<void(const QString &)> folderSynced;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

void EngineSettings::setMakeBak(bool on)
{
    state().makeBak = on;
    state().makeBakSource = nullptr;
}

void EngineSettings::setMakeBakSource(std::function<bool()> source)
{
    state().makeBakSource = std::move(source);
}

bool EngineSettings::makeBak()
{
    const State &s = state();
    return s.makeBakSource ? s.makeBakSource() : s.makeBak;
}

void EngineSettings::setYieldHandler(std::function<void()> handler)
{
    state().yieldHandler = std::move(handler);
}

void EngineSettings::setChannelSink(ChannelSink *sink)
{
    state().sink = sink;
}

ChannelSink *EngineSettings::channelSink()
{
    return state().sink;
}

void EngineSettings::setReadCounts(qint64 readCount, qint64 readBuffCnt)
{
    state().readCount = readCount;
    state().readBuffCnt = readBuffCnt;
}

qint64 EngineSettings::readCount()
{
    return state().readCount;
}

qint64 EngineSettings::readBuffCnt()
{
    return state().readBuffCnt;
}

void EngineSettings::setCounterObserver(std::function<void(qint64, qint64)> observer)
{
    state().counterObserver = std::move(observer);
}

void EngineSettings::setWriteFaultForTest(std::function<qint64(const QString &)> fault)
{
    state().writeFault = std::move(fault);
}

qint64 EngineSettings::writeFaultAt(const QString &localPath)
{
    const auto &f = state().writeFault;
    return f ? f(localPath) : -1;
}

void EngineSettings::setFolderSyncObserver(std::function<void(const QString &)> observer)
{
    state().folderSynced = std::move(observer);
}

void EngineSettings::noteFolderSynced(const QString &folder)
{
    if (state().folderSynced)
        state().folderSynced(folder);
}

void EngineSettings::reset()
{
    state() = State{};
}

// Engine-internal access to the hooks that have no public getter.
namespace engine_detail {

void runYieldHandler()
{
    if (state().yieldHandler)
        state().yieldHandler();
}

void countRead(bool fromCache)
{
    State &s = state();
    if (fromCache)
        ++s.readBuffCnt;
    else
        ++s.readCount;
    if (s.counterObserver)
        s.counterObserver(s.readCount, s.readBuffCnt);
}

} // namespace engine_detail
