#pragma once

class FeatureRegistry;

// Makes the gate windows known to the main window: the capture station as
// "PicCap" and the photo browser as "PicView", each made with the program's
// settings, server, camera and player and opened after its opening steps.
void RegisterGateWindows(FeatureRegistry &features);
