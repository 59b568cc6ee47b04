/*
 * Makes up a collection file from a seed and can write it to disk. One Hasard is passed by
 * reference through the helpers, so each draw moves the state on for all that follow: adding,
 * removing or reordering a draw changes the rest of the content. Titles are drawn before entries,
 * then both lists go to ecriture::Fichier for the bytes.
 */
#include "bench/synthese.h"

#include <QFile>
#include <QVector>

#include "model/collection.h"
#include "writer/ecriture.h"

namespace tirlou::banc {

namespace {

// Small linear congruential generator: the same sequence on every machine.
struct Hasard {
    quint32 etat;
    // The low bits of a generator modulo 2^32 repeat with short periods, so the lowest eight are
    // dropped; results stay below 2^24.
    quint32 Suivant()
    {
        etat = etat * 1664525u + 1013904223u;
        return etat >> 8;
    }
    // Both bounds are included and b must not be below a: Entre(3, 8) adds a remainder of 0 to 5
    // to 3.
    int Entre(int a, int b) { return a + int(Suivant() % quint32(b - a + 1)); }
};

const char16_t *const kMots[] = {
    u"soleil",   u"étoile",    u"rêve",    u"héros",  u"aventure", u"ciel",     u"mer",
    u"cœur",     u"voyage",    u"lumière", u"nuit",   u"jour",     u"ami",      u"force",
    u"espace",   u"planète",   u"galaxie", u"combat", u"liberté",  u"magie",    u"chanson",
    u"enfant",   u"monde",     u"vent",    u"océan",  u"forêt",    u"château",  u"dragon",
    u"robot",    u"capitaine", u"fusée",   u"trésor", u"île",      u"lune",     u"feu",
    u"glace",    u"courage",   u"espoir",  u"destin", u"mystère",  u"toujours", u"jamais",
    u"ensemble", u"loin",      u"vite",    u"haut",   u"fort",     u"doux",     u"et",
    u"le",       u"la",        u"les",     u"un",     u"une",      u"des",      u"pour",
    u"avec",     u"dans",      u"sur",
};
constexpr int kNbMots = int(sizeof(kMots) / sizeof(kMots[0]));

QString Mot(Hasard &h) { return QString::fromUtf16(kMots[h.Entre(0, kNbMots - 1)]); }

QString Phrase(Hasard &h, int mots)
{
    QString s = Mot(h);
    s[0] = s[0].toUpper();
    for (int i = 1; i < mots; ++i)
        s += u' ' + Mot(h);
    return s;
}

QByteArray Paroles(Hasard &h)
{
    const int taille = h.Entre(500, 3000);
    QString s;
    // The length is tested before each line, so the text ends with the line that reaches `taille`
    // and may run past it.
    while (s.size() < taille) {
        if (!s.isEmpty())
            s += QStringLiteral("\r\n");
        s += Phrase(h, h.Entre(3, 8));
    }
    return ecriture::Cp(s);
}

} // namespace

QByteArray CollectionSynthetique(int entrees, int titres, quint32 graine)
{
    Hasard h{graine};
    QVector<TitreLibre> t(titres);
    for (int i = 0; i < titres; ++i)
        t[i].Nom = ecriture::Cp(Phrase(h, h.Entre(1, 3)) + u' ' + QString::number(i));

    QVector<GeneriqueLibre> g(entrees);
    for (int i = 0; i < entrees; ++i) {
        GeneriqueLibre &e = g[i];
        e.NomFichier = ecriture::Cp(Mot(h) + QString::number(i));
        e.DateFiche = Variant::Date(36000 + h.Entre(0, 1500));
        e.Lettre = quint8(h.Entre(0, 25));
        e.Genre = quint8(i % 7);
        // Two draws in 21 give a state: 0 or 1 out of 0 to 20 leads to a second draw of 1 or 2;
        // the others take 0.
        e.Etat = quint8(h.Entre(0, 20) < 2 ? h.Entre(1, 2) : 0);
        e.Intitule = ecriture::Cp(Phrase(h, h.Entre(1, 4)));
        e.Paroles = Paroles(h);
        e.AvecCredits = quint8(h.Entre(0, 9) > 0);
        e.Credits.TypeEmission = quint8(h.Entre(0, 2));
        e.Credits.NomOriginal = ecriture::Cp(Phrase(h, 2));
        e.Credits.Jour = quint8(h.Entre(0, 28));
        e.Credits.Mois = quint8(h.Entre(0, 12));
        e.Credits.Annee = qint16(h.Entre(0, 45));
        e.Credits.NumChaine = quint8(i % 17);
        e.Credits.AutresChaines = QByteArray(1, char(255));
        e.Credits.NbEpisodes = qint16(h.Entre(0, 200));
        e.Credits.Duree = quint8(h.Entre(0, 30));
        e.AvecGenerique = 1;
        e.Auteurs.Interpretes = ecriture::Cp(Phrase(h, 2));
        e.Auteurs.Parolier = ecriture::Cp(Phrase(h, 2));
        e.Auteurs.Compositeur = ecriture::Cp(Phrase(h, 2));
        e.Auteurs.Editeur = ecriture::Cp(Phrase(h, 1));
        // One entry in four has no title (0). The others count from 1, capped at 255 because the
        // index is cast to one byte: with 3,000 titles, only the first 255 are ever referred to.
        e.IndexTitre = quint8(h.Entre(0, 3) == 0 ? 0 : h.Entre(1, std::min(titres, 255)));
    }
    return ecriture::Fichier(3, Variant::Date(37003), t, g);
}

bool EcrireCollectionSynthetique(const QString &chemin)
{
    const QByteArray fichier = CollectionSynthetique();
    QFile f(chemin);
    // A short write, or the -1 of an error, differs from the size and gives false.
    return f.open(QIODevice::WriteOnly) && f.write(fichier) == fichier.size();
}

} // namespace tirlou::banc
