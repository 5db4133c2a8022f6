#include "DurableFile.h"

#include "EngineSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool SyncFolderOf(const QString &localPath)
{
    const QString folder = QFileInfo(localPath).absolutePath();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int r;
    do
        r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    ::close(fd);
    EngineSettings::noteFolderSynced(folder);
    return r == 0;
}

bool CommitDurably(QSaveFile &file)
{
    const QString name = file.fileName();
    if (!file.commit())
        return false;
    SyncFolderOf(name);
    return true;
}
