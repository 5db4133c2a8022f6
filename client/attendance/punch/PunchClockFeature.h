#pragma once

class FeatureRegistry;

// Makes the punch clock known to the main window as "FrmKq": opened from
// its menu, it is made with the program's settings, operator, camera and
// sound, and runs its opening before it shows.
void RegisterPunchClock(FeatureRegistry &features);
