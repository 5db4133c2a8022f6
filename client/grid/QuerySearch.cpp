#include "QuerySearch.h"

#include "ClientTagText.h"
#include "CommonSub.h"
#include "FlexGrid.h"
#include "ItemRecords.h"
#include "Numbers.h"
#include "Prompt.h"
#include "RecordGrid.h"
#include "ServApiCommands.h"

#include <optional>

namespace {

bool g_searchRunning = false;

// What a buffered read brings beside its record: the following characters
// of the item up to about this many.
constexpr qint64 kReadAheadReach = 4000;

QString capMessage(int cap)
{
    return QStringLiteral("清单太多，多于%1条，请重新设定条件再查询！").arg(cap);
}

} // namespace

QString SearchCellValue(const QString &recordText, const QString &field)
{
    return TrimBlank(ReplaceTrim(ClientGetTagValue(recordText, field), QStringLiteral("\r\n"), QStringLiteral(" ")));
}

bool FillRowFromRecord(FlexGrid &grid, int r, int from, int to, int skipCol, const QString &recordText)
{
    for (int c = from; c < to; ++c) {
        if (c == skipCol)
            continue;
        const QString header = grid.TextMatrix(0, c);
        const QString value = header.isEmpty() ? QString() : SearchCellValue(recordText, header);
        if (!grid.setTextMatrix(r, c, value))
            return false;
    }
    return true;
}

HitWriter RecordRowWriter(FlexGrid &grid, int RecNumCol)
{
    return [&grid, RecNumCol](const QString &name, const QString &text, int &r) {
        if (!grid.setRows(r + 1))
            return false;
        if (RecNumCol >= 0 && !grid.setTextMatrix(r, RecNumCol, name))
            return false;
        if (!FillRowFromRecord(grid, r, 0, grid.Cols(), RecNumCol, text))
            return false;
        ++r;
        return true;
    };
}

void RunSearch(const QString &DBname, const QString &SUBJname, const QString &M, qint16 &Cflg,
               const SearchRun &run, const HitWriter &writer)
{
    if (g_searchRunning || !run.grid) {
        Cflg |= kSearchFailed;
        return;
    }
    // The grid is full: the operator was told once, the next files add nothing.
    if (Cflg & kSearchCapped)
        return;
    const QString must = ClientGetTagValue(M, QStringLiteral("必选条件"));
    const QString may = ClientGetTagValue(M, QStringLiteral("任选条件"));
    const QString exclude = ClientGetTagValue(M, QStringLiteral("排除条件"));
    const bool keywords = !must.isEmpty() || !may.isEmpty() || !exclude.isEmpty();

    g_searchRunning = true;
    struct Done
    {
        ~Done() { g_searchRunning = false; }
    } done;

    // A file that is not there has nothing to find; a check that failed
    // leaves the file's hits unknown, and the caller says so.
    ReplyKind check = ReplyKind::Ok;
    const qint64 fileLength = qint64(NumberValue(ApiCheckDatabase(DBname, 0, &check)));
    if (fileLength == -1) {
        if (check == ReplyKind::Failed)
            Cflg |= kSearchFailed;
        return;
    }
    if (run.started)
        run.started();
    FlexGrid &grid = *run.grid;
    // Repainting the growing grid inside every wait for the server cost most
    // of a long search; the rows found show at most every few tenths of a
    // second instead.
    GridPaintHold hold(grid, kGridProgressPaintMs);
    int r = grid.Rows();
    const auto hitAt = [&](int n) {
        return keywords ? ApiFindRecords(DBname, SUBJname, must, may, exclude, n) : ApiQueryRecords(DBname, SUBJname, M, n);
    };
    // Each hit read on its own is a wait and brings the few kilobytes after
    // it along; where the hits would bring more than the whole file, the
    // item comes in one reply instead. Few hits in a large file are still
    // read one by one.
    std::optional<ItemRecords> whole;
    for (int n = 1;; ++n) {
        const QString hit = hitAt(n);
        if (n == 1 && !hit.isEmpty()) {
            // The list is kept once fetched: counting it asks nothing more.
            int hits = 1;
            while (qint64(hits) * kReadAheadReach < fileLength && !hitAt(hits + 1).isEmpty())
                ++hits;
            if (fileLength <= qint64(hits) * kReadAheadReach)
                whole.emplace(DBname, SUBJname);
        }
        if (hit.isEmpty()) {
            // An error or time-out reply is no "no more hits".
            if (ApiLastListFailed())
                Cflg |= kSearchFailed;
            break;
        }
        if (run.hitCap > 0 && n > run.hitCap) {
            Prompt::show(capMessage(run.hitCap), QStringLiteral("无法继续查询"));
            Cflg |= kSearchCapped;
            break;
        }
        // One more hit than the grid takes: the cap is reached.
        if (r - 1 >= run.rowCap) {
            Prompt::show(capMessage(run.rowCap), QStringLiteral("无法继续查询"));
            Cflg |= kSearchCapped;
            break;
        }
        ReplyKind read = ReplyKind::Ok;
        const QString record = whole ? whole->record(hit, &read) : ApiReadRecordBuffered(DBname, SUBJname, hit, &read);
        // A hit whose record could not be read would show as an empty row.
        if (read == ReplyKind::Failed) {
            Cflg |= kSearchFailed;
            break;
        }
        if (!writer(hit, record, r)) {
            Cflg |= kSearchFailed;
            break;
        }
        // A hit of several rows ends at the cap too.
        if (r - 1 > run.rowCap) {
            grid.setRows(run.rowCap + 1);
            r = run.rowCap + 1;
        }
        if (run.stopped && run.stopped()) {
            Cflg |= kSearchStopped;
            break;
        }
        hold.progress();
    }
    if (run.finished)
        run.finished();
}
