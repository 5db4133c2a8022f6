#pragma once

#include <ShellEnv.h>

#include <QString>

class FlexGrid;
class PunchDayFiles;
class QPushButton;
class QWidget;

// What the processing windows share besides the shell they read through
// ShellEnv::current().

// A setting read as a 16-bit whole number; below 10 the text becomes
// `fallback` in the store, as the lists would otherwise stop almost at once.
int LimitSetting(ShellEnv &env, const QString &control, int fallback);

// A picture button: it acts on a click, shows its own pointer and carries
// a tool tip; `name` is the control's name.
QPushButton *PictureButton(const QString &name, const QString &caption, const QString &tip);

// The day files the processing windows have made sure of in this run, one
// record for all of them, so a day is created on the server once.
PunchDayFiles &ProcessingDayFiles();

// Shows every cell of the grid in the common result window under the
// caption, modal, and unloads that window when the operator closes it. A
// grid with only its header row shows nothing.
void ShowInResultGrid(const FlexGrid &grid, const QString &caption, QWidget *owner);

// Operator-typed text that becomes a field value: angle brackets would end
// the field early, so they turn into their full-width forms.
QString FieldSafeText(const QString &text);
