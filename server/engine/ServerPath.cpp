#include "ServerPath.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString &rootFolder()
{
    static QString folder;
    return folder;
}

// The working folder's canonical path, worked out once per folder name: every
// file access resolves against it.
QString canonicalRootOf(const QString &base)
{
    static QString cachedBase;
    static QString cachedCanonical;
    if (base != cachedBase || cachedCanonical.isEmpty()) {
        cachedBase = base;
        cachedCanonical = QFileInfo(base).canonicalFilePath();
    }
    return cachedCanonical;
}

bool insideFolder(const QString &canonical, const QString &canonicalRoot)
{
    if (canonical == canonicalRoot)
        return true;
    const QString prefix = canonicalRoot.endsWith(u'/') ? canonicalRoot : canonicalRoot + u'/';
    return canonical.startsWith(prefix);
}

} // namespace

void ServerPath::setRoot(const QString &folder)
{
    rootFolder() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

QString ServerPath::root()
{
    return rootFolder().isEmpty() ? QDir::currentPath() : rootFolder();
}

ResolvedPath ServerPath::resolve(const QString &name, int options)
{
    ResolvedPath r;
    if (name.isEmpty())
        r.refusal = PathRefusal::Empty;
    else if (name.contains(QChar(0)))
        r.refusal = PathRefusal::Nul;
    else if (name.contains(u'<') || name.contains(u'>') || name.contains(u'\r') || name.contains(u'\n'))
        r.refusal = PathRefusal::TagMark;
    else if (name.startsWith(u'\\') || name.startsWith(u'/'))
        r.refusal = PathRefusal::Absolute;
    else if (name.contains(u':'))
        r.refusal = PathRefusal::Drive;
    else if (name.contains(QStringLiteral("..")))
        r.refusal = PathRefusal::ParentStep;
    else if (!(options & AllowWildcards) && (name.contains(u'*') || name.contains(u'?')))
        r.refusal = PathRefusal::Wildcard;
    if (!r.ok())
        return r;

    QString relative = name;
    relative.replace(u'\\', u'/');
    const QString base = root();
    const QString full = QDir::cleanPath(base + u'/' + relative);

    // The deepest part of the path that is on disk decides where the name
    // really leads; a link anywhere in it is followed. A dangling link has no
    // canonical path and is refused, since creating the file would follow it.
    const QString canonicalRoot = canonicalRootOf(base);
    if (canonicalRoot.isEmpty()) {
        r.refusal = PathRefusal::OutsideRoot;
        return r;
    }
    QString probe = full;
    for (;;) {
        const QFileInfo fi(probe);
        if (fi.exists() || fi.isSymLink())
            break;
        const QString parent = fi.path();
        if (parent == probe || parent.isEmpty())
            break;
        probe = parent;
    }
    const QString canonical = QFileInfo(probe).canonicalFilePath();
    if (canonical.isEmpty() || !insideFolder(canonical, canonicalRoot)) {
        r.refusal = PathRefusal::OutsideRoot;
        return r;
    }
    r.local = full;
    return r;
}

bool ServerPath::fileExists(const QString &name)
{
    const ResolvedPath r = resolve(name);
    if (!r.ok())
        return false;
    const QFileInfo fi(r.local);
    return fi.isFile() && !fi.isHidden();
}

bool ServerPath::clashesInCase(const QString &name)
{
    const ResolvedPath r = resolve(name);
    if (!r.ok())
        return false;
    const QFileInfo target(r.local);
    if (target.exists())
        return false;
    const QDir folder = target.dir();
    if (!folder.exists())
        return false;
    const QString fileName = target.fileName();
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &e : entries)
        if (e.compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
