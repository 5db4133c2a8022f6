#pragma once

#include <QStringList>

// Keys through the X server (xdotool), as an operator's come: an input
// method sees them before the program does, where synthetic Qt key events
// bypass it. For the desktop run with a real input method
// (with_input_method.sh), which says so in TESSEL_INPUT_METHOD.
inline bool RealInputMethodPresent()
{
    return qEnvironmentVariableIsSet("TESSEL_INPUT_METHOD");
}

// xdotool with these arguments ({"key", "ctrl+space"}, {"type", "gongzi"});
// false when it did not run to its end within five seconds.
bool DesktopKeys(const QStringList &args);
