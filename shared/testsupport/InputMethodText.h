#pragma once

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTableWidget> // grids hand out their table; the helpers take it as a widget
#include <QWidget>

// Text as an input method delivers it: first the composition (pre-edit),
// then the commit of the composed characters, both to the widget that has
// the focus as the operator types.
inline void ComposeText(QWidget *target, const QString &preedit)
{
    QInputMethodEvent event(preedit, {});
    QCoreApplication::sendEvent(target, &event);
}

inline void CommitText(QWidget *target, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(target, &event);
}
