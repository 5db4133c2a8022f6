#pragma once

// Whether a padded text export keeps its fields apart, as a program that
// imports it by position needs.
#include <FlexGrid.h>
#include <GbkCodec.h>

#include <QByteArray>
#include <QList>

// True when, in the padded export `bytes` of `grid`, every line is as long,
// and each column's values start at one place on every line, after a blank:
// no value runs into the next field.
inline bool PaddedFieldsLineUp(const QByteArray &bytes, const FlexGrid &grid)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() != grid.Rows() + 1 || !lines.takeLast().isEmpty())
        return false;
    QList<qsizetype> starts(grid.Cols(), -1);
    for (int r = 0; r < grid.Rows(); ++r) {
        const QByteArray &line = lines.at(r);
        if (line.size() != lines.at(0).size())
            return false;
        qsizetype pos = 0;
        for (int c = 0; c < grid.Cols(); ++c) {
            const QByteArray text = GbkCodec::encode(grid.TextMatrix(r, c));
            if (text.isEmpty())
                continue;
            const qsizetype at = line.indexOf(text, pos);
            if (at < 0 || (c > 0 && (at == 0 || line.at(at - 1) != ' ')))
                return false;
            if (starts[c] >= 0 && starts[c] != at)
                return false;
            starts[c] = at;
            pos = at + text.size();
        }
    }
    return true;
}
