#pragma once

#include <QByteArray>
#include <QString>

// Engine-internal helpers shared by its modules; not part of the public API.
namespace engine_detail {

void runYieldHandler();
void countRead(bool fromCache);

QString trimBlanks(const QString &s);
QString removeOneCrLfAtEnds(const QString &s);

// Replaces the file with bytes so that a crash at any moment leaves the old or
// the new content whole: a temporary file in the same folder is written and
// fsync'ed, the old file is kept as backupLocal (when not empty), and the
// temporary file is renamed into place.
bool replaceFileAtomically(const QString &local, const QByteArray &bytes, const QString &backupLocal);

// Writes a database file's whole text atomically (the previous file kept as
// its backup when `backup` is set and MakeBAK is on), retrying a failed write,
// and keeps the cache in step with the disk.
bool writeDatabaseText(const QString &file, const QString &text, bool backup);

} // namespace engine_detail
