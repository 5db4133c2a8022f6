#include "GbkCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <memory>

namespace {

struct Tables
{
    // GBK code (lead * 256 + trail) -> UTF-16 unit; 0 = not a character.
    std::array<char16_t, 65536> toUnicode{};
    // UTF-16 unit -> GBK code; 0 = unmappable.
    std::array<quint16, 65536> toGbk{};
    // Single bytes 0x80..0xFF decoded alone (0x80 is the euro sign).
    std::array<char16_t, 128> high{};
};

std::unique_ptr<Tables> buildTables()
{
    auto t = std::make_unique<Tables>();
    QStringDecoder dec("GBK", QStringDecoder::Flag::Stateless);
    QStringEncoder enc("GBK", QStringEncoder::Flag::Stateless);
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x00; trail <= 0xFF; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            const QString s = dec.decode(QByteArrayView(pair, 2));
            if (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter)
                t->toUnicode[lead * 256 + trail] = s.at(0).unicode();
        }
    }
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char one = char(b);
        const QString s = dec.decode(QByteArrayView(&one, 1));
        if (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter)
            t->high[b - 0x80] = s.at(0).unicode();
    }
    for (int u = 0; u < 0x10000; ++u) {
        if (u < 0x80) {
            t->toGbk[u] = quint16(u);
            continue;
        }
        if (u >= 0xD800 && u < 0xE000)
            continue;
        const QChar ch(u);
        const QByteArray b = enc.encode(QStringView(&ch, 1));
        if (b.size() == 2)
            t->toGbk[u] = quint16(quint8(b[0]) * 256 + quint8(b[1]));
        else if (b.size() == 1 && quint8(b[0]) >= 0x80)
            t->toGbk[u] = quint8(b[0]);
    }
    return t;
}

const Tables &tables()
{
    static const std::unique_ptr<Tables> t = buildTables();
    return *t;
}

QByteArray encodeImpl(QStringView text, bool wire)
{
    const Tables &t = tables();
    // Written through a pointer into a buffer of the largest size: appending
    // byte by byte costs several times the table lookups on large files.
    QByteArray out(text.size() * 2 + 1, Qt::Uninitialized);
    char *o = out.data();
    for (QChar c : text) {
        const quint16 u = c.unicode();
        if (u < 0x80) {
            *o++ = char(u);
            continue;
        }
        quint16 code = t.toGbk[u];
        if (code == 0)
            code = '?';
        if (code < 0x100) {
            if (wire && code >= 0x80)
                *o++ = '\0';
            *o++ = char(code);
        } else {
            *o++ = char(code >> 8);
            *o++ = char(code & 0xFF);
        }
    }
    if (wire)
        *o++ = '\0';
    out.truncate(o - out.constData());
    return out;
}

} // namespace

QByteArray GbkCodec::encode(QStringView text)
{
    return encodeImpl(text, false);
}

QByteArray GbkCodec::encodeWire(QStringView text)
{
    return encodeImpl(text, true);
}

QString GbkCodec::decode(QByteArrayView bytes)
{
    Decoder d;
    QString text = d.decode(bytes);
    if (d.hasPending())
        text += kBadPair;
    return text;
}

quint16 GbkCodec::codeOf(QChar c)
{
    const quint16 u = c.unicode();
    if (u < 0x80)
        return u;
    const quint16 code = tables().toGbk[u];
    return code ? code : quint16('?');
}

QChar GbkCodec::charOfPair(quint8 lead, quint8 trail)
{
    const char16_t u = tables().toUnicode[lead * 256 + trail];
    return u ? QChar(u) : QChar();
}

QString GbkCodec::Decoder::decode(QByteArrayView bytes)
{
    return run(bytes, false);
}

QString GbkCodec::Decoder::decodeSends(QByteArrayView bytes)
{
    return run(bytes, true);
}

QString GbkCodec::Decoder::run(QByteArrayView bytes, bool sends)
{
    if (bytes.isEmpty()) {
        QString none;
        none.reserve(0);
        return none;
    }
    const Tables &t = tables();
    // Never more characters than bytes, plus one for a waiting 0x00 and one
    // for a bad pair before a byte read again: written straight into the
    // buffer, which is cut to length at the end (replies run to megabytes).
    QString out(bytes.size() + 2, Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *p = begin;
    for (char ch : bytes) {
        const quint8 b = quint8(ch);
        if (m_zero) {
            m_zero = false;
            // Only the single-byte codes 0x80 and 0xFF go out behind a 0x00;
            // one before a lead byte is a NUL inside the text.
            if (b < 0x80)
                *p++ = kSendEnd;
            else if (b != 0x80 && b != 0xFF)
                *p++ = kBadPair;
        }
        if (m_lead) {
            const char16_t u = t.toUnicode[m_lead * 256 + b];
            m_lead = 0;
            if (u) {
                *p++ = u;
                continue;
            }
            *p++ = kBadPair;
            // A second byte of the upper half belongs to the bad pair; a byte
            // below 0x80 (or 0xFF) is read again as a byte of its own.
            if (b >= 0x80 && b <= 0xFE)
                continue;
        }
        if (b >= 0x81 && b <= 0xFE) {
            m_lead = b;
        } else if (b == 0x00) {
            // the byte that closes every send, or announces a single-byte code
            m_zero = sends;
        } else if (b < 0x80) {
            *p++ = char16_t(b);
        } else {
            const char16_t u = t.high[b - 0x80];
            if (u)
                *p++ = u;
        }
    }
    out.truncate(p - begin);
    return out;
}
