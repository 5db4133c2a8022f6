#include "AutoCam.h"
#include "CameraSource.h"
#include "Lensprobe.h"

#include <PlainTextLabels.h>
#include <QtTranslations.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lensprobe"));
    InstallQtChineseTranslations(app);
    KeepLabelsPlain(app);

    // TESSEL_CAMERA=synthetic tries the program on a machine without a camera.
    AutoCam cam(ConfiguredCameraSource());
    cam.setStillFolder(QCoreApplication::applicationDirPath());
    cam.setReportFailures(false);

    Lensprobe window(&cam);
    window.show();
    return app.exec();
}
