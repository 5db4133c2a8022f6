#pragma once

#include <QList>
#include <QString>

// The whole-file cache: every reader and writer of a database file gets its
// text here. Eleven slots, keyed by the path exactly as the caller spelled
// it, each checked against the file's modification time, length and inode
// before it is served.

enum ReadDbMode : int {
    kReadDbRead = 0,
    kReadDbForget = 1,
    kReadDbStore = 2,
};

// mode 0 (any value but 1 and 2): the file's text, from the cache when it is
// still valid, else from disk (a missing or refused file gives ""). A disk read
// ends with YieldIdle. mode 1: forget the path. mode 2: a writer hands back the
// text it has just written; a path not cached is not added, and a text the
// disk does not bear out (another length) makes the path forgotten instead.
// Modes 1 and 2 return "".
QString ReadDbFile(const QString &path, int mode = kReadDbRead, const QString &text = QString());

// Lets the message loop run when at least 0.1 s have passed since the last time.
void YieldIdle();

// The backup name: a database's ".qex" (any case) replaced by ".BAK"
// (a\b\d.qex -> a\b\d.BAK), ".BAK" added to the whole of any other name
// (USER.X -> USER.X.BAK), so no two files share a backup.
QString BakFileName(const QString &name);
// A name ending in ".BAK" (any case): the place of some file's backup, which
// no write may take.
bool IsBackupName(const QString &name);

// Creates each folder level of the path (at most ten); the part after the last
// "\" is the file name and is not created. Failures are ignored.
void MakeFolders(const QString &path);

// Inspection for tests and the server window.
struct FileCacheSlotInfo
{
    QString filePath;
    double lastUse = 0;
};
constexpr int kFileCacheSlots = 11;
QList<FileCacheSlotInfo> FileCacheSlots();
void ResetFileCache();

// The read a writer uses: through the cache, without a yield, so nothing can
// change the file between its read and its write-back.
// False when the file is missing, refused or unreadable.
bool ReadDbFileNoYield(const QString &path, QString &text);
