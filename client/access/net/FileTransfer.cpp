#include "FileTransfer.h"

#include "ServApi.h"

#include <Clock.h>
#include <Numbers.h>
#include <TagText.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr int kBlockSize = 8192;
// The byte sum is a signed 32-bit number on both sides.
constexpr qint64 kMaxSum = 2147483647;

const char kHexDigits[] = "0123456789ABCDEF";

int HexDigit(QChar c)
{
    return int(QLatin1StringView(kHexDigits).indexOf(c, 0, Qt::CaseInsensitive));
}

} // namespace

QString HexOfBytes(QByteArrayView bytes)
{
    QString out;
    out.resize(bytes.size() * 2);
    QChar *p = out.data();
    for (char b : bytes) {
        const quint8 v = quint8(b);
        *p++ = QLatin1Char(kHexDigits[v >> 4]);
        *p++ = QLatin1Char(kHexDigits[v & 0xF]);
    }
    return out;
}

QString HexChecksumText(qint64 sum)
{
    return QString::number(sum, 16).toUpper();
}

bool BytesOfHex(QStringView hex, QByteArray &bytes, qint64 &sum)
{
    const qsizetype n = hex.size() / 2;
    bytes.resize(n);
    sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const int hi = HexDigit(hex[2 * i]);
        const int lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        const int v = hi * 16 + lo;
        if (sum + v > kMaxSum)
            return false;
        sum += v;
        bytes[i] = char(v);
    }
    return true;
}

QString ApiReadDate()
{
    QString request = QStringLiteral("<命令>读取日期</命令>\r\n");
    return GetTagValue(SendCommand(request), QStringLiteral("当前日期"));
}

QString ApiReadTime()
{
    QString request = QString::fromUtf16(kReadTimeRequest);
    return GetTagValue(SendCommand(request), QStringLiteral("当前时间"));
}

bool SyncClockFromServer()
{
    const QString date = ApiReadDate();
    const QString time = ApiReadTime();
    if (date.size() != 10 || time.size() != 8)
        return false;
    const QDateTime server(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")),
                           QTime::fromString(time, QStringLiteral("HH:mm:ss")));
    if (!server.isValid())
        return false;
    const QDateTime local = Clock::now().addMSecs(-Clock::offsetMs());
    Clock::setOffsetMs(local.msecsTo(server));
    return true;
}

qint16 ApiDownloadFile(const QString &serverFile, const QString &localPath)
{
    if (!NameIsSafe(serverFile) || !ValueIsSafe(serverFile, QStringLiteral("文件名")))
        return -1;
    QString request = QStringLiteral("<命令>下载文件</命令>\r\n<文件名>") + serverFile
                      + QStringLiteral("</文件名>\r\n");
    const QString reply = SendCommand(request);

    const QString hex = GetTagValue(reply, QStringLiteral("文件内容"));
    if (hex.isEmpty())
        return -1;
    QByteArray bytes;
    qint64 sum = 0;
    if (!BytesOfHex(hex, bytes, sum))
        return -1;
    if (qint64(NumberValue(GetTagValue(reply, QStringLiteral("文件长度")))) != bytes.size())
        return -1;
    if (GetTagValue(reply, QStringLiteral("文件校验和")) != HexChecksumText(sum))
        return -1;

    // Written beside the old file and renamed over it, so a failed write
    // leaves the old file whole.
    QSaveFile out(localPath);
    if (!out.open(QIODevice::WriteOnly))
        return -1;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return -1;
    }
    return out.commit() ? 0 : -1;
}

qint16 ApiUploadFile(const QString &localPath, const QString &serverFile)
{
    const QFileInfo info(localPath);
    if (localPath.isEmpty() || !info.isFile() || info.isHidden())
        return 1;
    if (!NameIsSafe(serverFile) || !ValueIsSafe(serverFile, QStringLiteral("文件名")))
        return -1;

    QFile in(localPath);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    QString request = QStringLiteral("<命令>上传文件</命令>\r\n<文件名>") + serverFile
                      + QStringLiteral("</文件名>\r\n<文件内容>");
    // The server reads no request of this length or more: refuse it here
    // rather than wait out the time-out for a reply that never comes.
    if (request.size() + 2 * in.size() >= kMaxTagText)
        return -1;
    request.reserve(request.size() + 2 * in.size() + 128);
    qint64 sum = 0;
    qint64 length = 0;
    for (;;) {
        const QByteArray block = in.read(kBlockSize);
        if (block.isEmpty())
            break;
        length += block.size();
        for (char b : block)
            sum += quint8(b);
        if (sum > kMaxSum)
            return -1;
        request += HexOfBytes(block);
    }
    if (in.error() != QFileDevice::NoError)
        return -1;
    in.close();
    request += QStringLiteral("</文件内容>\r\n<文件长度>") + QString::number(length)
               + QStringLiteral("</文件长度>\r\n<文件校验和>") + HexChecksumText(sum)
               + QStringLiteral("</文件校验和>\r\n");
    return SendCommand(request).contains(QStringLiteral("<SUCCESS>")) ? 0 : -1;
}
