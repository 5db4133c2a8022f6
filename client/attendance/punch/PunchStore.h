#pragma once

#include <QSet>
#include <QString>

#include <functional>

class FlexGrid;

// The day punch files on the server and the punch records in them.

// The day file of a date "yyyy-MM-dd": KqxxPath & yyMM & "\" & yyMMdd & ".qex".
QString DayFileName(const QString &KqxxPath, const QString &Dqrq);

// Makes each day file once per run: the first time a day's name comes up the
// server is asked to create it, and a new file gets its two items.
class PunchDayFiles
{
public:
    QString CreateQEX(const QString &KqxxPath, const QString &Dqrq);
    // The next CreateQEX asks the server again (after a store failed).
    void forget() { m_lastDayFile.clear(); }
    QString LastDayFile() const { return m_lastDayFile; }

private:
    QString m_lastDayFile;
};

inline const QString kPunchItem = QStringLiteral("上班记录");
inline const QString kAbsenceItem = QStringLiteral("缺勤记录");

// Where the station holds the names of a day file's punches already (today's
// list shows them), the set of them for the file, else nullptr. FreePunchKey
// passes over those names without listing the item first; a name it then
// finds taken (another station's, stored since) sends it to the list after
// all. An empty function: none held.
using KnownPunchNames = std::function<const QSet<QString> *(const QString &file)>;
void SetKnownPunchNames(KnownPunchNames known);
// Names found taken, though not known, before the item is listed after all.
constexpr int kUnknownTakenBeforeList = 2;

// yyMMdd & HHmmss of the punch's date and time with `plus` seconds added to
// the time part; the date part stays, so 23:59:59 + 1 gives 000000.
QString PunchKey(const QString &Dqrq, const QString &Dqsj, int plus);
// The first key from `plus` on that the item does not hold yet; `used`
// receives the seconds added. When a name could not be read "" comes back and
// `failed` is set: whether that name is free is unknown.
QString FreePunchKey(const QString &file, const QString &Dqrq, const QString &Dqsj, int plus = 0,
                     int *used = nullptr, bool *failed = nullptr);

// The record of a punch row: one field per column header, the running
// number and the record name left out, empty cells adding nothing.
QString PunchRecordText(const FlexGrid &grid, int row);

// Stores the record under a free key from the punch's date and time and
// reads it back; when another station's punch stands under the name by then,
// ours goes under the next free one, and when the name is empty again ours is
// written once more. The key used comes back in `key`; 0 when
// stored.
qint16 StorePunch(PunchDayFiles &days, const QString &KqxxPath, const QString &Dqrq, const QString &Dqsj,
                  const QString &text, QString &key);
// Attempts at a fresh key when the name was taken during the write.
constexpr int kStoreKeyAttempts = 5;
// Two record texts alike but for line breaks and the blanks around lines.
bool SameRecordText(const QString &a, const QString &b);

// The server name of a punch photo: KqzpPath & yyMM of the date & "\" & name.
QString PunchPhotoServerName(const QString &KqzpPath, const QString &Dqrq, const QString &name);

// Fetches a punch photo into the work folder: its local path, or "" after
// the message that it could not be read.
QString DownZhaop(const QString &KqzpPath, const QString &picf);
