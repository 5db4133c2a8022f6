#include "Rights.h"

#include "ChannelHub.h"
#include "CommandSupport.h"
#include "Database.h"
#include "FileCache.h"
#include "OperatorLogin.h"
#include "ServerPath.h"
#include "TagText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Where a local path really leads: the deepest part that exists, links
// resolved, followed by the parts that do not exist yet. Two names of one
// file compare equal this way even through a link or a "." step.
QString realPath(const QString &local)
{
    QString probe = QDir::cleanPath(local);
    QString rest;
    for (;;) {
        const QFileInfo fi(probe);
        if (fi.exists()) {
            const QString canonical = fi.canonicalFilePath();
            return rest.isEmpty() ? canonical : canonical + rest;
        }
        const QString parent = fi.path();
        if (parent == probe || parent.isEmpty())
            return QDir::cleanPath(local);
        rest.prepend(u'/' + fi.fileName());
        probe = parent;
    }
}

bool atOrBelow(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace

QStringList RealPathsOf(const QString &name)
{
    QStringList out;
    for (const QString &n : {name, TrimBlanks(name)}) {
        const ResolvedPath r = ServerPath::resolve(n, ServerPath::AllowWildcards);
        if (r.ok())
            out << realPath(r.local);
    }
    return out;
}

QString RealPathOfSetting(const QString &file)
{
    QString local = file;
    local.replace(u'\\', u'/');
    return realPath(QFileInfo(QDir(ServerPath::root()), local).absoluteFilePath());
}

namespace {

// Top-level elements of a record value as "<name>value</name>" texts, and
// any text between them that is not blank. An element without its closing
// tag ends the scan: the rest is kept as one piece.
enum class PasswordFields { SkipAll, SkipPlain };
QStringList fieldsOf(const QString &value, PasswordFields skip)
{
    QStringList out;
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    qsizetype pos = 0;
    const qsizetype n = value.size();
    while (pos < n) {
        if (blank(value.at(pos))) {
            ++pos;
            continue;
        }
        if (value.at(pos) != u'<') {
            qsizetype next = value.indexOf(u'<', pos);
            if (next < 0)
                next = n;
            out << QStringLiteral("\x01") + value.mid(pos, next - pos).trimmed();
            pos = next;
            continue;
        }
        const qsizetype gt = value.indexOf(u'>', pos);
        const QString name = gt < 0 ? QString() : value.mid(pos + 1, gt - pos - 1);
        const QString close = QStringLiteral("</") + name + u'>';
        const qsizetype end = gt < 0 || name.startsWith(u'/') ? -1 : value.indexOf(close, gt + 1);
        if (end < 0) {
            out << QStringLiteral("\x01") + value.mid(pos);
            break;
        }
        const QString inner = value.mid(gt + 1, end - gt - 1);
        // A tag inside a new password would be found by the flat tag readers
        // as a field of its own, so such a value counts as a changed field.
        const bool plain = !inner.contains(u'<') && !inner.contains(u'>');
        const bool skipped = name == QStringView(kPasswordField) && (skip == PasswordFields::SkipAll || plain);
        if (!skipped)
            out << value.mid(pos, end + close.size() - pos);
        pos = end + close.size();
    }
    return out;
}

} // namespace

bool IsServerOwnFile(ChannelHub &hub, const QString &name)
{
    const QString config = RealPathOfSetting(hub.settings().cfgfile);
    const QString logs = RealPathOfSetting(QString::fromUtf16(kLogFolder));
    for (const QString &p : RealPathsOf(name))
        if (p == config || atOrBelow(p, logs))
            return true;
    return false;
}

bool IsOperatorFile(ChannelHub &hub, const QString &name)
{
    const QString userFile = hub.settings().User_Define_file;
    const bool named = !TrimBlanks(userFile).isEmpty();
    const QString file = named ? RealPathOfSetting(userFile) : QString();
    const QString backup = named ? RealPathOfSetting(BakFileName(userFile)) : QString();
    for (const QString &p : RealPathsOf(name))
        if ((named && (p == file || p == backup)) || HoldsTopLevelItem(p, QString::fromUtf16(kOperatorItem)))
            return true;
    return false;
}

bool MayReachFile(ChannelHub &hub, int ch, const QString &name)
{
    if (IsServerOwnFile(hub, name))
        return false;
    return !IsOperatorFile(hub, name) || HasRight(hub, ch, QString::fromUtf16(kUserAdminRight));
}

RecordAccess RecordAccessFor(ChannelHub &hub, int ch, const QString &file,
                             const QString &item, const QString &record)
{
    if (IsServerOwnFile(hub, file))
        return RecordAccess::None;
    if (!IsOperatorFile(hub, file) || HasRight(hub, ch, QString::fromUtf16(kUserAdminRight)))
        return RecordAccess::Full;
    const QString user = hub.UserName(ch);
    if (!user.isEmpty() && item == QStringView(kOperatorItem) && record == user)
        return RecordAccess::OwnRecord;
    return RecordAccess::None;
}

QString WithoutPassword(const QString &text)
{
    const QString open = QStringLiteral("<密码>");
    const QString close = QStringLiteral("</密码>");
    QString out = text;
    for (;;) {
        const qsizetype a = out.indexOf(open);
        if (a < 0)
            break;
        const qsizetype b = out.indexOf(close, a + open.size());
        if (b < 0) {
            out.truncate(a);
            break;
        }
        qsizetype from = a;
        qsizetype to = b + close.size();
        qsizetype lineStart = from;
        while (lineStart > 0 && out.at(lineStart - 1) == u' ')
            --lineStart;
        const bool lineBegins = lineStart == 0 || out.at(lineStart - 1) == u'\n';
        if (lineBegins && out.mid(to, 2) == QStringLiteral("\r\n")) {
            from = lineStart;
            to += 2;
        }
        out.remove(from, to - from);
    }
    return out;
}

bool OnlyPasswordDiffers(const QString &oldValue, const QString &newValue)
{
    return fieldsOf(oldValue, PasswordFields::SkipAll) == fieldsOf(newValue, PasswordFields::SkipPlain);
}

bool OwnRecordWritable(const QString &file, const QString &user, const QString &newValue)
{
    if (TrimBlanks(newValue).trimmed().isEmpty())
        return false;
    const QString element = ReadRecord(file, QString::fromUtf16(kOperatorItem), user);
    const QString open = u'<' + user + u'>';
    const QString close = QStringLiteral("</") + user + u'>';
    if (!element.startsWith(open)) // an error reply
        return false;
    const qsizetype end = element.indexOf(close, open.size());
    if (end < 0)
        return false;
    return OnlyPasswordDiffers(element.mid(open.size(), end - open.size()), newValue);
}

bool NameUsable(const QString &name)
{
    return ServerPath::isAllowed(name) && ServerPath::isAllowed(TrimBlanks(name));
}
