#include "EngineDetail.h"
#include "EngineSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool writeAllFd(int fd, const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

bool syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Keeps the current file under the backup name without a moment in which the
// database file itself is missing: a second link to the same content where the
// file system allows it, else a copy renamed into place.
void keepBackup(const QByteArray &target, const QByteArray &backup)
{
    ::unlink(backup.constData());
    if (::link(target.constData(), backup.constData()) == 0)
        return;
    const QByteArray tmp = backup + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
    if (QFile::copy(QFile::decodeName(target), QFile::decodeName(tmp))) {
        if (::rename(tmp.constData(), backup.constData()) != 0)
            ::unlink(tmp.constData());
    }
}

} // namespace

namespace engine_detail {

bool replaceFileAtomically(const QString &local, const QByteArray &bytes, const QString &backupLocal)
{
    const QFileInfo info(local);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // A dot name keeps the temporary file out of the folder listings.
    const QByteArray tmp = folder + "/." + QFile::encodeName(info.fileName()) + ".tmp"
        + QByteArray::number(QRandomGenerator::global()->generate(), 16);

    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const qint64 faultAt = EngineSettings::writeFaultAt(local);
    bool ok;
    if (faultAt >= 0 && faultAt < bytes.size()) {
        writeAllFd(fd, bytes.constData(), faultAt);
        ok = false;
    } else {
        ok = writeAllFd(fd, bytes.constData(), bytes.size());
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(tmp.constData());
        return false;
    }
    if (!backupLocal.isEmpty())
        keepBackup(target, QFile::encodeName(QFileInfo(backupLocal).absoluteFilePath()));
    if (::rename(tmp.constData(), target.constData()) != 0) {
        ::unlink(tmp.constData());
        return false;
    }
    syncFolder(folder);
    return true;
}

} // namespace engine_detail
