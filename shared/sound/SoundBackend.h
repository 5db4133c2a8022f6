#pragma once

#include <QObject>
#include <QString>

// What the player needs of a media device: open a file as a sequencer,
// wave-audio or video device, play it, stop and close it, and hear when
// playing has ended or failed.
class SoundBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // deviceType is "Sequencer", "WaveAudio" or "AVIVideo".
    virtual bool open(const QString &deviceType, const QString &file) = 0;
    virtual bool play() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;

signals:
    void finished();
    void failed();
};
