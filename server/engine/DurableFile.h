#pragma once

#include <QString>

class QSaveFile;

// A rename only lasts once the folder that holds the name is on disk: after
// a power loss the folder may otherwise still hold the old entry, and a
// write the server has acknowledged is gone. Every "rename into place" is
// followed by a sync of its folder.

// Flushes the entries of the folder that holds localPath. False when the
// folder cannot be opened or synced.
bool SyncFolderOf(const QString &localPath);

// Commits a QSaveFile (its data is fsync'ed before the rename) and syncs the
// folder the new file was renamed into.
bool CommitDurably(QSaveFile &file);

// Removes the temporary files that writes cut short (the process killed
// between creating and renaming them) left anywhere below root; they hold
// whole copies of their files. Only for start-up, while no write runs.
// Returns how many went.
int RemoveLeftoverTempFiles(const QString &root);
