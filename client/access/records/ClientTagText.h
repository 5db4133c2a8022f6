#pragma once

#include <QList>
#include <QString>

// The client's tag-text procedures. They read as the server's primitives do,
// but the setter takes the rest of a removed element's line with it and puts
// each new field on a line of its own, and the n-th-occurrence reader counts
// empty elements written "<tag />" as occurrences.

// The value of the first element, or "" when there is none.
QString ClientGetTagValue(const QString &text, const QString &tag);
// The value of the n-th occurrence (1 = first), "<tag />" included. A cursor
// of its own remembers tag, n and position, so reading n = 1, 2, 3 ... over
// one text continues where the previous occurrence ended.
QString ClientGetTagValueN(const QString &text, const QString &tag, int n);
// Replaces the first element's value; an empty value removes the element and
// everything up to the next "<"; an absent element is appended on a new line
// after the text's last ">".
QString ClientSetTagValue(const QString &text, const QString &tag, const QString &value);
// The n-th top-level element name (1 = first), "" past the last. The names of
// one text are listed once and read from the list while the same text comes.
QString ClientTagName(const QString &text, int n);

// The most names ClientTagName lists for one text.
constexpr int kMaxTagNames = 32000;

// The top-level elements of a text in order, as ClientTagName names them:
// each name with its span, from its "<" to the end of its closing tag (to
// the end of the opening tag when it has none). Reading each element from
// its own span keeps a walk over a long item linear.
struct ClientTagSpan
{
    QString name;
    qsizetype begin = 0;
    qsizetype end = 0;
};
QList<ClientTagSpan> ClientTagSpans(const QString &text, qsizetype max);

namespace serv_api {
// The client's entry point of that name (the operator-accounts window sets
// fields through it): the client's setter, not the server's.
QString PutTagValue(const QString &text, const QString &tag, const QString &value);
} // namespace serv_api
