#include "PunchClockFeature.h"

#include "FrmKq.h"

#include <FeatureRegistry.h>

void RegisterPunchClock(FeatureRegistry &features)
{
    features.registerWindow(QStringLiteral("FrmKq"), [] {
        auto *w = new FrmKq();
        w->Form_Load();
        return w;
    });
}
