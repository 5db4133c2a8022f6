#pragma once

#include "Clock.h"
#include "FileCache.h"
#include "GbkCodec.h"
#include "ServerPath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A fresh working folder for the engine and a clock the test sets.
struct EngineFolder
{
    QTemporaryDir dir;
    QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0));

    EngineFolder()
    {
        ServerPath::setRoot(dir.path());
        ResetFileCache();
        Clock::setSource([this] { return now; });
    }
    ~EngineFolder()
    {
        Clock::setSource({});
        ResetFileCache();
    }
    QString local(const QString &name) const { return dir.filePath(name); }
    void write(const QString &name, const QString &text) const
    {
        QFile f(local(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(GbkCodec::encode(text));
    }
    QString read(const QString &name) const
    {
        QFile f(local(name));
        return f.open(QIODevice::ReadOnly) ? GbkCodec::decode(f.readAll()) : QString();
    }
};
