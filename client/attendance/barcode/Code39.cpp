#include "Code39.h"

#include <QHash>

namespace Code39 {

namespace {
const QHash<QChar, QString> &table()
{
    // Bar, space, bar, ... ; 1 marks a wide element.
    static const QHash<QChar, QString> patterns = [] {
        const struct { char c; const char *bits; } rows[] = {
            {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
            {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
            {'8', "100100100"}, {'9', "001100100"}, {'A', "100001001"}, {'B', "001001001"},
            {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"}, {'F', "001011000"},
            {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
            {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"},
            {'O', "100010010"}, {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"},
            {'S', "001000110"}, {'T', "000010110"}, {'U', "110000001"}, {'V', "011000001"},
            {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"}, {'Z', "011010000"},
            {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'*', "010010100"},
            {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
        };
        QHash<QChar, QString> map;
        for (const auto &row : rows) {
            QString p = QString::fromLatin1(row.bits);
            p.replace(QLatin1Char('1'), QLatin1Char('w')).replace(QLatin1Char('0'), QLatin1Char('n'));
            map.insert(QLatin1Char(row.c), p);
        }
        return map;
    }();
    return patterns;
}
}

QString pattern(QChar c)
{
    // A reader gives back upper case for a lower-case letter drawn as its
    // capital: "a12-7" would scan as "A12-7", a number nobody holds.
    return table().value(c);
}

QString uncarried(const QString &text)
{
    QString refused;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool inner = i > 0 && i + 1 < text.size();
        if ((pattern(c).isEmpty() || (c == u'*' && inner)) && !refused.contains(c))
            refused += c;
    }
    return refused;
}

QList<int> elements(const QString &text, int narrow, int wide)
{
    QList<int> widths;
    for (const QChar c : text) {
        const QString p = pattern(c);
        if (p.isEmpty())
            continue;
        if (!widths.isEmpty())
            widths << narrow; // the space between two characters
        for (const QChar e : p)
            widths << (e == QLatin1Char('w') ? wide : narrow);
    }
    return widths;
}

} // namespace Code39
