#include "LoginDigest.h"

#include "Md5.h"

QString LoginDigest(const QString &prodId, const QString &user, const QString &password,
                    const QDate &date)
{
    QString s = prodId + user + password + date.toString(QStringLiteral("yyyy-MM-dd"));
    int i = 1;
    for (QChar c : password) {
        for (int byte : {c.unicode() & 0xFF, c.unicode() >> 8}) {
            // The product is a signed 16-bit integer; hexadecimal of a negative
            // one is its four-digit two's complement.
            const qint16 term = qint16(i * byte);
            s += QString::number(quint16(term), 16).toUpper();
            ++i;
        }
    }
    return MD5Hex(s);
}
