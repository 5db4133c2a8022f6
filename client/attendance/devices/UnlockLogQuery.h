#pragma once

#include <QString>

#include <functional>

class QWidget;

// The query over the unlock log: conditions and a day range from the query
// window, one search per day file, the hits in the result window. Every run
// ends with an operation-log entry through `saveLog` (content, remark).
// `asker`, the window the query was asked from, lends the query window its
// icon and owns both windows on the desktop.
void Scancmd_Click(const QString &punchFolder, QWidget *asker,
                   const std::function<void(const QString &, const QString &)> &saveLog);
