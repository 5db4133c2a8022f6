#pragma once

class FeatureRegistry;

// Makes the day check ("frmCheck"), the range statistics ("FrmTj") and the
// punch query ("frmCx") known to the main window; each runs its opening
// when it is made.
void RegisterProcessing(FeatureRegistry &features);
