#include "Prompt.h"

#include "WindowOwner.h"

#include <QApplication>
#include <QMessageBox>

namespace {

std::function<Prompt::Button(const Prompt::Shown &)> g_script;
QList<Prompt::Button> g_answers;
QList<Prompt::Shown> g_history;
constexpr int kHistoryLimit = 1000;

QMessageBox::StandardButton toBox(Prompt::Button b)
{
    switch (b) {
    case Prompt::Ok: return QMessageBox::Ok;
    case Prompt::Cancel: return QMessageBox::Cancel;
    case Prompt::Yes: return QMessageBox::Yes;
    case Prompt::No: return QMessageBox::No;
    case Prompt::Retry: return QMessageBox::Retry;
    case Prompt::Abort: return QMessageBox::Abort;
    case Prompt::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

Prompt::Button fromBox(int b, Prompt::Buttons offered)
{
    for (Prompt::Button p : {Prompt::Ok, Prompt::Cancel, Prompt::Yes, Prompt::No, Prompt::Retry,
                             Prompt::Abort, Prompt::Ignore})
        if (offered.testFlag(p) && toBox(p) == b)
            return p;
    // Closing the box: the cancelling answer where there is one.
    if (offered.testFlag(Prompt::Cancel))
        return Prompt::Cancel;
    if (offered.testFlag(Prompt::No))
        return Prompt::No;
    return Prompt::defaultAnswer(offered);
}

QMessageBox::Icon toIcon(Prompt::Icon i)
{
    switch (i) {
    case Prompt::Information: return QMessageBox::Information;
    case Prompt::Warning: return QMessageBox::Warning;
    case Prompt::Critical: return QMessageBox::Critical;
    case Prompt::Question: return QMessageBox::Question;
    case Prompt::NoIcon: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Prompt::Button Prompt::defaultAnswer(Buttons buttons)
{
    for (Button b : {Ok, Yes, Retry, Abort, Ignore, No, Cancel})
        if (buttons.testFlag(b))
            return b;
    return Ok;
}

bool Prompt::headless()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal")
        || !qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}

Prompt::Button Prompt::show(const QString &text, const QString &title, Buttons buttons, Icon icon,
                            QWidget *parent)
{
    if (!buttons)
        buttons = Ok;
    Shown shown{text, title, buttons, icon, defaultAnswer(buttons)};
    if (!g_answers.isEmpty()) {
        shown.answer = g_answers.takeFirst();
    } else if (g_script) {
        shown.answer = g_script(shown);
    } else if (!headless()) {
        QMessageBox box(toIcon(icon), title, text, QMessageBox::NoButton, parent);
        // A box without a window named is the one of the window the operator
        // works in: without an owner the window manager would put it under
        // Qt's hidden leader window, where a click on that window covers it.
        // Owned, not parented: a window deleted while its box is up would
        // delete the box on this stack with it.
        if (!parent)
            if (QWidget *asking = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                     : QApplication::activeWindow())
                SetWindowOwner(&box, asking);
        // The text often holds what an operator typed or a record holds.
        box.setTextFormat(Qt::PlainText);
        for (Button b : {Ok, Yes, No, Retry, Abort, Ignore, Cancel})
            if (buttons.testFlag(b))
                box.addButton(toBox(b));
        box.setDefaultButton(toBox(defaultAnswer(buttons)));
        shown.answer = fromBox(box.exec(), buttons);
    }
    g_history.append(shown);
    if (g_history.size() > kHistoryLimit)
        g_history.removeFirst();
    return shown.answer;
}

void Prompt::setScript(std::function<Button(const Shown &)> script)
{
    g_script = std::move(script);
}

void Prompt::scriptAnswers(const QList<Button> &answers)
{
    g_answers = answers;
}

const QList<Prompt::Shown> &Prompt::history()
{
    return g_history;
}

void Prompt::clearHistory()
{
    g_history.clear();
}

Prompt::Shown Prompt::last()
{
    return g_history.isEmpty() ? Shown{} : g_history.last();
}
