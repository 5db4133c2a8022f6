#include "Md5.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<quint32, 64> kSine = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr std::array<int, 64> kShift = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

inline quint32 rotl(quint32 x, int c)
{
    return (x << c) | (x >> (32 - c));
}

struct Md5State
{
    quint32 a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;

    void block(const quint8 *p)
    {
        quint32 m[16];
        for (int i = 0; i < 16; ++i)
            m[i] = quint32(p[i * 4]) | quint32(p[i * 4 + 1]) << 8 | quint32(p[i * 4 + 2]) << 16
                | quint32(p[i * 4 + 3]) << 24;
        quint32 A = a, B = b, C = c, D = d;
        for (int i = 0; i < 64; ++i) {
            quint32 f;
            int g;
            if (i < 16) {
                f = (B & C) | (~B & D);
                g = i;
            } else if (i < 32) {
                f = (D & B) | (~D & C);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = B ^ C ^ D;
                g = (3 * i + 5) % 16;
            } else {
                f = C ^ (B | ~D);
                g = (7 * i) % 16;
            }
            const quint32 next = B + rotl(A + f + kSine[i] + m[g], kShift[i]);
            A = D;
            D = C;
            C = B;
            B = next;
        }
        a += A;
        b += B;
        c += C;
        d += D;
    }
};

} // namespace

QString Md5HexOfBytes(QByteArrayView bytes)
{
    Md5State st;
    const auto *data = reinterpret_cast<const quint8 *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype off = 0;
    for (; off + 64 <= n; off += 64)
        st.block(data + off);

    // Padding: 0x80, zeros up to 56 mod 64, then the bit length (little-endian).
    quint8 tail[128] = {};
    const qsizetype rest = n - off;
    if (rest > 0)
        std::memcpy(tail, data + off, size_t(rest));
    tail[rest] = 0x80;
    const qsizetype tailLen = rest < 56 ? 64 : 128;
    const quint64 bits = quint64(n) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailLen - 8 + i] = quint8(bits >> (8 * i));
    for (qsizetype t = 0; t < tailLen; t += 64)
        st.block(tail + t);

    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(32);
    for (quint32 w : {st.a, st.b, st.c, st.d}) {
        for (int i = 0; i < 4; ++i) {
            const quint8 byte = quint8(w >> (8 * i));
            out.append(QLatin1Char(hex[byte >> 4]));
            out.append(QLatin1Char(hex[byte & 0xF]));
        }
    }
    return out;
}

QString MD5Hex(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return Md5HexOfBytes(bytes);
}
