#include "ServerMain.h"
#include "TerminationWatch.h"

#include <PlainTextLabels.h>
#include <QtTranslations.h>

#include <QApplication>
#include <QFile>

int main(int argc, char *argv[])
{
    // Every status line carries the local time. Without TZ the C library
    // looks at the zone file again on each conversion, a file-system call per
    // line that costs a busy server a third of its speed.
    if (!qEnvironmentVariableIsSet("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");

    QApplication app(argc, argv);
    InstallQtChineseTranslations(app);
    KeepLabelsPlain(app);
    // The window spends most of its life hidden behind the tray icon, so the
    // program ends when the window is unloaded, not when no window is left.
    app.setQuitOnLastWindowClosed(false);
    TerminationWatch stop(&app);
    Server_main window(QCoreApplication::arguments().mid(1).join(u' '));
    QObject::connect(&stop, &TerminationWatch::terminated, &window, &QWidget::close);
    QObject::connect(&window, &Server_main::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return app.exec();
}
