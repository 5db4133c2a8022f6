#include "GateFeatures.h"

#include "PicCap.h"
#include "PicView.h"

#include <FeatureRegistry.h>

void RegisterGateWindows(FeatureRegistry &features)
{
    features.registerWindow(QStringLiteral("PicCap"), [] {
        auto *w = new PicCap();
        w->Form_Load();
        return w;
    });
    features.registerWindow(QStringLiteral("PicView"), [] {
        auto *w = new PicView();
        w->Form_Load();
        return w;
    });
}
