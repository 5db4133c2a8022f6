#include "StillNames.h"

#include <QRandomGenerator>

QString UniqueStillSuffix()
{
    // 32 random bits: two stations (or two runs on one) meet with odds far
    // below anything else that can lose a picture.
    static const QString token =
        QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0')).toUpper();
    static quint64 sequence = 0;
    return u'_' + token + u'_' + QString::number(++sequence);
}
