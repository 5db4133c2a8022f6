#include "ProcessingFeatures.h"

#include "FrmTj.h"
#include "frmCheck.h"
#include "frmCx.h"

#include <FeatureRegistry.h>

void RegisterProcessing(FeatureRegistry &features)
{
    features.registerWindow(QStringLiteral("frmCheck"), [] {
        auto *w = new frmCheck();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->Form_Load();
        return w;
    });
    features.registerWindow(QStringLiteral("FrmTj"), [] {
        auto *w = new FrmTj();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->Form_Load();
        return w;
    });
    features.registerWindow(QStringLiteral("frmCx"), [] {
        auto *w = new frmCx();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->Form_Load();
        return w;
    });
}
