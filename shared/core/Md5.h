#pragma once

#include <QString>

// MD5 of the text's two-byte little-endian form (UTF-16LE), as 32 upper-case
// hexadecimal digits. The login digest of both programs depends on this form.
QString MD5Hex(const QString &text);

// The same digest over raw bytes, as 32 upper-case hexadecimal digits.
QString Md5HexOfBytes(QByteArrayView bytes);
