#include "ProgramMedia.h"

#include <AutoCam.h>
#include <CaptureCtl.h>
#include <MCIPlayer.h>
#include <ShellEnv.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

// The shell's camera writes its stills into the work folder, where the punch
// clock uploads and deletes them. A shell without a camera or player makes
// a station without one: every still answers "Nul", nothing plays.

void ProgramCamera::CamConnect(QWidget *owner, int device, bool preview)
{
    if (AutoCam *cam = ShellEnv::current().camera())
        cam->CamConnect(owner, device, preview);
}

void ProgramCamera::CamDisConnect()
{
    if (AutoCam *cam = ShellEnv::current().camera())
        cam->CamDisConnect();
}

QString ProgramCamera::TakePic(QLabel *image)
{
    AutoCam *cam = ShellEnv::current().camera();
    return cam ? cam->TakePic(image) : QStringLiteral("Nul");
}

void ProgramCamera::setPreview(bool on)
{
    if (AutoCam *cam = ShellEnv::current().camera())
        cam->Capture1()->setPreview(on);
}

bool ProgramCamera::dynamic() const
{
    AutoCam *cam = ShellEnv::current().camera();
    return cam && cam->Dynamic()->isChecked();
}

void ProgramSound::play(const QString &file)
{
    if (MCIPlayer *player = ShellEnv::current().player())
        player->Mfile()->setText(file);
}

void ProgramSound::beep()
{
    QApplication::beep();
}
