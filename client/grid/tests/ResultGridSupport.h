#pragma once

// The result window opened for a search as callers open it: shown, its data
// grid emptied down to the header row of field names.
#include "CmnGrd.h"
#include "FlexGrid.h"

#include <QStringList>

inline FlexGrid &OpenResultGridFor(const QStringList &header)
{
    CmnGrd &g = CmnGrd::instance();
    g.openForSearch();
    FlexGrid &grd = *g.Grd();
    grd.Clear();
    grd.setCols(int(header.size()));
    grd.setRows(1);
    for (int c = 0; c < header.size(); ++c)
        grd.setTextMatrix(0, c, header.at(c));
    return grd;
}
