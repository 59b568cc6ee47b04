// Windows-1252 text: the code page of every text in a collection file.
//
// Texts stay as their Windows-1252 bytes in memory and are decoded only when
// shown. Case conversion works on those bytes through our own pair of tables,
// because Qt's case mapping leaves the code page ('ß' becomes "SS", 'µ' a
// Greek capital) and changes lengths; ours keeps one byte for one byte.
#pragma once

#include <array>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tirlou {

// Byte -> Unicode. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the C1 control of the same value.
extern const char16_t Unicode1252[256];
// Upper- and lower-case of each byte; bytes without case map to themselves.
extern const std::array<unsigned char, 256> Majuscule1252;
extern const std::array<unsigned char, 256> Minuscule1252;

QString Decoder1252(QByteArrayView octets);

// Unicode -> Windows-1252. Returns false (and leaves `sortie` partial) when a
// character has no byte in the code page.
bool Encoder1252(QStringView texte, QByteArray &sortie);

QByteArray Majuscules1252(QByteArrayView octets);
QByteArray Minuscules1252(QByteArrayView octets);

// Case conversion of a Unicode string with the same tables: characters of the
// code page are converted as their byte would be, others are left as they are.
QString Majuscules(QStringView texte);
QString Minuscules(QStringView texte);

} // namespace tirlou
