#include "ProgramMedia.h"

#include <AutoCam.h>
#include <CaptureCtl.h>
#include <MCIPlayer.h>
#include <WorkFolder.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

namespace {

AutoCam *Camera()
{
    AutoCam *cam = AutoCam::programInstance();
    // Stills are the program's temporary files: they go to its work folder,
    // where the punch clock uploads and deletes them.
    cam->setStillFolder(WorkFolder::path());
    return cam;
}

} // namespace

void ProgramCamera::CamConnect(QWidget *owner, int device, bool preview)
{
    Camera()->CamConnect(owner, device, preview);
}

void ProgramCamera::CamDisConnect()
{
    Camera()->CamDisConnect();
}

QString ProgramCamera::TakePic(QLabel *image)
{
    return Camera()->TakePic(image);
}

void ProgramCamera::setPreview(bool on)
{
    Camera()->Capture1()->setPreview(on);
}

bool ProgramCamera::dynamic() const
{
    return Camera()->Dynamic()->isChecked();
}

void ProgramSound::play(const QString &file)
{
    MCIPlayer::programInstance()->Mfile()->setText(file);
}

void ProgramSound::beep()
{
    QApplication::beep();
}
