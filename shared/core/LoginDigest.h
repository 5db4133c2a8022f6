#pragma once

#include <QDate>
#include <QString>

// The product identifier both programs mix into the login digest until their
// configuration sets another; the two defaults must be the same word or no
// login succeeds.
inline constexpr char16_t kDefaultProdId[] = u"TesselOrvel2026";

// The value sent as "<密码>" at login: MD5Hex of product identifier, login
// name, password, date "yyyy-MM-dd" and one hexadecimal term per byte of the
// password's UTF-16LE form (index times byte).
QString LoginDigest(const QString &prodId, const QString &user, const QString &password,
                    const QDate &date);
