#pragma once

#include "SoundBackend.h"

#include <QTimer>

class QAudioOutput;
class QMediaPlayer;

// Plays through Qt Multimedia. Without a sound card, or without a decoder for
// the file (MIDI needs one that is often missing), the media framework may
// never report the end; a watchdog then ends playing after the sound's
// length, so the player is free for the next sound.
class MediaSoundBackend : public SoundBackend
{
    Q_OBJECT
public:
    explicit MediaSoundBackend(QObject *parent = nullptr);
    ~MediaSoundBackend() override;

    // The longest a sound of unknown length may keep the device.
    void setLongestUnknownMs(int ms) { m_longestUnknownMs = ms; }

    bool open(const QString &deviceType, const QString &file) override;
    bool play() override;
    void stop() override;
    void close() override;

private:
    void armWatchdog();

    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    QTimer m_watchdog;
    int m_longestUnknownMs = 30000;
    bool m_playing = false;
};
