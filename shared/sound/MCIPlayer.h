#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class SoundBackend;

// The never-shown sound player. Writing a file name into Mfile() stops what
// plays and starts that file; the same name written again while it plays does
// nothing, an empty text stops. At the end of playing the box is emptied, so
// that the next name, even the same one, plays again; with AutoExit() ticked
// the player unloads itself instead. Files other than MID, WAV and AVI, and
// missing files, are not played, silently.
class MCIPlayer : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of the backend.
    explicit MCIPlayer(SoundBackend *backend, QWidget *parent = nullptr);
    ~MCIPlayer() override;

    // The program's player, made on first use (and again after it unloaded
    // itself) over Qt Multimedia.
    static MCIPlayer *programInstance();

    QLineEdit *Mfile() const { return m_mfile; }
    QComboBox *Mfmt() const { return m_mfmt; }
    QCheckBox *AutoExit() const { return m_autoExit; }

    // The media device type for a file name by its last three characters:
    // "Sequencer", "WaveAudio", "AVIVideo", or empty for any other.
    static QString deviceTypeFor(const QString &file);

signals:
    void unloaded();

private:
    void Mfile_Change(const QString &text);
    void playingEnded();
    void unload();

    SoundBackend *m_backend;
    QLineEdit *m_mfile;
    QComboBox *m_mfmt;
    QCheckBox *m_autoExit;
    QString m_lastText;
    bool m_unloaded = false;
};
