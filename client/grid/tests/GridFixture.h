#pragma once

#include "FlexGrid.h"

#include <QList>
#include <QStringList>

// A grid holding the given rows (the first one the header).
inline void FillGrid(FlexGrid &grid, const QList<QStringList> &rows)
{
    int cols = 0;
    for (const QStringList &r : rows)
        cols = std::max(cols, int(r.size()));
    grid.setFixedCols(0);
    grid.setCols(std::max(cols, 1));
    grid.setRows(std::max(int(rows.size()), 1));
    grid.Clear();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            grid.setTextMatrix(r, c, rows.at(r).at(c));
}

inline QStringList GridRow(const FlexGrid &grid, int row)
{
    QStringList out;
    for (int c = 0; c < grid.Cols(); ++c)
        out << grid.TextMatrix(row, c);
    return out;
}

inline QStringList GridColumn(const FlexGrid &grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid.Rows(); ++r)
        out << grid.TextMatrix(r, col);
    return out;
}
