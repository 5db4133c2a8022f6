#pragma once

#include <QString>

// A field query run inside one record the client has already read, over the
// sub-elements of the record text or of one of its fields (the numbered
// entries of a list field, as a rule). The query text holds "记录查询字段",
// the field whose value holds the sub-elements (empty: the record text
// itself), and "记录查询条件", the conditions, judged with the relations of
// the server's field query.
//
// The answer is the name of the n-th matching sub-element (n from 1), or ""
// when there are fewer than n. The answers of the six most recently used
// record and query pairs are kept, so a caller asking n = 1, 2, 3 ... costs one
// evaluation. Aggregate relations (最大, 最小 ...) hold for no sub-element.
QString MatchSubRecords(const QString &recordText, const QString &queryText, int n);

constexpr int kSubQuerySlots = 6;
// Names kept per slot; a later n evaluates the slot again.
constexpr int kSubQueryKeptNames = 2000;
constexpr int kMaxSubRecords = 32000;
constexpr int kMaxSubOccurrences = 32000;

// The slot that answered or was evaluated last, and how many evaluations
// have run since the start (tests).
int LastSubQuerySlot();
int SubQueryEvaluations();
// Empties every slot (tests).
void ResetSubQueryCache();
