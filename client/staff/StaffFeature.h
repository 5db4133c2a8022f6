#pragma once

class FeatureRegistry;

// Makes the staff windows known to the main window: "frmBm", "FrmYgxx" and
// "FlmcFrm", wired to the result-grid window and the photo pop-up.
void RegisterStaffWindows(FeatureRegistry &features);
