#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The detailed record of one employee as tagged text: 57 top-level fields in
// a fixed order, then eight entry lists. Both record editors (card and table
// mode) build and read it through these functions, and every reader of the
// system relies on the layout they produce.

namespace EmployeeRecord {

enum class FieldKind { Trimmed, AsTyped, Date };

// When a date field is written at all; the tests look at the untrimmed text
// of another control.
enum class FieldCondition { Always, NotUnknownBirthday, PartyOrLeague, ServiceGiven, LicenceGiven, ContractGiven };

struct TopField
{
    QString tag;     // element name
    QString control; // the card editor's control that holds it
    FieldKind kind;
    FieldCondition condition;
};

// The 57 top-level fields in the order they are written.
const QList<TopField> &TopFields();
bool IsTopField(const QString &tag);

struct ListLayout
{
    QString tag;          // list element name
    QString grid;         // the card editor's grid
    QStringList headers;  // grid row 0, 序号 first
};

// The eight lists in the order they are written into the record.
const QList<ListLayout> &Lists();
const ListLayout *FindList(const QString &tag);

// The birthday value that means no birthday is known.
inline const QString kUnknownBirthday = QStringLiteral("1900-01-01");

// Entry n's element name: "01" ... "99", "100" ...
QString EntryName(int n);

// What an editor shows of a record: control name -> text (date controls as
// "yyyy-MM-dd", "" for no date), the raw texts the conditions test.
using ControlTexts = QHash<QString, QString>;

// A list grid's rows without the header row; each row holds every column,
// 序号 first.
using GridRows = QList<QStringList>;

// Top-level fields the editor does not know, carried from the loaded record.
using ExtraFields = QList<QPair<QString, QString>>;

// Operator-typed text made safe to stand as a value: "<" and ">" become their
// full-width forms, so no value can pose as structure.
QString SafeValue(const QString &value);

// Builds the record text. lists holds the rows per list tag; a list without
// rows gives no element. Extra fields follow the 57 fields.
QString Build(const ControlTexts &controls, const QHash<QString, GridRows> &lists,
              const ExtraFields &extra = {});

// One list's text from its rows (the value of the list element).
QString BuildList(const ListLayout &layout, const GridRows &rows);

// The record without its eight list elements: what the top-level fields are
// read from, so a list entry's field never passes for a top-level one.
QString TopLevelText(const QString &record);
QString TopLevelValue(const QString &record, const QString &tag);
// Faster when many fields are read: the value from an already stripped text.
QString TopLevelValueIn(const QString &topLevelText, const QString &tag);

// The entries "01", "02", ... of a list, up to the first missing or empty one.
// Every entry is read: an editor that showed fewer would drop the rest from
// the record when it is stored again.
QStringList ListEntries(const QString &record, const QString &listTag);

// The rows a grid with these headers shows for the entries: column 0 the
// entry number, each further column the entry's field under its header.
GridRows EntryRows(const QStringList &headers, const QStringList &entries);

// Top-level fields of the record outside the 57 and the eight lists, in
// their order (fields other windows write, such as 已收保证金).
ExtraFields UnknownTopFields(const QString &record);

} // namespace EmployeeRecord
