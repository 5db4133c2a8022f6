#include "ClientProgram.h"
#include "DesktopProbe.h"

#include <PlainTextLabels.h>
#include <QtTranslations.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dovekey"));
    InstallQtChineseTranslations(app);
    KeepLabelsPlain(app);
    // Hidden windows hold state; the program ends only through the login
    // window's exit.
    QApplication::setQuitOnLastWindowClosed(false);

    ClientProgram program;
    program.start(QApplication::arguments().mid(1));
    StartDesktopProbe(program.shell(), program.windows());
    return app.exec();
}
