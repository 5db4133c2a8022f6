#include "MCIPlayer.h"

#include "MediaSoundBackend.h"
#include "SoundBackend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>

MCIPlayer::MCIPlayer(SoundBackend *backend, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_backend(backend)
    , m_mfile(new QLineEdit(this))
    , m_mfmt(new QComboBox(this))
    , m_autoExit(new QCheckBox(QStringLiteral("自动退出"), this))
{
    setObjectName(QStringLiteral("MCIPlayer"));
    setWindowTitle(QStringLiteral("媒体播放模块 V1.00 2003-12"));
    m_backend->setParent(this);
    m_mfile->setObjectName(QStringLiteral("Mfile"));
    m_mfmt->setObjectName(QStringLiteral("Mfmt"));
    m_autoExit->setObjectName(QStringLiteral("AutoExit"));
    m_mfmt->addItems({QStringLiteral("Sequencer"), QStringLiteral("WaveAudio"), QStringLiteral("AVIVideo")});
    m_mfmt->setCurrentIndex(-1);

    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("播放文件"), m_mfile);
    layout->addRow(QStringLiteral("媒体格式"), m_mfmt);
    layout->addRow(m_autoExit);

    connect(m_mfile, &QLineEdit::textChanged, this, &MCIPlayer::Mfile_Change);
    connect(m_backend, &SoundBackend::finished, this, &MCIPlayer::playingEnded);
    connect(m_backend, &SoundBackend::failed, m_mfile, &QLineEdit::clear);
}

MCIPlayer::~MCIPlayer()
{
    m_backend->close();
}

MCIPlayer *MCIPlayer::programInstance()
{
    static QPointer<MCIPlayer> instance;
    if (!instance)
        instance = new MCIPlayer(new MediaSoundBackend);
    return instance;
}

QString MCIPlayer::deviceTypeFor(const QString &file)
{
    const QString extension = file.right(3).toUpper();
    if (extension == QLatin1String("MID"))
        return QStringLiteral("Sequencer");
    if (extension == QLatin1String("WAV"))
        return QStringLiteral("WaveAudio");
    if (extension == QLatin1String("AVI"))
        return QStringLiteral("AVIVideo");
    return QString();
}

void MCIPlayer::Mfile_Change(const QString &text)
{
    // The same name written again while it plays must not restart it.
    if (text == m_lastText)
        return;
    m_lastText = text;

    m_backend->stop();
    m_backend->close();
    QCoreApplication::processEvents();
    if (m_unloaded || m_mfile->text() != text)
        return; // a newer name arrived while the device closed

    if (text.isEmpty()) {
        m_mfmt->setCurrentIndex(-1);
        return;
    }
    // Settings name the sounds with the old platform's separators ("Wave\成功.wav").
    const QString path = QString(text).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QFileInfo(path).isFile())
        return;
    const QString type = deviceTypeFor(path);
    m_mfmt->setCurrentIndex(m_mfmt->findText(type));
    if (type.isEmpty())
        return;
    if (!m_backend->open(type, path) || !m_backend->play())
        m_mfile->clear();
}

void MCIPlayer::playingEnded()
{
    if (m_autoExit->isChecked())
        unload();
    else
        m_mfile->clear();
}

void MCIPlayer::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_backend->close();
    emit unloaded();
    deleteLater();
}
