/*
 * Converts between Windows-1252 bytes and UTF-16 text, and changes the case of either by the code
 * page's own letter pairs. Unicode1252 takes a byte to its character and Octet1252 searches it the
 * other way. Both case tables come from one rule, EstMinusculeAppariee with MajusculeDe, so they
 * agree on which letters form pairs. Text changes case by going to a byte, through the table and
 * back. One byte stands for one UTF-16 unit throughout, so a completed conversion keeps the
 * length.
 */
#include "model/cp1252.h"

#include <array>

namespace tirlou {

// Eight code points a row, 0x00 to 0xFF.
// clang-format off
const char16_t Unicode1252[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};
// clang-format on

namespace {

// The case pairs of the code page: ASCII letters, the Latin-1 letters
// (but '×' and '÷', which sit among them), and the four pairs of 0x80..0x9F.
constexpr bool EstMinusculeAppariee(unsigned c)
{
    // Leaving out 0xF7 also protects '×', which is 0x20 below it and would otherwise count as its
    // capital. 0xFF stands apart from the range because its capital is not 0x20 below: that place,
    // 0xDF, is 'ß', which has no pair here.
    return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || c == 0x9A || c == 0x9C
           || c == 0x9E || c == 0xFF;
}

constexpr unsigned char MajusculeDe(unsigned c)
{
    if (!EstMinusculeAppariee(c))
        return static_cast<unsigned char>(c);
    // These four capitals do not lie 0x20 below: 0x9A less 0x20 would be 0x7A, the letter 'z'.
    switch (c) {
    case 0x9A: return 0x8A; // š Š
    case 0x9C: return 0x8C; // œ Œ
    case 0x9E: return 0x8E; // ž Ž
    case 0xFF: return 0x9F; // ÿ Ÿ
    // For example 'a' 0x61 gives 0x41, and 'é' 0xE9 gives 0xC9.
    default: return static_cast<unsigned char>(c - 0x20);
    }
}

constexpr std::array<unsigned char, 256> TableMajuscules()
{
    std::array<unsigned char, 256> t{};
    for (unsigned c = 0; c < 256; ++c)
        t[c] = MajusculeDe(c);
    return t;
}

constexpr std::array<unsigned char, 256> TableMinuscules()
{
    std::array<unsigned char, 256> t{};
    // Every byte first maps to itself, which is the final answer for small letters, digits, signs
    // and all else that is no paired capital.
    for (unsigned c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    // Reads the upper-case rule backwards: for 0xE9 it sets slot 0xC9 to 0xE9. No two small
    // letters share a capital, so no slot is set twice.
    for (unsigned c = 0; c < 256; ++c)
        if (EstMinusculeAppariee(c))
            t[MajusculeDe(c)] = static_cast<unsigned char>(c);
    return t;
}

using Table = std::array<unsigned char, 256>;

QByteArray Convertir(QByteArrayView octets, const Table &table)
{
    // The bytes start uninitialized; the loop sets each of them, zero bytes included, as the
    // length comes from the view and not from a terminator.
    QByteArray r(octets.size(), Qt::Uninitialized);
    auto *d = reinterpret_cast<unsigned char *>(r.data());
    // Read as unsigned: where char is signed, 0xE9 would be a negative index into the table.
    const auto *s = reinterpret_cast<const unsigned char *>(octets.data());
    for (qsizetype i = 0; i < octets.size(); ++i)
        d[i] = table[s[i]];
    return r;
}

// Unicode -> byte, or -1 for a character outside the code page.
int Octet1252(char16_t u)
{
    // In these two ranges the byte and the code point are the same number, so no search is needed.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // Only these 32 bytes have to be searched: '€', U+20AC, is found at 0x80. U+0081 is found at
    // its own number, but U+0080 is nowhere in the table and gives -1.
    for (int b = 0x80; b < 0xA0; ++b)
        if (Unicode1252[b] == u)
            return b;
    return -1;
}

QString ConvertirTexte(QStringView texte, const Table &table)
{
    QString r(texte.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char16_t u = texte[i].unicode();
        const int b = Octet1252(u);
        // 'é' goes to 0xE9, then 0xC9 in the upper-case table, then 'É'. A character outside the
        // page is kept as it is, and so is each half of a surrogate pair.
        r[i] = b < 0 ? QChar(u) : QChar(Unicode1252[table[b]]);
    }
    return r;
}

} // namespace

// Both tables are constant-initialized, so they are ready before any dynamic initializer in
// another source file could use them.
const std::array<unsigned char, 256> Majuscule1252 = TableMajuscules();
const std::array<unsigned char, 256> Minuscule1252 = TableMinuscules();

QString Decoder1252(QByteArrayView octets)
{
    QString r(octets.size(), Qt::Uninitialized);
    // QChar and char16_t are both 16 bits wide, so the loop can write the code units straight into
    // the string.
    auto *d = reinterpret_cast<char16_t *>(r.data());
    const auto *s = reinterpret_cast<const unsigned char *>(octets.data());
    for (qsizetype i = 0; i < octets.size(); ++i)
        d[i] = Unicode1252[s[i]];
    return r;
}

// On false the output already has the full length but is filled only up to the character that
// failed, so callers must use it only on true. An empty text succeeds with an empty output.
bool Encoder1252(QStringView texte, QByteArray &sortie)
{
    sortie.resize(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const int b = Octet1252(texte[i].unicode());
        if (b < 0)
            return false;
        sortie[i] = static_cast<char>(b);
    }
    return true;
}

QByteArray Majuscules1252(QByteArrayView octets) { return Convertir(octets, Majuscule1252); }
QByteArray Minuscules1252(QByteArrayView octets) { return Convertir(octets, Minuscule1252); }
// Unlike Unicode case mapping, this never changes the length: 'ß' stays 'ß' instead of becoming
// "SS", and letters outside the code page keep their case.
QString Majuscules(QStringView texte) { return ConvertirTexte(texte, Majuscule1252); }
QString Minuscules(QStringView texte) { return ConvertirTexte(texte, Minuscule1252); }

} // namespace tirlou
