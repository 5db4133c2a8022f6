#include "MediaSoundBackend.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace {
// Time past the sound's own length before the watchdog calls it ended.
constexpr int kEndGraceMs = 1500;
}

MediaSoundBackend::MediaSoundBackend(QObject *parent)
    : SoundBackend(parent)
    , m_player(new QMediaPlayer(this))
    , m_output(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_output);
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        if (!m_playing)
            return;
        m_playing = false;
        m_player->stop();
        emit finished();
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia && m_playing) {
            m_playing = false;
            m_watchdog.stop();
            emit finished();
        }
    });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this] {
        if (m_playing)
            armWatchdog();
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error == QMediaPlayer::NoError || !m_playing)
            return;
        m_playing = false;
        m_watchdog.stop();
        emit failed();
    });
}

MediaSoundBackend::~MediaSoundBackend()
{
    m_playing = false;
    m_player->stop();
}

bool MediaSoundBackend::open(const QString &deviceType, const QString &file)
{
    if (deviceType.isEmpty())
        return false;
    m_player->setSource(QUrl::fromLocalFile(file));
    return m_player->error() == QMediaPlayer::NoError;
}

bool MediaSoundBackend::play()
{
    if (m_player->source().isEmpty())
        return false;
    m_playing = true;
    armWatchdog();
    m_player->play();
    return m_player->error() == QMediaPlayer::NoError;
}

void MediaSoundBackend::armWatchdog()
{
    const qint64 length = m_player->duration();
    m_watchdog.start(length > 0 ? int(length) + kEndGraceMs : m_longestUnknownMs);
}

void MediaSoundBackend::stop()
{
    m_playing = false;
    m_watchdog.stop();
    m_player->stop();
}

void MediaSoundBackend::close()
{
    stop();
    m_player->setSource(QUrl());
}
