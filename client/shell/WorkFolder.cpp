#include "WorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString &overridePath()
{
    static QString p;
    return p;
}

} // namespace

QString WorkFolder::path()
{
    QString p = overridePath();
    if (p.isEmpty())
        p = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                .filePath(QStringLiteral("work"));
    QDir().mkpath(p);
    return p;
}

void WorkFolder::setPath(const QString &path)
{
    overridePath() = path;
}

QString WorkFolder::fileFor(const QString &name)
{
    QString plain = QString(name).replace(u'\\', u'/').section(u'/', -1);
    if (plain.isEmpty() || plain == u"." || plain == u"..")
        plain = QStringLiteral("_");
    return QDir(path()).filePath(plain);
}

int WorkFolder::removeTemporaryPhotos()
{
    QDir dir(path());
    int removed = 0;
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("0*.jpg")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo &f : files)
        if (QFile::remove(f.absoluteFilePath()))
            ++removed;
    return removed;
}
