#include "RecordGrid.h"

#include "ClientTagText.h"
#include "ServApiCommands.h"

#include <CommonSub.h>
#include <FlexGrid.h>

namespace {

// How often a long fill scrolls to its end and re-fits its columns, so the
// operator sees progress without a re-fit per row.
constexpr int kFillScrollEvery = 20;
constexpr int kFillFitEvery = 100;

// Reads that fail only because the record, its item or its file is not there
// yet; a time-out or a lost connection must not pass for an empty record.
bool RecordIsMissing(const QString &reply)
{
    return reply.contains(QStringLiteral("没有找到记录或记录空")) || reply.contains(QStringLiteral("数据库不存在"));
}

void FillRow(FlexGrid &grid, int row, const QString &recordText, const QString &recordName, int keyCol)
{
    for (int c = 0; c < grid.Cols(); ++c) {
        const QString text =
            c == keyCol ? recordName : ClientGetTagValue(recordText, grid.TextMatrix(0, c));
        grid.setTextMatrix(row, c, text);
    }
}

} // namespace

QString TagValueOr(const QString &text, const QString &tag, const QString &fallback)
{
    const QString value = ClientGetTagValue(text, tag);
    return value.isEmpty() ? fallback : value;
}

void FillGridByQuery(const QString &conditions, const QString &file, const QString &item, FlexGrid &grid,
                     const QWidget *measure, int keyCol, int most)
{
    for (int i = 1; most < 0 || i <= most; ++i) {
        const QString name = ApiQueryRecords(file, item, conditions, i);
        if (name.isEmpty())
            break;
        const QString record = ApiReadRecordBuffered(file, item, name);
        if (!record.isEmpty() && !IsErrorReply(record)) {
            int row = 1;
            if (!(grid.Rows() == 2 && grid.TextMatrix(1, 0).isEmpty() && grid.TextMatrix(1, 1).isEmpty())) {
                row = grid.Rows();
                grid.setRows(row + 1);
            }
            FillRow(grid, row, record, name, keyCol);
        }
        if (i % kFillScrollEvery == 0 && grid.Rows() > 10)
            grid.setTopRow(grid.Rows() - 5);
        if (i % kFillFitEvery == 0)
            AutoFitColumns(grid, measure);
    }
    if (grid.Rows() > 10)
        grid.setTopRow(grid.Rows() - 1);
    AutoFitColumns(grid, measure);
}

void UpdateRecordRow(const QString &recordText, FlexGrid &grid, const QString &recordName, int keyCol)
{
    if (recordText.isEmpty())
        return;
    const int key = keyCol >= 0 ? keyCol : FindColumn(grid, QStringLiteral("记录号"));
    int row = -1;
    if (key >= 0) {
        for (int r = 1; r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, key) == recordName) {
                row = r;
                break;
            }
        }
    }
    if (row < 0) {
        row = grid.Rows();
        grid.setRows(row + 1);
    }
    FillRow(grid, row, recordText, recordName, key);
}

void AppendRecordRow(const QString &recordText, FlexGrid &grid)
{
    if (recordText.isEmpty())
        return;
    const int row = grid.Rows();
    grid.setRows(row + 1);
    FillRow(grid, row, recordText, QString(), -1);
    if (grid.Rows() > 5)
        grid.setTopRow(row - 3);
    grid.setRow(row);
    grid.setCol(grid.FixedCols());
    grid.setRowSel(row);
    grid.setColSel(grid.Cols() - 1);
}

qint16 SaveGridRow(const QString &file, const QString &item, const QString &recordName, int keyCol,
                   FlexGrid &grid, int row)
{
    if (keyCol >= grid.Cols())
        return -1;
    const QString name =
        (keyCol < 0 || !recordName.isEmpty()) ? recordName : grid.TextMatrix(row, keyCol);
    if (TrimText(name).isEmpty())
        return -2;

    QString text = ApiReadRecord(file, item, name);
    if (IsErrorReply(text)) {
        if (!RecordIsMissing(text))
            return 1;
        ApiCreateDatabase(file);
        ApiCreateItem(file, item, QString());
        text.clear();
    }
    for (int c = 0; c < grid.Cols(); ++c) {
        if (c != keyCol)
            text = ClientSetTagValue(text, grid.TextMatrix(0, c), grid.TextMatrix(row, c));
    }
    qint16 result = ApiModifyRecord(file, item, name, text);
    if (result != 0)
        result = ApiModifyRecord(file, item, name, text);
    return result;
}

QString GridRowToRecord(const FlexGrid &grid, int row)
{
    if (grid.Rows() <= 1 || row <= 0 || row >= grid.Rows())
        return QString();
    QString text;
    for (int c = 0; c < grid.Cols(); ++c)
        text = ClientSetTagValue(text, grid.TextMatrix(0, c), grid.TextMatrix(row, c));
    return text;
}

void DeleteGridRow(FlexGrid &grid, qint32 row, int keptCol)
{
    if (row < grid.FixedRows() || row >= grid.Rows())
        return;
    for (int r = row; r <= grid.Rows() - 2; ++r) {
        for (int c = 0; c < grid.Cols(); ++c) {
            if (c != keptCol)
                grid.setTextMatrix(r, c, grid.TextMatrix(r + 1, c));
        }
    }
    grid.setRows(grid.Rows() - 1);
}

QString ReplaceTrim(const QString &text, const QString &search, const QString &replacement)
{
    if (text.isEmpty() || search.isEmpty())
        return QString();
    QString t = text;
    qsizetype p = t.indexOf(search);
    while (p >= 0) {
        // Only the space counts as a blank here: tabs and line breaks stay.
        const QString before = TrimText(t.left(p));
        const QString after = TrimText(t.mid(p + search.size()));
        t = before + replacement + after;
        // The search resumes where the occurrence stood, but never inside the
        // replacement, so a replacement that holds the search text cannot
        // loop for ever.
        p = t.indexOf(search, qMax(p, before.size() + replacement.size()));
    }
    return t;
}
