// Damaged files, made by changing, cutting or growing a sound one at random
// (fixed seed): reading never fails, and everything the viewer does with what
// was read (views, news, sheets, searches) runs to its end on it.
#include <algorithm>

#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include "model/lecture.h"
#include "search/recherche.h"
#include "sheet/fiche.h"
#include "tree/arbre.h"
#include "tree/navigation.h"
#include "tree/vues.h"
#include "model/progression.h"
#include "writer/ecriture.h"

using namespace tirlou;
using ecriture::Cp;

namespace {

// Builds the sound file that every trial damages. It draws nothing at random, so its bytes are the
// same on each run. The six entries take different values from their index, so the views and
// searches have something to sort and tell apart.
QByteArray Saine()
{
    QVector<TitreLibre> titres(3);
    titres[0].Nom = Cp(u"Les Bidulons de la Lune");
    titres[1].Nom = Cp(u"écume tiède");
    titres[2].Nom = Cp(u"(sans nom)");
    QVector<GeneriqueLibre> g(6);
    for (int i = 0; i < g.size(); ++i) {
        GeneriqueLibre &e = g[i];
        e.NomFichier = Cp(u"entrée") + QByteArray::number(i);
        e.DateFiche = Variant::Date(37000 + i);
        e.Lettre = quint8(i * 5);
        e.Genre = quint8(i);
        e.Etat = quint8(i % 3);
        e.Intitule = Cp(u"Générique n°") + QByteArray::number(i);
        e.Paroles = Cp(u"Première ligne\r\nDeuxième ligne, œuvre à chanter");
        e.Complement = i % 2 ? Cp(u"Version longue") : QByteArray();
        e.AvecCredits = 1;
        e.Credits.TypeEmission = quint8(i % 4);
        e.Credits.NomOriginal = Cp(u"Original");
        e.Credits.Jour = quint8(i);
        e.Credits.Mois = quint8(i * 2);
        e.Credits.Annee = qint16(20 + i);
        e.Credits.NumChaine = quint8(i * 3);
        // Odd entries hold the lone byte 255, which the sheet takes as "no further channel"; even
        // ones hold two channel numbers.
        e.Credits.AutresChaines = i % 2 ? QByteArray(1, char(255)) : QByteArray("\x01\x04", 2);
        e.Credits.Origine = Cp(u"Japon");
        e.Credits.NbEpisodes = qint16(26 * i);
        e.Credits.Duree = quint8(i * 4);
        e.AvecGenerique = 1;
        e.Auteurs.Interpretes = Cp(u"Chœur des Enfants\r\net l'Orchestre");
        e.Auteurs.Parolier = Cp(u"Aimé Rimeur");
        e.Auteurs.Compositeur = Cp(u"Gaston Mélodie");
        e.Auteurs.Editeur = Cp(u"Disques Étoile");
        e.IndexTitre = quint8(i % 4);
        e.DansCollection = quint8(i % 2);
        e.Volume.Numero = quint8(i);
    }
    // The file's date falls among the entries' dates, 37000 to 37005: three entries are older, one
    // has the same day and two are newer.
    return ecriture::Fichier(3, Variant::Date(37003), titres, g);
}

// One random damage: bytes changed, the file cut short, or bytes inserted.
QByteArray Abimer(QByteArray o, QRandomGenerator &h)
{
    // The bytes come in by value, so the caller's sound copy stays whole. They must not be empty,
    // since each case draws a position below their size.
    switch (h.bounded(3)) {
    case 0:
        // Changes 1 to 8 bytes. A position may come up twice and a new byte may equal the old one,
        // so a trial can leave the file as it was.
        for (int k = 0, n = 1 + h.bounded(8); k < n; ++k)
            o[h.bounded(o.size())] = char(h.bounded(256));
        break;
    // The new length is below the old one, so at least one byte goes, and the file can end up
    // empty.
    case 1: o.truncate(h.bounded(o.size())); break;
    default: {
        QByteArray ajout(1 + h.bounded(6), Qt::Uninitialized);
        for (char &b : ajout)
            b = char(h.bounded(256));
        // The position is that of an existing byte, so the insertion shifts at least the last byte
        // and does not merely append.
        o.insert(h.bounded(o.size()), ajout);
        break;
    }
    }
    return o;
}

} // namespace

class TestCorruption : public QObject {
    Q_OBJECT

private slots:
    void toutFonctionneSurUnFichierAbime()
    {
        const QByteArray saine = Saine();
        // One generator serves all the trials, so adding, removing or reordering a draw changes
        // every later damaged file.
        QRandomGenerator h(20261222);
        // Counts the trials where the reader stopped early. The check after the loop wants more
        // than 1000 of the 3000, or the damage would prove too little.
        int arretes = 0;
        for (int essai = 0; essai < 3000; ++essai) {
            const QByteArray abime = Abimer(saine, h);
            Collection c;
            const RapportLecture r = LireCollection(c, abime, SansProgression());
            QVERIFY(r.Position >= 0 && r.Position <= abime.size());
            arretes += r.Cause != Arret::Aucun;
            // The tables have the sizes the header gave (below -1: empty).
            // Where the date's type came through, the header is 16 bytes and
            // its last indexes are its last 4.
            if (abime.size() >= 16 && abime.mid(2, 2) == saine.mid(2, 2)) {
                // Reads a signed 16-bit index at the given offset. Anything below -1 becomes -1,
                // the last index of an empty table: a stored -5 gives -1, so a size of 0.
                const auto dernier = [&](int ou) {
                    return std::max(-1, int(qFromLittleEndian<qint16>(abime.constData() + ou)));
                };
                QCOMPARE(c.DernierGenerique(), dernier(12));
                QCOMPARE(c.DernierTitre(), dernier(14));
            }
            QCOMPARE(c.Generiques.size(), c.DernierGenerique() + 1);
            QCOMPARE(c.Titres.size(), c.DernierTitre() + 1);

            Arbre arbre;
            BrancherTiroirs(arbre);
            // Counts through the enumerators, so the views must keep consecutive values. The same
            // tree is sorted again for each view and order, which also tries sorting over an
            // earlier result.
            for (int vue = VueAlphabetique; vue <= VueChaine; ++vue)
                for (bool second : {false, true}) {
                    TrierArbre(arbre, c, vue, second, SansProgression());
                    QVERIFY(arbre.Count() >= 1);
                    for (int n = 0; n < arbre.Count(); ++n)
                        arbre.Enfants(n);
                }
            // Works on the tree left by the last sort, VueChaine with second set to true.
            ToutDerouler(arbre, c, 0, SansProgression(), SansFenetre());
            AfficherInformations(arbre, c);
            QCOMPARE(arbre[arbre.Racines().first()].Key, QStringLiteral("Racine"));

            for (int i = 0; i <= c.DernierGenerique(); ++i)
                QVERIFY(FicheTexte(c, i).contains(QStringLiteral("Site web d'origine -> ")));
            // Each search mode may only return indexes of entries that were read; with an empty
            // table it must return none.
            for (int mode = ModeFichier; mode <= ModeEditeur; ++mode)
                for (int i : Touches(c, QByteArrayView("e"), mode, SansProgression()))
                    QVERIFY(i >= 0 && i <= c.DernierGenerique());
        }
        // The damage does reach the reader's stops, not only harmless bytes.
        QVERIFY(arretes > 1000);
    }
};

QTEST_APPLESS_MAIN(TestCorruption)
#include "tst_corruption.moc"
