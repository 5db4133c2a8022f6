#pragma once

#include <QCloseEvent>
#include <QWidget>

// A feature window as the later subsystems will register theirs; a busy one
// refuses to close, as theirs do.
class FakeFeature : public QWidget
{
public:
    explicit FakeFeature(const QString &name = QString())
    {
        setObjectName(name);
        setWindowTitle(name);
        resize(200, 100);
    }
    bool busy = false;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (busy)
            e->ignore();
        else
            e->accept();
    }
};
