/*
 * Turns the numbers stored in a collection's records into the names, letters, years and labels
 * shown for them. The name lookups share one bounds check that gives null for a number outside its
 * table, so a caller has to test the pointer before reading it. The further channels build on
 * this: their names are made from a list of indexes that has already dropped the values naming
 * nothing.
 */
#include "model/etiquettes.h"

#include "model/cp1252.h"

namespace tirlou {

namespace {

// The pointer leads into `noms` itself, so the array must outlive it; those passed here are global
// or static.
template <std::size_t N> const QString *Dans(const std::array<QString, N> &noms, int i)
{
    return i >= 0 && i < int(N) ? &noms[i] : nullptr;
}

} // namespace

const std::array<QString, 7> NomsGenres = {
    QStringLiteral("Japon"),  QStringLiteral("USA"),  QStringLiteral("France"),
    QStringLiteral("Autres"), QStringLiteral("Live"), QStringLiteral("TV"),
    QStringLiteral("Bonus"),
};

const std::array<QString, 17> NomsChaines = {
    QStringLiteral("???"),         QStringLiteral("TF1"),        QStringLiteral("Antenne 2"),
    QStringLiteral("FR3"),         QStringLiteral("Canal +"),    QStringLiteral("La 5"),
    QStringLiteral("M6"),          QStringLiteral("ORTF"),       QStringLiteral("Canal J"),
    QStringLiteral("Canal Jimmy"), QStringLiteral("RTLTV"),      QStringLiteral("La Cinquieme"),
    QStringLiteral("RTBF"),        QStringLiteral("TMC"),        QStringLiteral("TSR"),
    QStringLiteral(u"Série Club"), QStringLiteral("Cartoon N."),
};

const QString *NomGenre(int genre) { return Dans(NomsGenres, genre); }

const QString *NomChaine(int numChaine) { return Dans(NomsChaines, numChaine); }

const QString *NomTypeEmission(int typeEmission)
{
    static const std::array<QString, 3> kTypes = {
        QStringLiteral(u"Dessin Animé"), QStringLiteral(u"Émission"), QStringLiteral(u"Série")};
    return Dans(kTypes, typeEmission);
}

std::optional<QString> LettreDeRang(quint8 lettre)
{
    // 'A' is 65, so 190 gives 255, the last byte; 191 would wrap to 0 in the cast below.
    if (lettre > 190)
        return std::nullopt;
    const char octet = char(quint8('A' + lettre));
    return Decoder1252(QByteArrayView(&octet, 1));
}

std::optional<int> AnneeDiffusion(qint16 annee)
{
    // Added as int, so the sum cannot overflow before the test: 42 gives 2001, while 30809 gives
    // 32768 and is refused.
    const int diffusion = annee + 1959;
    if (annee == 0 || diffusion > 32767)
        return std::nullopt;
    return diffusion;
}

QList<int> IndexAutresChaines(const CreditsEmission &c)
{
    // 255 + 1 is past the table: the "none" list needs no case of its own.
    QList<int> index;
    for (const char v : c.AutresChaines)
        if (NomChaine(quint8(v) + 1))
            index.append(quint8(v) + 1);
    return index;
}

QStringList NomsAutresChaines(const CreditsEmission &c)
{
    QStringList noms;
    for (int i : IndexAutresChaines(c))
        noms.append(NomsChaines[i]);
    return noms;
}

QString TexteVersion(qint16 versionBase, const Variant &laDate)
{
    QString s = QStringLiteral("Version : ") + QString::number(versionBase);
    if (const auto jour = JourDe(laDate))
        s += QStringLiteral(" (%1/%2/%3)")
                 .arg(jour->day(), 2, 10, QLatin1Char('0'))
                 .arg(jour->month(), 2, 10, QLatin1Char('0'))
                 .arg(jour->year(), 4, 10, QLatin1Char('0'));
    return s;
}

QString TexteTotal(int dernierGenerique)
{
    return QStringLiteral("Total : ") + QString::number(dernierGenerique + 1);
}

} // namespace tirlou
