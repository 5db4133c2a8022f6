#pragma once

#include <QByteArrayView>
#include <QString>

class ChannelHub;

// Whole files carried as text: "<文件内容>" with two upper-case hexadecimal
// digits a byte, "<文件长度>" in decimal and "<文件校验和>", the byte sum in
// upper-case hexadecimal. The sum is a signed 32-bit count that never wraps.

// Sends a "<文件清单>" of the ordinary files in folder that match pattern and
// returns "", or returns an error StatusReply having sent nothing.
QString ListDatabaseFiles(ChannelHub &hub, int ch, const QString &folder, const QString &pattern);
// Sends the "<文件内容>" element and returns the length and checksum
// elements, or returns an error StatusReply having sent nothing.
QString DownloadFile(ChannelHub &hub, int ch, const QString &name);
// Waits for the rest of the content, checks length and checksum, writes the
// file and returns the StatusReply.
QString UploadFile(ChannelHub &hub, int ch, QString &msg, const QString &name);

// The pieces of the format, shared with tests.
QString HexOfBytes(QByteArrayView bytes);
// Adds a byte to the sum unless that would pass 2147483647; false then.
bool AddToByteSum(qint32 &sum, quint8 byte);
QString ByteSumText(qint32 sum);
// A pair of content characters read as an upload reads them: a hexadecimal
// number that ends at the first character that is no digit; no digit gives 0.
quint8 ByteOfHexPair(QChar a, QChar b);
// Windows-style name matching: "*" any run, "?" one character, no case, and
// a trailing ".*" also matching a name without any dot.
bool MatchesFilePattern(const QString &name, const QString &pattern);
