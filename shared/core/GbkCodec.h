#pragma once

#include <QByteArray>
#include <QString>

// Code page 936 (GBK), the byte form of every text on disk and on the wire.
//
// The tables are built once from the platform converter; the wire rules (a
// pending lead byte per connection, a lone 0x00 dropped, an unmappable
// character sent as "?") are ours.
//
// A lead byte that forms no character with the byte after it gives
// kBadPair, and a byte below 0x80 after it (or 0xFF) is read again as a byte
// of its own: a stray lead byte must not swallow the CR, "<" or closing 0x00
// behind it, or the text around it would read as something else.
class GbkCodec
{
public:
    // Stands where a lead byte formed no character.
    static constexpr char16_t kBadPair = u'\uFFFD';
    // What Decoder::decodeSends gives for the 0x00 that closes a send.
    static constexpr char16_t kSendEnd = u'\0';

    // File form: one byte below 0x80 (and the single-byte codes 0x80, the
    // euro sign, and 0xFF), two bytes for every other mapped character, "?"
    // for a character GBK lacks. Unlike the platform converter, which drops
    // invisible characters such as U+00AD, those go out as "?" as well.
    static QByteArray encode(QStringView text);
    // Wire form: like the file form, but a single-byte code 0x80..0xFF goes out
    // as 0x00 followed by the code, and one 0x00 closes the send.
    static QByteArray encodeWire(QStringView text);
    // Decodes a whole byte string with the wire rules (see Decoder); a lead
    // byte at the very end gives kBadPair.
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
        // Like decode, but the 0x00 that closes a send (one not followed by a
        // byte 0x80..0xFF, whose single-byte code it announces) gives
        // kSendEnd, and one before a lead byte kBadPair. A 0x00 that ends the
        // bytes so far waits for the next byte to tell which it is
        // (endsOnZero).
        QString decodeSends(QByteArrayView bytes);
        bool hasPending() const { return m_lead != 0; }
        // The bytes so far end in a 0x00 that closes a send unless a byte
        // 0x80..0xFF follows.
        bool endsOnZero() const { return m_zero; }
        // Counts that 0x00 as the close of its send.
        void takeEndingZero() { m_zero = false; }
        void reset()
        {
            m_lead = 0;
            m_zero = false;
        }

    private:
        QString run(QByteArrayView bytes, bool sends);

        quint8 m_lead = 0;
        bool m_zero = false;
    };
};
