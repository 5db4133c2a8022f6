#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

// Tagged text: elements "<name>value</name>" with no attributes and no
// escaping. Every lookup is a flat, case-sensitive substring search; the first
// occurrence counts whatever its depth.

// Getters ignore texts this long or longer, so a runaway text is not searched.
constexpr int kMaxTagText = 2048000;

// Blanks (spaces, not tabs) trimmed from both ends, as the writers trim names.
QString TrimBlanks(const QString &s);

QString GetTagValue(const QString &text, const QString &tag);
// The same search over a text of any length. The server keeps the limit (a
// request that long is dropped); the client reads whole items with this, so a
// day file of thousands of punches or a large department is never empty.
QString TagValueOfAnyLength(const QString &text, const QString &tag);
// The opening and closing tag of one name, made once for many look-ups of
// the same field in many records.
struct TagPair
{
    explicit TagPair(const QString &tag);
    QString open, close;
};
// As TagValueOfAnyLength(text, tag) for the pair of tag.
QString TagValueOfAnyLength(const QString &text, const TagPair &tag);
// The same value as a view into the text, for reading many fields without
// copying each.
QStringView TagValueView(QStringView text, const TagPair &tag);
// The n-th occurrence (1 = first). A program-wide cursor remembers the last
// tag, n and position, so reading n = 1, 2, 3 ... over one text does not
// rescan from the start.
QString GetTagValueN(const QString &text, const QString &tag, int n);
// Where the tags of a text stand, for a text searched again and again (an
// item read record by record): the first occurrence of "<X>" from a position
// is looked up instead of scanned for. Every occurrence of such a needle is a
// "<" whose first following ">" ends X, so for an X holding neither "<" nor
// ">" the look-up gives exactly what the flat search gives, nesting and
// same-name elements included. The index keeps its own reference to the
// text: the text it describes cannot change under it.
class TagIndex
{
public:
    explicit TagIndex(const QString &text);
    const QString &text() const { return m_text; }
    // The needle is "<X>" with X free of "<" and ">" (a closing tag's X
    // starts with "/").
    static bool indexable(QStringView needle);
    // As text().indexOf(needle, from) for an indexable needle and from >= 0.
    qsizetype find(QStringView needle, qsizetype from = 0) const;
    // As TagValueOfAnyLength(text(), tag).
    QString value(const QString &tag) const;
    // The same as a view into text().
    QStringView valueView(const QString &tag) const;

private:
    QString m_text;
    QHash<QStringView, QList<qsizetype>> m_at;
};

// Replaces the first element's value, removes the element (empty value), or
// appends it when absent.
QString SetTagValue(const QString &text, const QString &tag, const QString &value);
QString PutTagValue(const QString &text, const QString &tag, const QString &value);

// Indents a line by the nesting it opens or closes; level counts spaces.
QString IndentTag(int &level, const QString &line);
void AppendLine(QString &text, const QString &line);

// "HH:mm:ss.hh" with hundredths, for status lines.
QString ClockStamp();
// "yyMMddHHmmss".
QString StampNow();

// The indentation step setting that IndentTag reads (the server window's
// "数据缩进字符数"); defaults to "2" until a window provides it.
void SetMarginStepSource(std::function<QString()> source);
QString MarginStepText();
