#pragma once

#include <QSet>
#include <QString>

// Group commit. A record write costs a whole new file put on disk and
// synced; a peer that sends many writes to one day file at once would pay
// that for each. While a WriteGroup stands, the record writers change the
// cached text only and note the file; commit() then puts each changed file
// on disk once, durably, so the caller answers the group's requests only
// after one sync per file. Reads in the group see the writes before them (they
// are served from the cache).
//
// A write that cannot wait is made at once, as outside a group, together with
// whatever the group changed in that file before it: one that creates an item
// or writes at the top level (it may change who may read the file), one whose
// text the disk's encoding does not carry whole, a second name of a file the
// group changed under another name. A changed file the cache would drop to
// make room is written first. Only one group stands at a time; a group opened
// inside another one adds nothing.
class WriteGroup
{
public:
    WriteGroup();
    ~WriteGroup(); // commits what is left
    WriteGroup(const WriteGroup &) = delete;
    WriteGroup &operator=(const WriteGroup &) = delete;

    // Writes every file changed since the group opened. The local paths
    // (WriteTargetOf) whose changes did not reach the disk; the cache forgets
    // those files, so the next reader reads what the disk holds.
    QSet<QString> commit();

private:
    bool m_owner = false;
};

// The local path a database name writes to (a link followed); "" when the
// name does not resolve.
QString WriteTargetOf(const QString &file);

// While one stands, every write to these local paths fails without touching
// them: a group's failed writes, answered once more, fail as they did.
class FailWritesTo
{
public:
    explicit FailWritesTo(const QSet<QString> &locals);
    ~FailWritesTo();
    FailWritesTo(const FailWritesTo &) = delete;
    FailWritesTo &operator=(const FailWritesTo &) = delete;
};
