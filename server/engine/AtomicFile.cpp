#include "DurableFile.h"
#include "EngineDetail.h"
#include "EngineSettings.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A write's temporary file stands beside its target under a dot name (out of
// the folder listings), with a random suffix: ".name.tmp" and 1 to 8 hex digits.
const QRegularExpression &temporaryNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.tmp[0-9a-f]{1,8}$"));
    return pattern;
}

QByteArray temporaryNameBeside(const QString &absoluteFolder, const QString &fileName)
{
    return QFile::encodeName(absoluteFolder + QStringLiteral("/.") + fileName) + ".tmp"
        + QByteArray::number(QRandomGenerator::global()->generate(), 16);
}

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

// Keeps the current file under the backup name. The old backup is replaced by
// a rename, so at every moment one whole backup stands under that name: a
// second link to the current content where the file system allows it, else a
// copy.
void keepBackup(const QByteArray &target, const QByteArray &backup)
{
    const QFileInfo info(QFile::decodeName(backup));
    const QByteArray tmp = temporaryNameBeside(info.absolutePath(), info.fileName());
    bool staged = ::link(target.constData(), tmp.constData()) == 0;
    if (!staged)
        staged = QFile::copy(QFile::decodeName(target), QFile::decodeName(tmp));
    if (staged && ::rename(tmp.constData(), backup.constData()) != 0)
        ::unlink(tmp.constData());
}

// The new file takes the access rights of the file it stands for: an operator
// database kept private must not become readable by every local user through
// its first rewrite or its backup. Set before anything is written. False only
// when the rights cannot be narrowed to the old ones.
bool takeAccessRights(int fd, const QByteArray &source)
{
    struct stat old;
    struct stat mine;
    if (::stat(source.constData(), &old) != 0 || !S_ISREG(old.st_mode) || ::fstat(fd, &mine) != 0)
        return true;
    const mode_t wanted = old.st_mode & 07777;
    if ((mine.st_mode & 07777) == wanted || ::fchmod(fd, wanted) == 0)
        return true;
    // A file system without modes: harmless as long as nothing is widened.
    return ((mine.st_mode & 07777) & ~wanted) == 0;
}

} // namespace

namespace engine_detail {

bool replaceFileAtomically(const QString &local, const QList<QByteArrayView> &pieces, const QString &backupLocal,
                           const QString &rightsOf)
{
    const QFileInfo info(local);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray tmp = temporaryNameBeside(info.absolutePath(), info.fileName());

    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray rightsSource =
        rightsOf.isEmpty() ? target : QFile::encodeName(QFileInfo(rightsOf).absoluteFilePath());
    if (!takeAccessRights(fd, rightsSource)) {
        ::close(fd);
        ::unlink(tmp.constData());
        return false;
    }
    // Tests make a write break off after this many bytes.
    qint64 allowance = EngineSettings::writeFaultAt(local);
    bool ok = true;
    for (const QByteArrayView piece : pieces) {
        qint64 size = piece.size();
        if (allowance >= 0 && size > allowance) {
            size = allowance;
            ok = false;
        }
        if (!writeAllFd(fd, piece.data(), size))
            ok = false;
        if (!ok)
            break;
        if (allowance >= 0)
            allowance -= size;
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
    SyncFolderOf(info.absoluteFilePath());
    // A file reached through a link may keep its backup in another folder.
    if (!backupLocal.isEmpty() && QFileInfo(backupLocal).absolutePath() != info.absolutePath())
        SyncFolderOf(backupLocal);
    return true;
}

} // namespace engine_detail

int RemoveLeftoverTempFiles(const QString &root)
{
    int removed = 0;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (temporaryNamePattern().match(it.fileName()).hasMatch() && QFile::remove(it.filePath()))
            ++removed;
    }
    return removed;
}
