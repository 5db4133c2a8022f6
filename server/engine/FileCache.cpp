#include "FileCache.h"

#include "Clock.h"
#include "EngineDetail.h"
#include "GbkCodec.h"
#include "ServerPath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

struct FileCacheSlot
{
    QString filePath;
    QString fileText;
    // Milliseconds, not whole seconds: a rewrite of the same length within
    // one second must still make the slot stale.
    qint64 fileTime = 0;
    qint64 fileLength = 0;
    double lastUse = 0;
};

std::array<FileCacheSlot, kFileCacheSlots> g_slots;
double g_lastYield = 0;

double secondsSinceMidnight()
{
    const QTime t = Clock::now().time();
    return t.msecsSinceStartOfDay() / 1000.0;
}

struct DiskFacts
{
    bool exists = false;
    qint64 time = 0;
    qint64 length = 0;
};

DiskFacts statFile(const QString &local)
{
    DiskFacts f;
    const QFileInfo fi(local);
    if (!fi.isFile())
        return f;
    f.exists = true;
    f.time = fi.lastModified().toMSecsSinceEpoch();
    f.length = fi.size();
    return f;
}

bool readWhole(const QString &local, QString &text)
{
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return false;
    text = GbkCodec::decode(bytes);
    return true;
}

int findSlot(const QString &path)
{
    for (int i = 0; i < kFileCacheSlots; ++i) {
        if (!g_slots[i].filePath.isEmpty() && g_slots[i].filePath == path)
            return i;
    }
    return -1;
}

int leastRecentlyUsed()
{
    int best = 0;
    for (int i = 1; i < kFileCacheSlots; ++i) {
        if (g_slots[i].lastUse < g_slots[best].lastUse)
            best = i;
    }
    return best;
}

bool readThroughCache(const QString &path, bool yieldAfterDiskRead, QString &out)
{
    const ResolvedPath resolved = ServerPath::resolve(path);
    const DiskFacts facts = resolved.ok() ? statFile(resolved.local) : DiskFacts{};
    int slot = findSlot(path);
    if (!facts.exists) {
        if (slot >= 0)
            g_slots[slot].filePath.clear();
        out.clear();
        return false;
    }
    if (slot >= 0 && g_slots[slot].fileTime == facts.time && g_slots[slot].fileLength == facts.length) {
        g_slots[slot].lastUse = secondsSinceMidnight();
        engine_detail::countRead(true);
        out = g_slots[slot].fileText;
        return true;
    }
    QString text;
    if (!readWhole(resolved.local, text)) {
        if (slot >= 0) {
            g_slots[slot].filePath.clear();
            g_slots[slot].fileText.clear();
        }
        out.clear();
        return false;
    }
    if (slot < 0)
        slot = leastRecentlyUsed();
    FileCacheSlot &s = g_slots[slot];
    s.filePath = path;
    s.fileText = text;
    s.fileTime = facts.time;
    s.fileLength = facts.length;
    s.lastUse = secondsSinceMidnight();
    engine_detail::countRead(false);
    out = text;
    if (!yieldAfterDiskRead)
        return true;
    YieldIdle();
    // Another command may have stored a newer text into the slot during the
    // yield; that text is what is on disk now.
    const int again = findSlot(path);
    if (again >= 0)
        out = g_slots[again].fileText;
    return true;
}

} // namespace

QString ReadDbFile(const QString &path, int mode, const QString &text)
{
    if (mode == kReadDbForget) {
        const int slot = findSlot(path);
        if (slot >= 0) {
            g_slots[slot].filePath.clear();
            g_slots[slot].fileText.clear();
        }
        return {};
    }
    if (mode == kReadDbStore) {
        const int slot = findSlot(path);
        if (slot < 0)
            return {};
        FileCacheSlot &s = g_slots[slot];
        const ResolvedPath resolved = ServerPath::resolve(path);
        const DiskFacts facts = resolved.ok() ? statFile(resolved.local) : DiskFacts{};
        if (!facts.exists) {
            // Nothing on disk to vouch for the text.
            s.filePath.clear();
            s.fileText.clear();
            return {};
        }
        s.fileText = text;
        s.fileTime = facts.time;
        s.fileLength = facts.length;
        s.lastUse = secondsSinceMidnight();
        return {};
    }
    QString out;
    readThroughCache(path, true, out);
    return out;
}

bool ReadDbFileNoYield(const QString &path, QString &text)
{
    return readThroughCache(path, false, text);
}

void YieldIdle()
{
    const double now = secondsSinceMidnight();
    if (now - g_lastYield > 0.1 || now < g_lastYield) {
        g_lastYield = now;
        engine_detail::runYieldHandler();
    }
}

QString BakFileName(const QString &name)
{
    const QString n = engine_detail::trimBlanks(name);
    if (n.isEmpty())
        return {};
    for (qsizetype i = n.size() - 1; i >= 0; --i) {
        const QChar c = n.at(i);
        if (c == u'.')
            return n.left(i + 1) + QStringLiteral("BAK");
        if (c == u'\\' || c == u'/' || i == 0)
            break;
    }
    return n + QStringLiteral(".BAK");
}

void MakeFolders(const QString &path)
{
    constexpr int kMaxLevels = 10;
    const QString p = engine_detail::trimBlanks(path);
    int levels = 0;
    for (qsizetype i = 0; i < p.size() && levels < kMaxLevels; ++i) {
        if (p.at(i) != u'\\' && p.at(i) != u'/')
            continue;
        ++levels;
        const ResolvedPath folder = ServerPath::resolve(p.left(i));
        if (folder.ok())
            QDir().mkdir(folder.local);
    }
}

QList<FileCacheSlotInfo> FileCacheSlots()
{
    QList<FileCacheSlotInfo> out;
    for (const FileCacheSlot &s : g_slots)
        out.append({s.filePath, s.lastUse});
    return out;
}

void ResetFileCache()
{
    g_slots = {};
    g_lastYield = 0;
}

namespace engine_detail {

QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

QString removeOneCrLfAtEnds(const QString &s)
{
    QString v = s;
    if (v.startsWith(QStringLiteral("\r\n")))
        v.remove(0, 2);
    if (v.endsWith(QStringLiteral("\r\n")))
        v.chop(2);
    return v;
}

} // namespace engine_detail
