#pragma once

#include "PunchMedia.h"

// The program's camera window and sound player behind the punch clock's
// media interfaces.
class ProgramCamera : public PunchCamera
{
public:
    void CamConnect(QWidget *owner, int device, bool preview) override;
    void CamDisConnect() override;
    QString TakePic(QLabel *image) override;
    void setPreview(bool on) override;
    bool dynamic() const override;
};

class ProgramSound : public PunchSound
{
public:
    void play(const QString &file) override;
    void beep() override;
};
