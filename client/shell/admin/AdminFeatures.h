#pragma once

class FeatureRegistry;
class ParaFrm;
class loginfrm;

// Puts the administration features in place: the special-workday calendar
// on the settings window, and in the main window's registry the operator
// accounts window "Userfrm" (its privilege list filled at each showing) and
// the operation-log query "BrowsLog".
void InstallAdminFeatures(ParaFrm &para, loginfrm &login, FeatureRegistry &features);
