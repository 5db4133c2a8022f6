#pragma once

#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

// The caption labels beside picture buttons are the result-grid
// windows' ClickLabel: a click runs the button's action, also while the
// button is disabled.
#include <ConditionPanel.h>

// A command button with a picture and a tool tip; disabled, it takes no click.
QToolButton *MakePictureButton(QWidget *parent, QStyle::StandardPixmap picture, const QString &text,
                               const QString &toolTip);
