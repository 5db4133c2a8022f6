#include "ClientProgram.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dovekey"));
    // Hidden windows hold state; the program ends only through the login
    // window's exit.
    QApplication::setQuitOnLastWindowClosed(false);

    ClientProgram program;
    program.start(QApplication::arguments().mid(1));
    return app.exec();
}
