#pragma once

#include <QString>

class QLabel;
class QWidget;

// What the punch clock needs of the camera module: connect at opening, a
// still per punch, disconnect at closing.
class PunchCamera
{
public:
    virtual ~PunchCamera() = default;
    virtual void CamConnect(QWidget *owner, int device, bool preview) = 0;
    virtual void CamDisConnect() = 0;
    // Takes a still into the program's work folder and shows it in the image;
    // the bare file name, "Nul" when no camera is connected, "" on a failure.
    virtual QString TakePic(QLabel *image) = 0;
    // The live preview, switched off around a still.
    virtual void setPreview(bool on) = 0;
    // The camera window's "实时动态" box: the preview the operator wants.
    virtual bool dynamic() const = 0;
};

// What it needs of the sound player.
class PunchSound
{
public:
    virtual ~PunchSound() = default;
    // Plays the file named by a sound setting.
    virtual void play(const QString &file) = 0;
    virtual void beep() = 0;
};
