#include "ServerMain.h"
#include "TerminationWatch.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(true);
    TerminationWatch stop(&app);
    Server_main window(QCoreApplication::arguments().mid(1).join(u' '));
    QObject::connect(&stop, &TerminationWatch::terminated, &window, &QWidget::close);
    window.show();
    return app.exec();
}
