#pragma once

class QComboBox;
class QPropertyAnimation;
class QWidget;

// The opening effect of a few windows: the window grows from its centre to
// its full size. The window is shown first, so it stands at its final place
// when its rectangle is read. Where nothing can be drawn (the offscreen and
// minimal platforms) or with no steps, the window is only shown. Returns the
// running animation, or nullptr when there is none.
QPropertyAnimation *ZoomOpen(QWidget *window, int steps);

// The animation itself, whatever the platform: `steps` sizes from the centre
// to the full rectangle, about a quarter of a millisecond each, ending
// exactly at the window's geometry.
QPropertyAnimation *ZoomOpenAnimation(QWidget *window, int steps);

// Lets the combo box's list open about 16 times as high as the closed box.
void SetComboDropHeight(QComboBox *combo);
constexpr int kComboDropFactor = 16;
