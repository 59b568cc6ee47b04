/*
 * Turns stored numbers and variants into the values the exports show. Absence is a null pointer or
 * an empty optional, which the caller must test before use. ValeurDe sorts a variant into a kind
 * and asks DateIso first, so that a number is the last resort.
 */
#include "export/champs.h"

#include <array>
#include <cmath>

#include "model/etiquettes.h"

namespace tirlou {

const QString *NomEtat(int etat)
{
    static const QString kNouveau = QStringLiteral(u"Nouveauté");
    static const QString kCorrige = QStringLiteral("Correction");
    return etat == 1 ? &kNouveau : etat == 2 ? &kCorrige : nullptr;
}

const QString *NomLettre(int lettre)
{
    // The views' rule, each name made once.
    static const std::array<std::optional<QString>, 256> kLettres = [] {
        // One slot for each value of a byte; a rank without a letter stays empty and gives null.
        // Being static, the names outlive the pointers handed out.
        std::array<std::optional<QString>, 256> l;
        for (int i = 0; i < 256; ++i)
            l[i] = LettreDeRang(quint8(i));
        return l;
    }();
    return lettre >= 0 && lettre < 256 && kLettres[lettre] ? &*kLettres[lettre] : nullptr;
}

std::optional<int> IndexTitreExporte(const Generique &g)
{
    return g.IndexTitre >= 1 ? std::optional<int>(g.IndexTitre - 1) : std::nullopt;
}

std::optional<TexteEmprunte> TitreDe(const Collection &c, const Generique &g)
{
    const auto i = IndexTitreExporte(g);
    // The index can be valid in itself yet lie past the titles that were read.
    if (!i || *i >= c.Titres.Stockes())
        return std::nullopt;
    return c.Titres[*i].Nom;
}

std::optional<int> VolumeExporte(const Generique &g)
{
    return g.DansCollection != 0 ? std::optional<int>(g.Volume.Numero + 1) : std::nullopt;
}

std::optional<QByteArray> DateIso(const Variant &v)
{
    const auto jour = JourDe(v);
    if (!jour)
        return std::nullopt;
    char s[32];
    const auto chiffres = [](char *d, int v, int n) {
        for (int k = n - 1; k >= 0; --k, v /= 10)
            d[k] = char('0' + v % 10);
    };
    chiffres(s, jour->year(), 4);
    s[4] = '-';
    chiffres(s + 5, jour->month(), 2);
    s[7] = '-';
    chiffres(s + 8, jour->day(), 2);
    int n = 10;
    // The time is the size of the fraction whatever the sign: -1.25 gives 0.25, that is 06:00.
    const double fraction = std::fabs(v.Nombre - std::trunc(v.Nombre));
    // A fraction just under 1 could round to 86400000, an hour of 24 on a day already written, so
    // it stops at 23:59:59.999.
    const qint64 ms = std::min<qint64>(std::llround(fraction * 86400000.0), 86399999);
    if (ms != 0) {
        s[n++] = 'T';
        chiffres(s + n, int(ms / 3600000), 2);
        s[n + 2] = ':';
        chiffres(s + n + 3, int(ms / 60000 % 60), 2);
        s[n + 5] = ':';
        chiffres(s + n + 6, int(ms / 1000 % 60), 2);
        n += 8;
        if (ms % 1000 != 0) {
            s[n++] = '.';
            chiffres(s + n, int(ms % 1000), 3);
            n += 3;
        }
    }
    return QByteArray(s, n);
}

Valeur ValeurDe(const Variant &v)
{
    if (v.Type == VarVide || v.Type == VarNull)
        return {};
    if (v.Type == VarTexte)
        return {Valeur::Texte, {}};
    // A variant that gives no ISO date falls through and is exported as its number.
    if (auto iso = DateIso(v))
        return {Valeur::Date, std::move(*iso)};
    return {std::isfinite(v.Nombre) ? Valeur::Nombre : Valeur::Rien, {}};
}

} // namespace tirlou
