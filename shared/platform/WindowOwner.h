#pragma once

class QWidget;

// Makes `owner` (nullptr: none) the owner of the top-level window `w` on the
// desktop, so the window manager keeps `w` above it and a click on the owner
// does not cover it. Qt keeps the relation as the window's transient parent
// but tells an X11 window manager (WM_TRANSIENT_FOR) only for dialogs and
// tool windows, and clears it again at every show of any other window: on
// X11 the property is written here, and once more after each later show.
// The owner is the window system's relation only, never the Qt parent.
void SetWindowOwner(QWidget *w, QWidget *owner);
