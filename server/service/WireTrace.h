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

// Masks the hexadecimal content of a transferred operator file in a stream
// of text pieces: the text of a "<文件内容>" element is held back until the
// element ends, and then shown as it was, or as "*" when its bytes hold an
// "操作员定义" item (the passwords of an operator file would otherwise stand
// in the trace as hex). Only the last `held` characters of an element are
// kept, as the trace shows no more.
class TransferMask
{
public:
    explicit TransferMask(int held = 16384);
    QString apply(const QString &piece);
    void reset();

private:
    int m_limit;
    bool m_inside = false;
    int m_match = 0;       // characters of the tag being matched so far
    QString m_held;        // inside: the element's text so far, its tail only
    QChar m_pairFirst;     // inside: the first character of a byte pair
    QByteArray m_recent;   // inside: the last bytes decoded
    bool m_operatorFile = false;
};

// Appends text to a trace that keeps at most about limit characters: when the
// trace would grow past the limit, only its last characters are kept.
void AppendTrace(QString &trace, const QString &text, int limit = 16384);
