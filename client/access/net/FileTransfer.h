#pragma once

#include <QByteArray>
#include <QString>

// The server's date "yyyy-MM-dd" and time "HH:mm:ss"; "" on any failure.
QString ApiReadDate();
QString ApiReadTime();

// Reads the server's date and time and keeps their distance to this
// computer's clock in Clock, so every "now" of the client is the server's.
// False (and the offset unchanged) when either could not be had.
bool SyncClockFromServer();

// 0 when the local file now holds the server file's bytes; -1 on any failure
// (the local file is then left as it was).
qint16 ApiDownloadFile(const QString &serverFile, const QString &localPath);
// 0 when the server stored the file; -1 when it did not; 1 when the local
// file does not exist (nothing is sent).
qint16 ApiUploadFile(const QString &localPath, const QString &serverFile);

// The file-transfer form of a file: two upper-case hexadecimal digits per
// byte, and the byte sum in upper-case hexadecimal without leading zeros.
QString HexOfBytes(QByteArrayView bytes);
QString HexChecksumText(qint64 sum);
// Decodes the hexadecimal text (a last odd character is ignored); false when a
// pair is no hexadecimal number or the byte sum passes the signed 32-bit range.
bool BytesOfHex(QStringView hex, QByteArray &bytes, qint64 &sum);
