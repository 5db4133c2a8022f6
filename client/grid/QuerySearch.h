#pragma once

#include <QString>

#include <functional>

class FlexGrid;

// The search that turns the hits of a query into grid rows. Which search
// runs is decided by the query alone: any keyword list (必选条件, 任选条件,
// 排除条件) selects the keyword search, otherwise the whole text goes to the
// field query. Cells are filled by their header names from the record's
// fields, line breaks folded into single blanks and the ends trimmed.

constexpr int kResultWindowRowCap = 5000;  // data rows of the result window
constexpr int kResultWindowHitCap = 10000; // hits of one result-window call
constexpr int kCallerGridRowCap = 30000;   // data rows of a caller's own grid

struct SearchRun
{
    FlexGrid *grid = nullptr;
    int rowCap = kResultWindowRowCap;
    // The most hits one call takes, 0 for every hit there is; one more hit
    // than that ends the call as the row cap does, and is said.
    int hitCap = 0;
    // Whether the operator has stopped the search (tested after each hit).
    std::function<bool()> stopped;
    // Called once the file is known to exist, before the first hit, and at
    // the end of such a call.
    std::function<void()> started;
    std::function<void()> finished;
};

// Writes the rows of one hit from row `r` on and advances `r`; false when a
// grid operation fails (the search then counts as failed).
using HitWriter = std::function<bool(const QString &recordName, const QString &recordText, int &r)>;

// Why a search ended early, the bits of `Cflg`: a caller going over several
// files stops at any of them.
constexpr qint16 kSearchStopped = 1; // the operator stopped it
constexpr qint16 kSearchFailed = 2;  // no hit list came (error, time-out), a grid step failed, or refused
constexpr qint16 kSearchCapped = 4;  // the grid holds rowCap data rows (or hitCap hits) and more were there

// One search call over one item of one file: the bits of `Cflg` are set as
// it ends early and never reset; the rows found stay in the grid. The cap
// is said once: a call with kSearchCapped set adds nothing. A missing file ends
// the call before anything is shown. A search started while another one
// waits for the server is refused as failed: both would share the hit
// lists and the grid.
void RunSearch(const QString &DBname, const QString &SUBJname, const QString &M, qint16 &Cflg,
               const SearchRun &run, const HitWriter &writer);

// The cleaned value of the field named by header `c` of the grid.
QString SearchCellValue(const QString &recordText, const QString &field);

// Fills columns from..to-1 of row r from the record text by their headers,
// skipping `skipCol`.
bool FillRowFromRecord(FlexGrid &grid, int r, int from, int to, int skipCol, const QString &recordText);

// The hit writer of the plain searches: one row per record, the record name
// in `RecNumCol` when it is 0 or more.
HitWriter RecordRowWriter(FlexGrid &grid, int RecNumCol);
