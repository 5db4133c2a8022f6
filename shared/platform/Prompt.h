#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// Every message box and modal question of the programs goes through here.
// On a screen it is a message box; headless (the offscreen platform) or with a
// script installed it answers at once and nothing blocks. Every prompt is
// recorded so tests can check what a user would have seen.
class Prompt
{
public:
    enum Button {
        Ok = 0x1,
        Cancel = 0x2,
        Yes = 0x4,
        No = 0x8,
        Retry = 0x10,
        Abort = 0x20,
        Ignore = 0x40,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    enum Icon { NoIcon, Information, Warning, Critical, Question };

    struct Shown
    {
        QString text;
        QString title;
        Buttons buttons;
        Icon icon = NoIcon;
        Button answer = Ok;
    };

    // Shows the prompt and returns the button chosen. The first button of
    // the set (in the order of the enum) is the default answer.
    static Button show(const QString &text, const QString &title = QString(),
                       Buttons buttons = Ok, Icon icon = NoIcon, QWidget *parent = nullptr);
    static Button info(const QString &text, const QString &title = QString(), QWidget *parent = nullptr)
    {
        return show(text, title, Ok, Information, parent);
    }

    // Answers prompts without showing them (tests, headless runs). An empty
    // function restores the default: a dialog on a screen, the default
    // answer when headless.
    static void setScript(std::function<Button(const Shown &)> script);
    // Answers the next prompts in order with these buttons, then falls back
    // to the default answer.
    static void scriptAnswers(const QList<Button> &answers);

    static const QList<Shown> &history();
    static void clearHistory();
    static Shown last();

    static Button defaultAnswer(Buttons buttons);
    static bool headless();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Prompt::Buttons)
