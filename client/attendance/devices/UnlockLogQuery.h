#pragma once

#include <QString>

#include <functional>

class QWidget;

// The query over the unlock log: conditions and a day range from the query
// window, one search per day file, the hits in the result window. Every run
// ends with an operation-log entry through `saveLog` (content, remark).
void Scancmd_Click(const QString &punchFolder, QWidget *iconSource,
                   const std::function<void(const QString &, const QString &)> &saveLog);
