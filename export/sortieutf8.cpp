#include "export/sortieutf8.h"

#include <QtEndian>

#include "model/cp1252.h"

namespace tirlou {

namespace {

Traduction Litteral(const char *s)
{
    Traduction t{};
    t.n = quint8(std::strlen(s));
    std::memcpy(t.octets, s, t.n);
    return t;
}

// The high bit of each byte of `x` that equals `c`, and no other bit.
quint64 Egaux(quint64 x, unsigned char c)
{
    constexpr quint64 k7F = 0x7F7F7F7F7F7F7F7FULL;
    const quint64 t = x ^ (0x0101010101010101ULL * c);
    return ~(((t & k7F) + k7F) | t | k7F);
}

// The number of high bits set in a mask of Egaux: one multiplication sums
// the bytes (no processor instruction assumed).
int Compte(quint64 masque) { return int(((masque >> 7) * 0x0101010101010101ULL) >> 56); }

} // namespace

Traduction Utf8(char16_t u)
{
    Traduction t{};
    if (u < 0x80) {
        t.octets[0] = char(u);
        t.n = 1;
    } else if (u < 0x800) {
        t.octets[0] = char(0xC0 | (u >> 6));
        t.octets[1] = char(0x80 | (u & 0x3F));
        t.n = 2;
    } else {
        t.octets[0] = char(0xE0 | (u >> 12));
        t.octets[1] = char(0x80 | ((u >> 6) & 0x3F));
        t.octets[2] = char(0x80 | (u & 0x3F));
        t.n = 3;
    }
    return t;
}

const Tables &LesTables()
{
    static const Tables tables = [] {
        Tables t{};
        static const char kHex[] = "0123456789abcdef";
        for (int b = 0; b < 256; ++b) {
            const char16_t u = Unicode1252[b];
            t.utf8[b] = Utf8(u);
            t.csv[b] = u == u'"' ? Litteral("\"\"") : Utf8(u);
            switch (u) {
            case u'"': t.json[b] = Litteral("\\\""); break;
            case u'\\': t.json[b] = Litteral("\\\\"); break;
            case u'\n': t.json[b] = Litteral("\\n"); break;
            case u'\r': t.json[b] = Litteral("\\r"); break;
            case u'\t': t.json[b] = Litteral("\\t"); break;
            case u'\b': t.json[b] = Litteral("\\b"); break;
            case u'\f': t.json[b] = Litteral("\\f"); break;
            default:
                if (u < 0x20) {
                    const char e[] = {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 15], 0};
                    t.json[b] = Litteral(e);
                } else {
                    t.json[b] = Utf8(u);
                }
            }
        }
        std::memcpy(t.jsonSansCr, t.json, sizeof t.json);
        std::memcpy(t.csvSansCr, t.csv, sizeof t.csv);
        std::memcpy(t.utf8SansCr, t.utf8, sizeof t.utf8);
        t.jsonSansCr[u'\r'].n = 0;
        t.csvSansCr[u'\r'].n = 0;
        t.utf8SansCr[u'\r'].n = 0;
        return t;
    }();
    return tables;
}

// Counted eight bytes at a time.
bool FinsCrlf(QByteArrayView s)
{
    const auto *d = reinterpret_cast<const unsigned char *>(s.data());
    const qsizetype n = s.size();
    qsizetype cr = 0, lf = 0, paires = 0;
    quint64 retenue = 0; // a CR ending the previous word, as the high bit of byte 0
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        // Byte 0 of the text is the word's low byte, whatever the machine.
        const quint64 x = qFromLittleEndian<quint64>(d + i);
        const quint64 r = Egaux(x, '\r');
        const quint64 l = Egaux(x, '\n');
        cr += Compte(r);
        lf += Compte(l);
        paires += Compte((r << 8) & l) + Compte(retenue & l);
        retenue = r >> 56;
    }
    bool precedentCr = retenue != 0;
    for (; i < n; ++i) {
        cr += d[i] == '\r';
        lf += d[i] == '\n';
        paires += precedentCr && d[i] == '\n';
        precedentCr = d[i] == '\r';
    }
    return cr == paires && lf == paires;
}

} // namespace tirlou
