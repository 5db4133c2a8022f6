#include "AccountWindows.h"

#include "FrmYgWz.h"
#include "FrmYgZm.h"

#include <FeatureRegistry.h>

void RegisterAccountWindows(FeatureRegistry &features)
{
    features.registerWindow(QStringLiteral("FrmYgZm"), [] {
        auto *w = new FrmYgZm();
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
    features.registerWindow(QStringLiteral("FrmYgWz"), [] {
        auto *w = new FrmYgWz();
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
}
