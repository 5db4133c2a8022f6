#pragma once

class FeatureRegistry;

// Makes the deposit account window ("FrmYgZm") and the materials window
// ("FrmYgWz") known to the main window. Each is made on its first opening
// and again after it has been closed, so a new opening starts afresh.
void RegisterAccountWindows(FeatureRegistry &features);
