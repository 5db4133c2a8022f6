#include "AutoCam.h"
#include "Lensprobe.h"
#include "QtCameraSource.h"
#include "SyntheticCameraSource.h"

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
    CameraSource *source = nullptr;
    if (qEnvironmentVariable("TESSEL_CAMERA") == QLatin1String("synthetic"))
        source = new SyntheticCameraSource;
    else
        source = new QtCameraSource;
    AutoCam cam(source);
    cam.setStillFolder(QCoreApplication::applicationDirPath());
    cam.setReportFailures(false);

    Lensprobe window(&cam);
    window.show();
    return app.exec();
}
