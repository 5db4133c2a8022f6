#pragma once

#include <QString>

#include <functional>

class QObject;

// What this station has just stored into a shared file, told to the parts of
// the program that keep a copy of that file (the doors' card table): they
// bring the copy up to date at once. Their own look at the file's stamp, on a
// timer, is for changes made on other stations; a change made here must not
// wait for it, or the guard who has just changed a card sees the door decide
// by the old one.

// `listener` hears every file told from now on, for as long as `context`
// stands.
void ListenToStationChanges(QObject *context, std::function<void(const QString &file)> listener);
// Told once the server has taken the change.
void TellStationChanged(const QString &file);
