#pragma once

#include "EngineSettings.h"
#include "FileCache.h"
#include "GbkCodec.h"
#include "ServerPath.h"

#include "TagText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>

// A file's lines written with "|" for CR LF.
inline QString TextLines(const char *lines)
{
    return QString::fromUtf8(lines).replace(QStringLiteral("|"), QStringLiteral("\r\n"));
}

// The header of the databases the write tests lay out, and their file.
inline const QString kTestDbHeader = QStringLiteral("<库说明>\r\n    <创建人>张三</创建人>\r\n</库说明>\r\n");
inline const QString kTestDbFile = QStringLiteral("db.qex");

// The write tests' expected texts are indented with a margin step of two:
// a test class built on this one has it set for each of its test functions.
class MarginStepTwoTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { SetMarginStepSource([] { return QStringLiteral("2"); }); }
    void cleanup() { SetMarginStepSource({}); }
};

// A fresh working folder for the engine with its settings and cache reset.
class EngineTestDir
{
public:
    EngineTestDir()
    {
        EngineSettings::reset();
        ResetFileCache();
        ServerPath::setRoot(m_dir.path());
    }
    ~EngineTestDir()
    {
        EngineSettings::reset();
        ResetFileCache();
        ServerPath::setRoot(QString());
    }

    QString path(const QString &relative) const
    {
        QString r = relative;
        r.replace(u'\\', u'/');
        return m_dir.path() + u'/' + r;
    }

    bool write(const QString &relative, const QString &text) const
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return f.write(GbkCodec::encode(text)) >= 0;
    }

    QString read(const QString &relative) const
    {
        QFile f(path(relative));
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<missing>");
        return GbkCodec::decode(f.readAll());
    }

    bool exists(const QString &relative) const { return QFileInfo::exists(path(relative)); }

    qint64 mtimeMs(const QString &relative) const
    {
        return QFileInfo(path(relative)).lastModified().toMSecsSinceEpoch();
    }

    // Moves the modification time into the past, so a rewrite is visible in it.
    void age(const QString &relative, int seconds = 10) const
    {
        QFile f(path(relative));
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QFileInfo(path(relative)).lastModified().addSecs(-seconds),
                      QFileDevice::FileModificationTime);
    }

    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Collects what the engine streams to channels.
#include "ChannelSink.h"
#include <QList>
#include <QPair>
class RecordingSink : public ChannelSink
{
public:
    void SendToChannel(int ch, const QString &text) override { sent.append({ch, text}); }
    QString joined() const
    {
        QString all;
        for (const auto &p : sent)
            all += p.second;
        return all;
    }
    QList<QPair<int, QString>> sent;
};
