#pragma once

class ClientShell;
class MainWindows;

// A scripted operator for the desktop test: when TESSEL_DESKTOP_PROBE names
// a report file, the program logs in as TESSEL_DESKTOP_PROBE_USER with the
// password read from the file TESSEL_DESKTOP_PROBE_PASSWORD_FILE, opens
// every entry of the main window's menus and toolbar in turn, and writes for
// each window that opened whether the window manager mapped it and placed
// its title bar inside the screen; then it checks that a notice raised as a
// menu closes stays up, and what Qt's standard buttons read. One line per
// finding ("ok ..." or "FAIL ..."), "done" at the end, then the program
// quits. TESSEL_SHOT_DIR, when set, gets a picture of the screen per window.
// Without the variable nothing happens.
void StartDesktopProbe(ClientShell &shell, MainWindows &windows);
