#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class FlexGrid;

// The page and table settings of the result window's printout, as read from
// its settings tab (numbers by their leading number).
struct GridPrintSettings
{
    float paperWidth = 21, paperHeight = 28;
    float leftMargin = 1.5f, rightMargin = 1.0f, topMargin = 1.5f, bottomMargin = 1.0f;
    bool fitCells = false; // 自动调整单元字号
    QString headFont;
    float headFontSize = 10;
    int headLineWidth = 2;
    QString cellFont;
    float cellFontSize = 8;
    int cellLineWidth = 1;
    QString title;
    QString titleFont;
    float titleFontSize = 12;
    bool titleBold = true;
    float bottomGap = 0.5f;
    QString pageHead; // 页眉文字
    QString pageTail; // 页脚文字
    QStringList alignments;
};

constexpr int kMaxPrintoutPages = 100;

// Records the grid as a paged table into a new print job: per page the
// header text, the title, the rows that fit under the repeated header row
// and the footer "第p页". After every page but the last `progress` gets the
// next row and the tooltip text "r/n, 第p页". Stops after kMaxPrintoutPages
// pages and says so, and says so too when the table is wider than the
// paper's printable width; returns the pages recorded. An empty header text
// prints no header.
int RecordGridPrintout(const FlexGrid &grid, const GridPrintSettings &settings,
                       const std::function<void(int row, const QString &tip)> &progress = {});
