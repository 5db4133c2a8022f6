#pragma once

#include <QString>

// An editor's edit laid onto a record as the server holds it now. `before`
// is what the editor would have written right after loading, `after` what it
// writes at the save. Only the elements that differ between the two change in
// `current`; everything else (fields the editor does not show, a deposit
// posted or an entry issued by another window while the editor was open)
// stays as `current` has it. An element whose value is a numbered list
// ("01", "02", ...) is merged entry by entry: entries the editor deleted go,
// entries it edited change in the fields it changed, entries it added follow
// the ones it kept, and entries added meanwhile elsewhere follow those.
QString ApplyRecordEdit(const QString &current, const QString &before, const QString &after);
