#pragma once

#include <functional>

class QWidget;

// Shows a window modal and returns once it is hidden again, the way the
// client's callers wait for the query and result windows. Tests (and
// headless runs) put a driver in place: it plays the operator on the shown
// window and returns; the display then ends. Headless without a driver the
// display ends at once, so nothing ever blocks there.
class ModalDisplay
{
public:
    using Driver = std::function<void(QWidget &window)>;

    void setDriver(Driver driver) { m_driver = std::move(driver); }
    bool hasDriver() const { return bool(m_driver); }

    // The owner only places the window above it; nullptr for none. A window
    // already shown by open() is not shown again: it waits where it stands.
    void run(QWidget &window, QWidget *owner = nullptr);
    // Shows the window modal without waiting, for a caller that fills it
    // first and then runs the display. A window manager may lose a window
    // hidden and shown again at once, so the window is mapped only here.
    void open(QWidget &window, QWidget *owner = nullptr);
    // Hides a window shown by open() without running the display.
    void close(QWidget &window);
    // A modal display of this object is in progress.
    bool running() const { return m_depth > 0; }

private:
    Driver m_driver;
    int m_depth = 0;
    bool m_open = false;
    int m_modalityBefore = 0;
};
