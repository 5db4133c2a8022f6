#include "GateFeatures.h"

#include "PicCap.h"
#include "PicView.h"

#include <FeatureRegistry.h>

void RegisterGateWindows(FeatureRegistry &features)
{
    features.registerWindow(QStringLiteral("PicCap"), [] {
        auto *w = new PicCap(GateHost::fromShell());
        w->Form_Load();
        return w;
    });
    features.registerWindow(QStringLiteral("PicView"), [] {
        auto *w = new PicView(GateHost::fromShell());
        w->Form_Load();
        return w;
    });
}
