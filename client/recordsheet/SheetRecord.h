#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The employee record as the table-mode editor reads and writes it: 59
// top-level fields (the card editor's 57 plus the deposit due and the deposit
// received), eight entry lists with the table editor's own column sets, and
// the rows the sheet needs seeded in its grids. Everything here works on
// texts and row lists, so it is tested without the window.
namespace SheetRecord {

// How a control holds a field's value.
enum class Holder {
    Text,       // text box
    Choice,     // combo box that also takes typed text
    ListChoice, // combo box that takes only one of its items
    Date,       // date picker, "yyyy-MM-dd"
    Tag,        // a Tag property (card number, photo file name)
};

struct LoadField
{
    QString tag;
    QString control;
    Holder holder;
    bool keepsPrevious; // the combo remembers the loaded value in its Tag
};

// The 59 fields in the order they are loaded.
const QList<LoadField> &LoadFields();

enum class SaveValue { Stripped, AsShown, Date };
enum class SaveCondition { Always, NotUnknownBirthday, PartyOrLeague, ServiceGiven, LicenceGiven, ContractNumber };

struct SaveField
{
    QString tag;
    QString control;
    SaveValue value;
    SaveCondition condition;
};

// The 59 fields in the order they are written.
const QList<SaveField> &SaveFields();

// What happens when entry n of a list is missing on loading.
enum class MissingEntry {
    Ends,        // the list ends there
    FirstEmpty,  // entry 1 becomes an empty row, later gaps end the list
    Seeded,      // entries 1 to 3 become seeded rows, later gaps end the list
};

struct ListDesc
{
    QString tag;
    QString grid;
    QStringList headers;   // row 0 of the grid, 序号 first
    int loadLimit;
    MissingEntry missing;
    QStringList seeds;     // column-1 texts of the seeded rows 1 to 3
    bool typingRow;        // a blank numbered row follows the entries
};

// The eight lists in the order they are loaded and written.
const QList<ListDesc> &Lists();
const ListDesc *FindList(const QString &tag);

// The birthday a picker shows when no birthday is known.
inline const QString kUnknownBirthday = QStringLiteral("1900-01-01");

// A grid's data rows, each with every column, 序号 first.
using GridRows = QList<QStringList>;

// Entry n's name: "01" ... "99", "100" ...
QString EntryName(int n);

// The record with its eight list elements cut out, so that a field of an
// entry ("状态" of a welfare entry ...) never passes for a top-level field.
QString TopLevelText(const QString &record);
QString TopLevelValue(const QString &record, const QString &tag);

// The rows a list's grid shows after loading: the stored entries up to the
// list's limit and first gap, with the empty and seeded rows its rule adds
// and the blank typing row.
GridRows LoadRows(const QString &record, const ListDesc &desc);
// True when the record holds an entry past the list's load limit: the grid
// shows fewer entries than the record keeps.
bool ListCut(const QString &record, const ListDesc &desc);
// What the sheet tells when a list shows only its first entries.
QString ListCutNotice(const ListDesc &desc);

// Builds the record text. `shown` holds the text each control shows, by
// control name (date pickers as "yyyy-MM-dd", the two Tags under "CmdKaH" and
// "ImgZp"); `rows` the data rows of each grid, by grid name.
QString Build(const QHash<QString, QString> &shown, const QHash<QString, GridRows> &rows);

// One list element's value from its rows; "" when no row holds anything.
QString BuildList(const ListDesc &desc, const GridRows &rows);

// Operator-typed text made safe to stand as a value: "<" and ">" become their
// full-width forms, so no value can pose as structure of the record.
QString SafeValue(const QString &value);

} // namespace SheetRecord
