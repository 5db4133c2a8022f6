#pragma once

#include <QByteArray>
#include <QString>

// Code page 936 (GBK), the byte form of every text on disk and on the wire.
//
// The tables are built once from the platform converter; the wire rules (a
// pending lead byte per connection, a lone 0x00 dropped, an invalid pair giving
// nothing, an unmappable character sent as "?") are ours.
class GbkCodec
{
public:
    // File form: one byte below 0x80 (and the single-byte codes 0x80, the
    // euro sign, and 0xFF), two bytes for every other mapped character, "?"
    // for a character GBK lacks. Unlike the platform converter, which drops
    // invisible characters such as U+00AD, those go out as "?" as well.
    static QByteArray encode(QStringView text);
    // Wire form: like the file form, but a single-byte code 0x80..0xFF goes out
    // as 0x00 followed by the code, and one 0x00 closes the send.
    static QByteArray encodeWire(QStringView text);
    // Decodes a whole byte string with the wire rules (see Decoder).
    static QString decode(QByteArrayView bytes);

    // The GBK code of one character (0..0xFFFF); 0x3F ("?") when unmappable.
    static quint16 codeOf(QChar c);
    // The character of a two-byte code, or a null QChar when the pair is not a
    // character.
    static QChar charOfPair(quint8 lead, quint8 trail);

    // Streaming decoder of one connection: a lead byte 0x81..0xFE waits for its
    // second byte across calls.
    class Decoder
    {
    public:
        QString decode(QByteArrayView bytes);
        bool hasPending() const { return m_lead != 0; }
        void reset() { m_lead = 0; }

    private:
        quint8 m_lead = 0;
    };
};
