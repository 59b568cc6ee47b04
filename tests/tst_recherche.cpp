// The search engine: its edge cases on small collections, the progress it
// reports, and a comparison of the fast scan with a plain one written here.
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <memory>

#include "model/collection.h"
#include "model/cp1252.h"
#include "search/recherche.h"
#include "model/progression.h"
#include "writer/ecriture.h"

using namespace tirlou;
using tirlou::ecriture::Cp;

namespace tirlou {
// Shown when a comparison fails.
char *toString(const Occurrence &o)
{
    // Test failures print a match as start+length, so {3, 2} reads as 3+2. The function stands in
    // the namespace of the type so that QCOMPARE finds it by argument-dependent lookup, and the
    // array it returns is freed by the test framework.
    return QTest::toString(QStringLiteral("%1+%2").arg(o.Debut).arg(o.Longueur));
}
} // namespace tirlou

namespace {

// Records what the search does with the progress indicator.
class Enregistreur : public Progression {
public:
    void Maximum(int m) override
    {
        maximum = m;
        evenements << QStringLiteral("max %1").arg(m);
    }
    // Values go to a list of their own, apart from the max, show and hide events, so a test can
    // compare each sequence whole. The order between a value and an event is not recorded.
    void Valeur(int v) override
    {
        valeur = v;
        valeurs << v;
    }
    void Visible(bool v) override
    {
        visible = v;
        evenements << (v ? QStringLiteral("show") : QStringLiteral("hide"));
    }

    // Both numbers start at a value that no test expects, so a search that never reports its
    // maximum or its value cannot pass by chance.
    int maximum = -100;
    int valeur = -100;
    bool visible = false;
    QList<int> valeurs;
    QStringList evenements;
};

GeneriqueLibre Entree(const QByteArray &intitule, const QByteArray &interpretes = {})
{
    GeneriqueLibre g;
    // The key is the lower-cased title, which lets a mode 0 search be tested on the same entries
    // as a mode 1 search.
    g.NomFichier = Minuscules1252(intitule);
    g.Intitule = intitule;
    g.Auteurs.Interpretes = interpretes;
    return g;
}

Collection Faire(const QVector<GeneriqueLibre> &generiques)
{
    Collection c;
    c.Generiques = generiques;
    return c;
}

int Chercher(const Collection &c, const QByteArray &chaine, int position, int mode)
{
    // The explicit view selects the byte overload: the needle goes in as code page bytes, without
    // the conversion from Unicode that the QStringView overload needs. Progress is discarded.
    return Rechercher(c, QByteArrayView(chaine), position, mode, SansProgression());
}

// Every hit of chained calls from -1, as the result list collects them.
QList<int> Toutes(const Collection &c, const QByteArray &chaine, int mode)
{
    QList<int> r;
    // Each hit becomes the next starting position, and since the entry at the starting position is
    // not tested, the search moves on by itself. The upper bound is needed because a position past
    // the last entry comes back unchanged instead of as -1.
    for (int i = Chercher(c, chaine, -1, mode); i >= 0 && i <= c.DernierGenerique();
         i = Chercher(c, chaine, i, mode)) {
        if (!r.isEmpty() && i <= r.last()) {
            // The marker is no valid index, so the comparison in the calling test fails and shows
            // it, where an endless loop would only hang the run.
            r << -999; // not increasing: would loop
            break;
        }
        r << i;
    }
    return r;
}

// The scan step by step in its plainest form: the prepared text of each entry
// is built in full and searched with QByteArray::contains.
QByteArray Champ(const Generique &g, int mode)
{
    // The field comes back with its own case; the callers lower it. Outside 0 to 6 the result is
    // empty, so callers that want real bytes for mode 7 clamp the mode to 6 first.
    switch (mode) {
    case 0: return g.NomFichier.toByteArray();
    case 1: return g.Intitule.toByteArray();
    case 2: return g.Paroles.toByteArray();
    case 3: return g.Auteurs.Interpretes.toByteArray();
    case 4: return g.Auteurs.Parolier.toByteArray();
    case 5: return g.Auteurs.Compositeur.toByteArray();
    case 6: return g.Auteurs.Editeur.toByteArray();
    default: return {};
    }
}

// Returns the index of the first entry after the starting position whose prepared text holds the
// needle, -1 when the end is reached, or the starting position itself when that already lies past
// the last entry. This is the contract the fast search is held to.
int Reference(const Collection &c, const QByteArray &chaine, int position, int mode)
{
    const int dernier = c.DernierGenerique();
    QByteArray prepare;
    int i = position;
    for (;;) {
        // On the first turn no entry has been prepared yet, so a non-empty needle cannot match
        // here and the entry at the starting position goes untested. An empty needle matches at
        // once and gives the starting position back.
        if (prepare.contains(chaine))
            return i;
        // Only the first turn can get here with such an index, because the test after the
        // increment catches the later ones. With 8 entries, position 9 returns 9, not -1.
        if (i > dernier)
            return i;
        ++i;
        if (i > dernier)
            return -1;
        // With a mode outside the fields the prepared text stays empty, so a non-empty needle
        // walks through every remaining entry and ends at -1.
        if (mode >= 0 && mode <= 6) {
            const QByteArray champ = Champ(c.Generiques[i], mode);
            // The leading "_" lets a needle such as "_la" anchor at the start of a field. An empty
            // field still yields "_" in modes 0 to 2 but nothing at all from mode 3 on, so
            // searching "_" in mode 3 lists just the entries that have a performer.
            prepare = champ.isEmpty() && mode >= 3 ? QByteArray()
                                                   : QByteArray("_") + Minuscules1252(champ);
        }
    }
}

// The stretches of the prepared text that hold `chaine`, found one after
// another with QByteArray::indexOf and given back in the field's bytes.
QVector<Occurrence> OccurrencesReference(const QByteArray &champ, const QByteArray &chaine,
                                         int mode)
{
    // These cases have no prepared text at all, so even the needles "_" and "" find no place in
    // them.
    if (mode < 0 || mode > 6 || (champ.isEmpty() && mode >= 3))
        return {};
    const QByteArray prepare = QByteArray("_") + Minuscules1252(champ);
    // An empty needle is answered apart, as one empty match at the start: in the loop below it
    // would advance by zero bytes and never finish.
    if (chaine.isEmpty())
        return prepare.contains(chaine) ? QVector<Occurrence>{{0, 0}} : QVector<Occurrence>{};
    QVector<Occurrence> r;
    // Resuming after the whole match keeps matches from overlapping: "aa" in "aaaa" gives {0, 2}
    // and {2, 2}, without the one at 1. Prepared offsets are one ahead of the field because of the
    // added "_". A match at 0 includes that "_", which the field does not hold, so it loses one
    // byte: "_ab" in "ab_ab" gives {0, 2}, then {2, 3} for the literal underscore.
    for (qsizetype p = prepare.indexOf(chaine); p >= 0;
         p = prepare.indexOf(chaine, p + chaine.size()))
        r.append(p == 0 ? Occurrence{0, chaine.size() - 1} : Occurrence{p - 1, chaine.size()});
    return r;
}

// The list is of unsigned char because a value such as 0xC9 in braces would be a narrowing error
// where char is signed; the cast to char keeps the same byte.
QByteArray Octets(std::initializer_list<unsigned char> l)
{
    QByteArray r;
    for (unsigned char c : l)
        r += char(c);
    return r;
}

} // namespace

// The slots share no state: each test builds its own collection, so they can run alone or in any
// order. A slot whose name ends in _data fills the table for the slot named before that suffix, so
// the two must be renamed together.
class TestRecherche : public QObject {
    Q_OBJECT

private slots:
    void cas_data();
    void cas();
    void champParMode_data();
    void champParMode();
    void enchainement();
    void positionAuDela();
    void collectionVide();
    void progression_data();
    void progression();
    void texteUnicode();
    void majusculesDansChaine_data();
    void majusculesDansChaine();
    void occurrences_data();
    void occurrences();
    void touchesEnUnePasse();
    void commeLaReference_data();
    void commeLaReference();
    void bornesDuChamp();
};

// One collection for the table below:
//   0 "La Bataille" (performer "Odeline")   1 "" (no performer)
//   2 "Samovar"                             3 "ÉTÉ" (performer "Clarimée")
//   4 "Œuvre ÿ"                             5 "été" (performer "Bertolin")
//   6 "ete"                                 7 "Balade" (no performer)
static Collection Petite()
{
    // The expected results below are positions in this list, and its length of 8 appears in the
    // expected progress. Inserting, removing or moving an entry means going through those tables
    // again.
    return Faire({
        Entree("La Bataille", "Odeline"),
        Entree(""),
        Entree("Samovar"),
        Entree(Cp(u"ÉTÉ"), Cp(u"Clarimée")),
        Entree(Cp(u"Œuvre ÿ")),
        Entree(Cp(u"été"), "Bertolin"),
        Entree("ete"),
        Entree("Balade"),
    });
}

void TestRecherche::cas_data()
{
    // The needle is in code page bytes and is passed on as it stands. The expected value is an
    // entry index, or -1 when nothing is found.
    QTest::addColumn<QByteArray>("chaine");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("attendu");

    QTest::newRow("from -1 examines entry 0") << QByteArray("la b") << -1 << 1 << 0;
    QTest::newRow("entry at Position is not tested") << QByteArray("la b") << 0 << 1 << -1;
    // The search steps from 7 to 8, past the end, before it looks at any entry; although "_" would
    // match each title, the answer is -1.
    QTest::newRow("Position = last index") << QByteArray("_") << 7 << 1 << -1;
    QTest::newRow("hit on the last entry") << QByteArray("balade") << -1 << 1 << 7;
    QTest::newRow("hit on the last entry from just before") << QByteArray("balade") << 6 << 1 << 7;
    QTest::newRow("no hit") << QByteArray("zigomuche") << -1 << 1 << -1;
    QTest::newRow("'_' mode 1 from -1") << QByteArray("_") << -1 << 1 << 0;
    QTest::newRow("'_' mode 1 takes the empty title") << QByteArray("_") << 0 << 1 << 1;
    QTest::newRow("'_' mode 1 whatever the title") << QByteArray("_") << 4 << 1 << 5;
    // Entries 1 and 2 have no performer and therefore no prepared "_", so the first match after 0
    // is 3.
    QTest::newRow("'_' mode 3 skips no performer") << QByteArray("_") << 0 << 3 << 3;
    QTest::newRow("'_' mode 3 after the last performer") << QByteArray("_") << 5 << 3 << -1;
    QTest::newRow("mode 3 skips empty fields") << QByteArray("e") << 0 << 3 << 3;
    QTest::newRow("empty title skipped for other texts") << QByteArray(" ") << 0 << 1 << 4;
    QTest::newRow("'_la' at the start") << QByteArray("_la") << -1 << 1 << 0;
    QTest::newRow("'_la' not inside") << QByteArray("_la") << 0 << 1 << -1;
    QTest::newRow("'la' anywhere") << QByteArray("la") << 0 << 1 << 7;
    // The "b" in "_la bataille" does not follow the added "_", so entry 0 is passed over and
    // "_balade" at 7 is the first match.
    QTest::newRow("'_b' anchors") << QByteArray("_b") << -1 << 1 << 7;
    QTest::newRow("'_' inside the needle never straddles") << QByteArray("a_") << -1 << 1 << -1;
    QTest::newRow("capital in Chaine") << QByteArray("La") << -1 << 1 << -1;
    QTest::newRow("capital E in Chaine") << Cp(u"ÉTÉ") << -1 << 1 << -1;
    // Case is folded but accents are not: the bytes of "été" at 3 and 5 differ from "et", which
    // leaves the plain "ete" at 6.
    QTest::newRow("e does not match é or É") << QByteArray("et") << -1 << 1 << 6;
    QTest::newRow("é does not match e") << Cp(u"été") << 5 << 1 << -1;
    QTest::newRow("field ÉTÉ found by été") << Cp(u"été") << -1 << 1 << 3;
    QTest::newRow("field été found by été") << Cp(u"été") << 3 << 1 << 5;
    QTest::newRow("field Œ found by œ") << Cp(u"œuvre") << -1 << 1 << 4;
    QTest::newRow("field ÿ found by ÿ") << Cp(u"e ÿ") << -1 << 1 << 4;
    QTest::newRow("accented performer") << Cp(u"clarimée") << -1 << 3 << 3;
    QTest::newRow("whole prepared text") << Cp(u"_été") << -1 << 1 << 3;
    // The needle has 12 bytes, one more than the longest title but exactly as many as its prepared
    // text "_la bataille". Length alone does not rule it out there; the bytes have to be compared.
    QTest::newRow("longer than every field") << QByteArray("la bataille!") << -1 << 1 << -1;
    QTest::newRow("mode 7: full scan, no hit") << QByteArray("_") << -1 << 7 << -1;
    QTest::newRow("mode 255") << QByteArray("a") << -1 << 255 << -1;
    QTest::newRow("mode -1") << QByteArray("_") << -1 << -1 << -1;
}

void TestRecherche::cas()
{
    QFETCH(QByteArray, chaine);
    QFETCH(int, position);
    QFETCH(int, mode);
    QFETCH(int, attendu);
    const Collection c = Petite();
    QCOMPARE(Chercher(c, chaine, position, mode), attendu);
    // The plain scan agrees, so the table itself reads as intended.
    QCOMPARE(Reference(c, chaine, position, mode), attendu);
}

// Each mode looks at its own field only.
void TestRecherche::champParMode_data()
{
    QTest::addColumn<int>("mode");
    for (int m = 0; m <= 6; ++m)
        QTest::addRow("mode %d", m) << m;
}

void TestRecherche::champParMode()
{
    QFETCH(int, mode);
    QVector<GeneriqueLibre> g(7);
    for (int e = 0; e < 7; ++e) {
        // Field N of entry e holds "motN" exactly when e == N.
        const auto mot = [&](int n) {
            return e == n ? QByteArray("mot") + QByteArray::number(n) : QByteArray("x");
        };
        g[e].NomFichier = mot(0);
        g[e].Intitule = mot(1);
        g[e].Paroles = mot(2);
        g[e].Auteurs.Interpretes = mot(3);
        g[e].Auteurs.Parolier = mot(4);
        g[e].Auteurs.Compositeur = mot(5);
        g[e].Auteurs.Editeur = mot(6);
    }
    const Collection c = Faire(g);
    for (int n = 0; n <= 6; ++n) {
        const QByteArray chaine = QByteArray("mot") + QByteArray::number(n);
        // In mode 2, "mot2" is found in entry 2 alone, while "mot3" is found nowhere, since entry
        // 3 holds it in another field and has "x" in this one. A mode that read a neighbouring
        // field would fail on both counts.
        QCOMPARE(Toutes(c, chaine, mode), n == mode ? QList<int>{mode} : QList<int>{});
    }
}

void TestRecherche::enchainement()
{
    const Collection c = Petite();
    const int premier = Chercher(c, "a", -1, 1);
    // Passing the previous hit as the position resumes just after it: from 0, entry 1 is empty and
    // "samovar" at 2 is next.
    const int second = Chercher(c, "a", premier, 1);
    QCOMPARE(premier, 0);
    QCOMPARE(second, 2);
    QCOMPARE(Toutes(c, "a", 1), (QList<int>{0, 2, 7}));
    QCOMPARE(Toutes(c, Cp(u"é"), 1), (QList<int>{3, 5}));
    QCOMPARE(Toutes(c, "_", 1), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(Toutes(c, "_", 3), (QList<int>{0, 3, 5}));
    QCOMPARE(Toutes(c, "_", 4), QList<int>{});
    // Key field: every key is non-empty here.
    QCOMPARE(Toutes(c, "_e", 0), (QList<int>{6}));
}

void TestRecherche::positionAuDela()
{
    const Collection c = Petite();
    for (int p : {8, 9, 100, 32767}) {
        Enregistreur e;
        // The last index is 7, so these positions are all past it and come back unchanged. A
        // caller must therefore check a result against the last index as well as against -1 before
        // using it.
        QCOMPARE(Rechercher(c, QByteArrayView("a"), p, 1, e), p);
        QCOMPARE(e.evenements, (QStringList{QStringLiteral("max 8"), QStringLiteral("show"),
                                            QStringLiteral("hide")}));
        // Only the initial 0 is reported because no entry is examined, yet the indicator is still
        // shown and hidden as in a normal search.
        QCOMPARE(e.valeurs, QList<int>{0});
    }
}

void TestRecherche::collectionVide()
{
    const Collection c;
    Enregistreur e;
    // The last index is -1 here, so position -1 is not past the end. The search moves to 0, finds
    // no entry there and reports -1.
    QCOMPARE(Rechercher(c, QByteArrayView("_"), -1, 1, e), -1);
    QCOMPARE(e.maximum, 0);
    QVERIFY(!e.visible);
    QCOMPARE(e.evenements.first(), QStringLiteral("max 0"));
    // Position 0 already lies past the (missing) last entry.
    QCOMPARE(Chercher(c, "_", 0, 1), 0);
    QCOMPARE(Toutes(c, "_", 1), QList<int>{});
}

void TestRecherche::progression_data()
{
    QTest::addColumn<QByteArray>("chaine");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("resultat");
    QTest::addColumn<QList<int>>("valeurs");

    QTest::newRow("hit on entry 0") << QByteArray("la") << -1 << 1 << 0 << QList<int>{0, 0};
    QTest::newRow("hit on entry 3") << Cp(u"été") << -1 << 1 << 3 << QList<int>{0, 0, 1, 2, 3};
    // The initial 0 comes first, then the entries from 3, the one after the starting position, up
    // to the hit at 7. The starting entry 2 does not appear.
    QTest::newRow("after a hit") << QByteArray("a") << 2 << 1 << 7 << QList<int>{0, 3, 4, 5, 6, 7};
    QTest::newRow("no hit: every entry")
        << QByteArray("zz") << -1 << 1 << -1 << QList<int>{0, 0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("mode 7: every entry")
        << QByteArray("_") << 4 << 7 << -1 << QList<int>{0, 5, 6, 7};
    QTest::newRow("from the last entry: none examined")
        << QByteArray("_") << 7 << 1 << -1 << QList<int>{0};
}

void TestRecherche::progression()
{
    QFETCH(QByteArray, chaine);
    QFETCH(int, position);
    QFETCH(int, mode);
    QFETCH(int, resultat);
    QFETCH(QList<int>, valeurs);

    const Collection c = Petite();
    Enregistreur e;
    QCOMPARE(Rechercher(c, QByteArrayView(chaine), position, mode, e), resultat);
    QCOMPARE(e.maximum, 8);
    // Shown once during the scan, hidden at its end.
    QCOMPARE(e.evenements, (QStringList{QStringLiteral("max 8"), QStringLiteral("show"),
                                        QStringLiteral("hide")}));
    QVERIFY(!e.visible);
    // The value: 0 first, then each entry examined; the last one is the hit.
    QCOMPARE(e.valeurs, valeurs);
    QCOMPARE(e.valeur, valeurs.last());
}

void TestRecherche::texteUnicode()
{
    // The entries are turned back into their editable form so that one of them can be given lyrics
    // before the collection is built again.
    QVector<GeneriqueLibre> g = CopiesLibres(QVector<Generique>(Petite().Generiques));
    g[2].Paroles = Cp(u"prix : 10 € — ŒUF");
    const Collection c = Faire(g);
    const auto chercher = [&](const QString &s, int mode) {
        return Rechercher(c, QStringView(s), -1, mode, SansProgression());
    };
    QCOMPARE(chercher(QStringLiteral(u"été"), 1), 3);
    QCOMPARE(chercher(QStringLiteral(u"10 €"), 2), 2);
    // The lyrics hold "ŒUF" in capitals and the needle is in small letters, so this needs both the
    // conversion of the needle to the code page and the lower-casing of a letter beyond ASCII.
    QCOMPARE(chercher(QStringLiteral(u"— œuf"), 2), 2);
    // A character the code page lacks matches nothing, and the scan still runs.
    Enregistreur e;
    QCOMPARE(Rechercher(c, QStringView(QStringLiteral(u"☃")), -1, 2, e), -1);
    // The last value is the last index, which shows that the scan went through all 8 entries
    // instead of stopping when the needle could not be converted.
    QCOMPARE(e.valeur, 7);
    QVERIFY(!e.visible);
}

// The search text comes lower-cased, so a capital in it can never be found in
// a prepared text, however long the field.
void TestRecherche::majusculesDansChaine_data()
{
    QTest::addColumn<QByteArray>("champ");
    QTest::addColumn<QByteArray>("chaine");

    // Forty bytes, and 32 in the rows below, are enough to fill whole steps of sixteen, while the
    // four-byte row stays under one step. The rule has to hold on both paths.
    const QByteArray long_(40, 'A');
    QTest::newRow("short field, A") << QByteArray("AAAA") << QByteArray("A");
    QTest::newRow("long field, A") << long_ << QByteArray("A");
    QTest::newRow("long field, aA") << long_ << QByteArray("aA");
    QTest::newRow("long field, Aa") << long_ << QByteArray("Aa");
    QTest::newRow("long field, AaA") << long_ << QByteArray("AaA");
    QTest::newRow("long field, É") << QByteArray(32, char(0xC9)) << Octets({0xC9});
    QTest::newRow("long field, Œ") << QByteArray(32, char(0x8C)) << Octets({0x8C});
    QTest::newRow("long field, Ÿ") << QByteArray(32, char(0x9F)) << Octets({0x9F});
    QTest::newRow("long lower field, A") << QByteArray(40, 'a') << QByteArray("A");
}

void TestRecherche::majusculesDansChaine()
{
    QFETCH(QByteArray, champ);
    QFETCH(QByteArray, chaine);
    const Collection c = Faire({Entree(champ)});
    // The field is lowered to a run of "a" while the needle keeps its capital, so the two can
    // never be equal. The plain scan is checked first to confirm the expectation itself.
    QCOMPARE(Reference(c, chaine, -1, 1), -1);
    QCOMPARE(Chercher(c, chaine, -1, 1), -1);
}

// The fast scan against the plain one, on random fields and needles over a
// small alphabet where case pairs, accents, '_' and line ends all occur.
void TestRecherche::occurrences_data()
{
    QTest::addColumn<QByteArray>("champ");
    QTest::addColumn<QByteArray>("chaine");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVector<Occurrence>>("attendu");

    using V = QVector<Occurrence>;
    // Places are start and length in the field's own bytes, without the added "_": the second "la"
    // of "la la" starts at byte 3.
    QTest::newRow("twice in one line")
        << QByteArray("la la") << QByteArray("la") << 2 << V{{0, 2}, {3, 2}};
    QTest::newRow("no overlap") << QByteArray("aaaa") << QByteArray("aa") << 2 << V{{0, 2}, {2, 2}};
    QTest::newRow("capitals in the field")
        << Cp(u"Été ÉTÉ") << Cp(u"été") << 1 << V{{0, 3}, {4, 3}};
    QTest::newRow("'_' anchors at the start")
        << QByteArray("Lala") << QByteArray("_la") << 1 << V{{0, 2}};
    QTest::newRow("'_' not inside") << QByteArray("olala") << QByteArray("_la") << 1 << V{};
    QTest::newRow("'_' alone: the start") << QByteArray("ab") << QByteArray("_") << 1 << V{{0, 0}};
    QTest::newRow("'_' then a literal one")
        << QByteArray("ab_ab") << QByteArray("_ab") << 1 << V{{0, 2}, {2, 3}};
    QTest::newRow("across CR LF: no match")
        << QByteArray("fin\r\ndebut") << QByteArray("fin debut") << 2 << V{};
    // The match runs from the "n" at byte 2 through CR and LF to the "d" at byte 5, hence a length
    // of 4. Line ends are ordinary bytes, which is also why a space does not stand for them in the
    // row above.
    QTest::newRow("CR LF searched as such")
        << QByteArray("fin\r\ndebut") << QByteArray("n\r\nd") << 2 << V{{2, 4}};
    QTest::newRow("a capital in the text never matches")
        << QByteArray("La") << QByteArray("La") << 1 << V{};
    QTest::newRow("empty performer: nothing") << QByteArray() << QByteArray("_") << 3 << V{};
    QTest::newRow("empty title: the prepared '_'")
        << QByteArray() << QByteArray("_") << 1 << V{{0, 0}};
    QTest::newRow("empty text") << QByteArray("abc") << QByteArray() << 2 << V{{0, 0}};
    QTest::newRow("mode outside the fields") << QByteArray("abc") << QByteArray("a") << 7 << V{};
}

void TestRecherche::occurrences()
{
    QFETCH(QByteArray, champ);
    QFETCH(QByteArray, chaine);
    QFETCH(int, mode);
    QFETCH(QVector<Occurrence>, attendu);
    // The expected table is checked against the plain version first, so a failure on this line
    // points to the table or the reference, and one on the next line to the fast scan.
    QCOMPARE(OccurrencesReference(champ, chaine, mode), attendu);
    QCOMPARE(Occurrences(champ, chaine, mode), attendu);
}

void TestRecherche::touchesEnUnePasse()
{
    const Collection c = Petite();
    for (const QByteArray &chaine :
         {QByteArray("a"), QByteArray("_"), QByteArray("zz"), Cp(u"été")}) {
        // The range goes one past the fields on each side, so that modes -1 and 7 are seen to give
        // an empty list and still report a complete pass.
        for (int mode = -1; mode <= 7; ++mode) {
            Enregistreur e;
            QCOMPARE(Touches(c, QByteArrayView(chaine), mode, e), Toutes(c, chaine, mode));
            // One pass: shown once, every entry examined, hidden at the end.
            QCOMPARE(e.evenements, (QStringList{QStringLiteral("max 8"), QStringLiteral("show"),
                                                QStringLiteral("hide")}));
            // Unlike a single search, which stops at its hit, this pass always runs to the last
            // entry, so the values are the same for every needle and mode: the initial 0, then 0
            // to 7.
            QCOMPARE(e.valeurs, (QList<int>{0, 0, 1, 2, 3, 4, 5, 6, 7}));
        }
    }
    QCOMPARE(Touches(c, QStringView(u"été"), 1, SansProgression()), (QVector<int>{3, 5}));
    QCOMPARE(Touches(c, QStringView(u"☃"), 2, SansProgression()), QVector<int>{});
    QCOMPARE(Touches(Collection(), QByteArrayView("_"), 1, SansProgression()), QVector<int>{});
}

void TestRecherche::commeLaReference_data()
{
    QTest::addColumn<bool>("majuscules");
    // What the search panel passes: a lower-cased text.
    QTest::newRow("lower-case needles") << false;
    // Needles as drawn, capitals included: these must never match.
    QTest::newRow("needles as drawn") << true;
}

void TestRecherche::commeLaReference()
{
    QFETCH(bool, majuscules);
    const QByteArray alphabet = Octets({'a', 'A', 0xE9 /* é */, 0xC9 /* É */, '_', ' ', '\r', '\n',
                                        'b', 0x9C /* œ */, 0x8C /* Œ */, 0xFF /* ÿ */, 0x9F /* Ÿ */,
                                        0xDF /* ß */, 0xD7 /* × */});
    // The fixed seed makes each run draw the same sequence, so a failure can be repeated. Adding,
    // removing or moving a draw changes everything drawn after it.
    QRandomGenerator rng(20010422);
    const auto octet = [&] { return alphabet[rng.bounded(int(alphabet.size()))]; };
    const auto texte = [&](int n) {
        QByteArray s;
        for (int i = 0; i < n; ++i)
            s += octet();
        return s;
    };
    const auto champ = [&]() {
        // The upper bound of a draw is excluded, so the lengths are 1 to 16, 17 to 100, 100 to 399
        // and 0 to 100. Together they cover empty fields, fields within one step of sixteen bytes
        // and fields of many steps.
        switch (rng.bounded(5)) {
        case 0: return QByteArray();
        case 1: return texte(rng.bounded(1, 17));
        case 2: return texte(rng.bounded(17, 101));
        case 3: return texte(rng.bounded(100, 400)); // several blocks of sixteen
        default: return texte(rng.bounded(0, 101));
        }
    };

    int comparaisons = 0;
    int touches = 0;
    for (int essai = 0; essai < 1500; ++essai) {
        QVector<GeneriqueLibre> g(rng.bounded(1, 7));
        for (GeneriqueLibre &e : g) {
            e.NomFichier = champ();
            e.Intitule = champ();
            e.Paroles = champ();
            e.Auteurs.Interpretes = champ();
            e.Auteurs.Parolier = champ();
            e.Auteurs.Compositeur = champ();
            e.Auteurs.Editeur = champ();
        }
        const Collection c = Faire(g);

        for (int tirage = 0; tirage < 8; ++tirage) {
            const int mode = rng.bounded(8); // 7: outside the fields
            // Needles: random, or taken from a field (anywhere, at its very
            // end, at its start after "_"), lower-cased or as they stand.
            QByteArray chaine;
            // Mode 7 has no field of its own, so its needles are taken from the last field. They
            // are real text that must still be found nowhere.
            const QByteArray source = Champ(c.Generiques[rng.bounded(int(g.size()))],
                                            std::min(mode, 6));
            const int longueur = rng.bounded(1, 21);
            // An empty source offers nothing to cut from, so the needle is then random. Otherwise
            // four draws in five take it from a field, because purely random needles of up to 20
            // bytes would seldom match.
            switch (source.isEmpty() ? 0 : rng.bounded(5)) {
            case 0: chaine = texte(longueur); break;
            case 1: chaine = source.mid(rng.bounded(int(source.size())), longueur); break;
            case 2: chaine = source.right(longueur); break;
            // One byte of the length goes to the "_". With a length of 1 the needle is "_" alone,
            // which matches any entry that has a prepared text.
            case 3: chaine = QByteArray("_") + source.left(longueur - 1); break;
            default: chaine = source.mid(rng.bounded(int(source.size())), longueur); break;
            }
            if (chaine.isEmpty())
                chaine = texte(longueur);
            // In the second row about one needle in four keeps its capitals. In the first row the
            // extra draw is skipped by the short circuit, so the two rows follow different random
            // sequences from here on.
            if (!majuscules || rng.bounded(4) != 0)
                chaine = Minuscules1252(chaine);

            // Every start, and the chained calls that collect all hits.
            for (int p = -1; p <= c.DernierGenerique() + 1; ++p) {
                const int attendu = Reference(c, chaine, p, mode);
                const int obtenu = Chercher(c, chaine, p, mode);
                if (obtenu != attendu) {
                    // The message shows the field of the entry that was returned or, when that is
                    // no valid index, of the entry that should have been. If neither is valid the
                    // field is left empty, which avoids indexing outside the collection.
                    const int montre = obtenu >= 0 && obtenu <= c.DernierGenerique() ? obtenu
                                                                                     : attendu;
                    const QByteArray f = montre >= 0 && montre <= c.DernierGenerique()
                                             ? Champ(c.Generiques[montre], std::min(mode, 6))
                                             : QByteArray();
                    // Needle and field are printed in hexadecimal because the alphabet contains
                    // line ends and bytes beyond ASCII that would not read back reliably from a
                    // log.
                    QFAIL(qPrintable(
                        QStringLiteral("mode %1, position %2, needle %3 (%4 bytes): "
                                       "got %5, want %6; field of that entry %7 (%8 bytes)")
                            .arg(mode)
                            .arg(p)
                            .arg(QString::fromLatin1(chaine.toHex()))
                            .arg(chaine.size())
                            .arg(obtenu)
                            .arg(attendu)
                            .arg(QString::fromLatin1(f.toHex()))
                            .arg(f.size())));
                }
                ++comparaisons;
                // An answer past the last index is a returned position, not a hit, so it is
                // counted only among the comparisons.
                if (attendu >= 0 && attendu <= c.DernierGenerique())
                    ++touches;
            }
            // The one-pass listing and the match places say the same.
            QCOMPARE(Touches(c, QByteArrayView(chaine), mode, SansProgression()),
                     Toutes(c, chaine, mode));
            for (const GeneriqueLibre &e : g) {
                const QByteArray f = Champ(e, std::min(mode, 6));
                // The field is passed with its capitals, not lowered beforehand, since
                // lower-casing and the mapping back to the field's bytes are part of what is
                // compared.
                const QVector<Occurrence> o = Occurrences(f, chaine, mode);
                QCOMPARE(o, OccurrencesReference(f, chaine, mode));
            }
        }
    }
    // The draw must have produced hits and misses both, or it proves little.
    QVERIFY(touches > 1000);
    // Each row makes at least 36000 comparisons: 1500 collections, 8 needles each and 3 or more
    // starting positions. A shortfall here therefore means that the draw has become lopsided.
    QVERIFY(comparaisons - touches > 1000);
}

// Texts at the very ends of fields that own their allocation, the empty one
// included, on lengths around the scan's steps of eight and sixteen bytes:
// every byte read outside a field shows in the sanitizer build.
void TestRecherche::bornesDuChamp()
{
    for (const qsizetype n : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47}) {
        QByteArray contenu(n, 'a');
        // The only "b" is the last byte, so "b", "ab" and "aab" can match only by ending exactly
        // at the end of the field.
        contenu.back() = 'b';
        // The block is exactly n bytes long, with no terminating zero. A QByteArray keeps one
        // after its data, which would hide a read one byte too far.
        const auto octets = std::make_unique<char[]>(size_t(n));
        std::copy_n(contenu.constData(), n, octets.get());
        // The view does not own the bytes, so the array above must live until the last comparison
        // of this length.
        const QByteArrayView champ(octets.get(), n);
        // "ba" matches its first byte on the last byte of the field and would need one more after
        // it, which makes it the needle most likely to draw a scan past the end. For n = 1, "ab"
        // and "aab" are also longer than the whole field.
        for (const QByteArray &chaine : {QByteArray(), QByteArray("b"), QByteArray("ab"),
                                         QByteArray("aab"), QByteArray("_a"), QByteArray("ba")}) {
            for (int mode = ModeFichier; mode <= ModeEditeur; ++mode)
                QCOMPARE(Occurrences(champ, chaine, mode),
                         OccurrencesReference(contenu, chaine, mode));
        }
    }
}

// The tests run without an application object, so code added here cannot rely on an event loop or
// on widgets.
QTEST_APPLESS_MAIN(TestRecherche)
#include "tst_recherche.moc"
