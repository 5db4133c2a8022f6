#pragma once

// What tests that compare a filled grid with a golden record share: the
// grid as text, the golden file (written afresh when TESSEL_WRITE_GOLDEN is
// set), and a count of a widget's paints.
#include <FlexGrid.h>

#include <QEvent>
#include <QFile>
#include <QObject>
#include <QStringList>

// One line a row, cells between tabs; line breaks inside a cell written out
// so a row stays one line.
inline QString GridText(const FlexGrid &grid)
{
    QString text;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

// The cells of rows `first` to the last, a list per row.
inline QList<QStringList> GridCells(const FlexGrid &grid, int first = 0)
{
    QList<QStringList> rows;
    for (int r = first; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c)
            row << grid.TextMatrix(r, c);
        rows << row;
    }
    return rows;
}

// The golden text `path` holds; with TESSEL_WRITE_GOLDEN set, `shown`
// becomes it.
inline QString Golden(const QString &path, const QString &shown)
{
    QFile f(path);
    if (qEnvironmentVariableIsSet("TESSEL_WRITE_GOLDEN") && f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(shown.toUtf8());
        return shown;
    }
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing golden file ") + path + u')';
    return QString::fromUtf8(f.readAll());
}

// Counts the paint events of the widgets it is installed on.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};
