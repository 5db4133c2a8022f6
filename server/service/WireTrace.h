#pragma once

#include <QString>

// Masks the values of "<密码>" elements in a stream of text pieces, so a
// channel trace never shows a login digest or a stored password, even when
// the element arrives split over several pieces. The length is kept: each
// character of a value becomes "*".
class SecretMask
{
public:
    QString apply(const QString &piece);
    void reset();

private:
    bool m_inside = false;
    int m_match = 0;    // characters of the tag being matched so far
    QString m_held;     // inside: characters that may begin the closing tag
};

// Appends text to a trace that keeps at most about limit characters: when the
// trace would grow past the limit, only its last characters are kept.
void AppendTrace(QString &trace, const QString &text, int limit = 16384);
