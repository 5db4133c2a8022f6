#include "StaffFeature.h"

#include "FlmcFrm.h"
#include "FrmYgxx.h"
#include "frmBm.h"

#include <AutoCam.h>
#include <CmnGrd.h>
#include <FeatureRegistry.h>
#include <FlexGrid.h>
#include <PicForm.h>

#include <QLineEdit>

namespace {

// A finished table into the result-grid window, shown modal and owned by
// the window that made it.
void ShowInResultGrid(FlexGrid &table, const QString &caption, QWidget *owner)
{
    CmnGrd &window = CmnGrd::instance();
    window.setWindowTitle(caption);
    window.setDblClkIgnore(1);
    FlexGrid &grd = *window.Grd();
    grd.Clear();
    grd.setCols(table.Cols());
    grd.setRows(table.Rows());
    grd.setColAlignment(0, table.ColAlignment(0));
    for (int r = 0; r < table.Rows(); ++r)
        for (int c = 0; c < table.Cols(); ++c)
            grd.setTextMatrix(r, c, table.TextMatrix(r, c));
    window.setTimerTag(u"Check"_qs);
    window.showModal(owner);
    window.Unload();
}

template<typename Window>
Window *Unloading(Window *w)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

} // namespace

void RegisterStaffWindows(FeatureRegistry &features)
{
    features.registerWindow(u"frmBm"_qs, [] { return Unloading(new frmBm); });
    features.registerWindow(u"FlmcFrm"_qs, [] {
        FlmcFrm *w = Unloading(new FlmcFrm);
        w->setGridPrinter([](FlexGrid &grid, const QString &title) { CmnGrd::instance().CmnGrdPrint(grid, title); });
        return w;
    });
    features.registerWindow(u"FrmYgxx"_qs, [] {
        FrmYgxx *w = Unloading(new FrmYgxx);
        w->setTableShower(ShowInResultGrid);
        w->setCloseHook([] { AutoCam::programInstance()->CamDisConnect(); });
        w->setPhotoShower([](const QString &file) {
            // The pop-up reads the picture as the name is written; emptied
            // again so the same photo shows on the next click too.
            QLineEdit *name = PicForm::programInstance()->PicName();
            name->setText(file);
            name->clear();
        });
        return w;
    });
}
