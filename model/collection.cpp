#include "model/collection.h"

#include <cmath>

#include "model/cp1252.h"

namespace tirlou {

bool TypeVariantConnu(quint16 type)
{
    switch (type) {
    case VarVide:
    case VarNull:
    case VarEntier16:
    case VarEntier32:
    case VarReel32:
    case VarReel64:
    case VarMonnaie:
    case VarDate:
    case VarTexte:
    case VarBooleen:
    case VarOctet: return true;
    default: return false;
    }
}

std::optional<QDate> JourDe(const Variant &v)
{
    // Day 0 is 30 December 1899; the fraction is the time of day whatever the
    // sign, so -1.5 is noon on the 29th: the day is the part before the point.
    // The range is that of the dates such files can hold: years 100 to 9999.
    constexpr double kPremier = -657434; // 1 January 100
    constexpr double kDernier = 2958465; // 31 December 9999
    if (v.Type != VarDate || !std::isfinite(v.Nombre))
        return std::nullopt;
    const double jour = std::trunc(v.Nombre);
    if (jour < kPremier || jour > kDernier)
        return std::nullopt;
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(jour));
}

std::optional<QString> NomAffiche(QByteArrayView nomFichier)
{
    if (nomFichier.isEmpty())
        return std::nullopt;
    QString nom(nomFichier.size(), Qt::Uninitialized);
    auto *d = reinterpret_cast<char16_t *>(nom.data());
    const auto *s = reinterpret_cast<const unsigned char *>(nomFichier.data());
    d[0] = Unicode1252[Majuscule1252[s[0]]];
    for (qsizetype i = 1; i < nomFichier.size(); ++i)
        d[i] = Unicode1252[Minuscule1252[s[i]]];
    return nom;
}

int IndexDeNom(const Collection &c, QStringView nom)
{
    // Keys are Windows-1252 bytes: a name with a character outside the code
    // page cannot be any entry's.
    QByteArray cle;
    if (!Encoder1252(nom, cle))
        return -1;
    cle = Minuscules1252(cle);
    const int dernier = c.DernierGenerique();
    for (int i = 0; i <= dernier; ++i)
        if (Champ(c.Generiques.Enregistrement(i), ChampTexte::NomFichier) == cle)
            return i;
    return -1;
}

} // namespace tirlou
