#pragma once

class FeatureRegistry;
class ParaFrm;
class loginfrm;

// Puts the administration features in place: the special-workday calendar
// on the settings window, and in the main window's registry the operator
// accounts window "Userfrm" (its privilege list filled at each showing), the
// operation-log query "BrowsLog" and the shared result and query windows
// "CmnGrd" and "CmnQuery".
void InstallAdminFeatures(ParaFrm &para, loginfrm &login, FeatureRegistry &features);
