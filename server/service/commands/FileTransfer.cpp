#include "FileTransfer.h"

#include "ChannelHub.h"
#include "Database.h"
#include "DurableFile.h"
#include "FileCache.h"
#include "Numbers.h"
#include "OperatorLogin.h"
#include "Rights.h"
#include "WriteRights.h"
#include "ServerPath.h"
#include "TagText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>

namespace {

// Blocks of a download: the server holds one block's text at a time.
constexpr qint64 kDownloadBlock = 8192;
// A file list leaves in pieces once it reaches this many characters.
constexpr qsizetype kListPiece = 16385;

const QString kContentTag = QStringLiteral("文件内容");

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

bool matchFrom(QStringView name, QStringView pattern)
{
    // Classic backtracking over the last "*".
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size()
            && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool reachable(ChannelHub &hub, int ch, const QString &name)
{
    return ServerPath::isAllowed(name) && MayReachFile(hub, ch, name);
}

} // namespace

QString HexOfBytes(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toHex().toUpper());
}

bool AddToByteSum(qint32 &sum, quint8 byte)
{
    if (sum > std::numeric_limits<qint32>::max() - byte)
        return false;
    sum += byte;
    return true;
}

QString ByteSumText(qint32 sum)
{
    return QString::number(sum, 16).toUpper();
}

quint8 ByteOfHexPair(QChar a, QChar b)
{
    const int hi = hexDigit(a);
    if (hi < 0)
        return 0;
    const int lo = hexDigit(b);
    return quint8(lo < 0 ? hi : hi * 16 + lo);
}

bool MatchesFilePattern(const QString &name, const QString &pattern)
{
    if (matchFrom(name, pattern))
        return true;
    return pattern.endsWith(QStringLiteral(".*")) && !name.contains(u'.')
        && matchFrom(name, QStringView(pattern).chopped(2));
}

QString ListDatabaseFiles(ChannelHub &hub, int ch, const QString &folder, const QString &pattern)
{
    const QString error = ErrorReply(QStringLiteral("操作错误"));
    QString dir = folder.trimmed();
    if (dir.isEmpty())
        dir = QStringLiteral(".");
    // Nobody lists the log folder; a pattern never names another folder.
    if (pattern.isEmpty() || pattern.contains(u'\\') || pattern.contains(u'/')
        || !ServerPath::isAllowed(dir) || IsServerOwnFile(hub, dir))
        return error;
    QString search = pattern;
    if (!search.contains(u'.'))
        search += QStringLiteral(".QEX");
    if (!dir.endsWith(u'\\'))
        dir += u'\\';

    const QFileInfoList entries = QDir(ServerPath::resolve(dir).local)
                                      .entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    QString text;
    bool found = false;
    for (const QFileInfo &fi : entries) {
        // Links that lead out of the working folder are not its files.
        if (!MatchesFilePattern(fi.fileName(), search) || !ServerPath::isAllowed(dir + fi.fileName()))
            continue;
        if (!found) {
            found = true;
            text = QStringLiteral("<文件清单>\r\n");
        }
        text += fi.fileName() + QStringLiteral("\r\n");
        if (text.size() >= kListPiece) {
            hub.SendToChannel(ch, text);
            text.clear();
            YieldIdle();
        }
    }
    if (!found)
        return error;
    hub.SendToChannel(ch, text + QStringLiteral("</文件清单>\r\n"));
    return QString();
}

QString DownloadFile(ChannelHub &hub, int ch, const QString &name)
{
    const QString error = ErrorReply(QStringLiteral("访问错误"));
    if (!reachable(hub, ch, name) || !ServerPath::fileExists(name))
        return error;
    QFile f(ServerPath::resolve(name).local);
    if (!f.open(QIODevice::ReadOnly))
        return error;

    hub.SendToChannel(ch, u'<' + kContentTag + u'>');
    qint64 length = 0;
    qint32 sum = 0;
    for (;;) {
        const QByteArray block = f.read(kDownloadBlock);
        if (block.isEmpty())
            break;
        for (char b : block)
            AddToByteSum(sum, quint8(b)); // an overflowing byte is left out of the sum
        length += block.size();
        hub.SendRawText(ch, HexOfBytes(block));
    }
    f.close();
    hub.SendToChannel(ch, QStringLiteral("</") + kContentTag + QStringLiteral(">\r\n"));
    return QStringLiteral("<文件长度>") + QString::number(length) + QStringLiteral("</文件长度>\r\n<文件校验和>")
        + ByteSumText(sum) + QStringLiteral("</文件校验和>\r\n");
}

QString UploadFile(ChannelHub &hub, int ch, QString &msg, const QString &name)
{
    if (!msg.contains(QStringLiteral("</ERROR>")))
        hub.WaitLongValue(ch, msg, QStringLiteral("</") + kContentTag + u'>');
    const QString failed = ErrorReply(QStringLiteral("上传错误"));
    const QString accessError = ErrorReply(QStringLiteral("访问错误"));

    const QString hex = GetTagValue(msg, kContentTag);
    if (hex.isEmpty())
        return failed;
    const qsizetype n = hex.size() / 2;
    QByteArray bytes(n, Qt::Uninitialized);
    qint32 sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        bytes[i] = char(ByteOfHexPair(hex.at(2 * i), hex.at(2 * i + 1)));
        if (!AddToByteSum(sum, quint8(bytes[i])))
            return accessError;
    }

    // Length and checksum may still be on their way behind the content.
    msg += hub.TakeMoreInput(ch);
    if (NumberValue(GetTagValue(msg, QStringLiteral("文件长度"))) != double(n))
        return failed;
    if (GetTagValue(msg, QStringLiteral("文件校验和")) != ByteSumText(sum))
        return failed;
    if (!reachable(hub, ch, name) || IsBackupName(name)
        || (!ServerPath::fileExists(name) && ServerPath::clashesInCase(name)))
        return ErrorReply(QStringLiteral("文件名错误"));
    // Passwords get into a file only by a user administrator's hand.
    if (!WriteAllowed(hub, ch, {WriteCommand::Upload, TrimBlanks(name), {}, {}, {}})
        || (BytesHoldTopLevelItem(bytes, QString::fromUtf16(kOperatorItem))
            && !HasRight(hub, ch, QString::fromUtf16(kUserAdminRight))))
        return failed;

    MakeFolders(name);
    // The old file stays whole until the new one is complete on disk.
    QSaveFile out(ServerPath::resolve(name).local);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !CommitDurably(out))
        return accessError;
    ReadDbFile(name, kReadDbForget);
    return SuccessReply(QStringLiteral("上传成功"));
}
