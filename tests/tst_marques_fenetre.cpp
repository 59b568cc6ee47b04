// The marks of a listing search in the real window: a sheet opened from the
// result list shows where the text matches, F3 takes the caret from mark to
// mark, and nothing else of the sheet changes.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTreeView>

#include "model/collection.h"
#include "sheet/fiche.h"
#include "writer/ecriture.h"
#include "tests/fixture/fenetre.h"
#include "tests/fixture/fiches.h"
#include "tests/fixture/textes.h"
#include "window/annonce.h"
#include "window/polices.h"

using namespace tirlou;
using namespace tirlou::essai;
using namespace tirlou::ecriture;

namespace {

GeneriqueLibre Entree(const char16_t *cle, const char16_t *intitule, const QString &paroles)
{
    GeneriqueLibre g = FicheDeBase();
    g.NomFichier = Cp(cle);
    g.Intitule = Cp(intitule);
    g.Paroles = Cp(paroles);
    return g;
}

// "soleil": "Été" on its second line and "été" twice on its third, then
// sixty lines, then "été" once more, out of sight when the sheet opens.
QString Soleil(Dossier &d)
{
    QString paroles = S(u"Un chant\r\nÉté chaud\r\nl'été, l'été\r\n");
    for (int i = 0; i < 60; ++i)
        paroles += S(u"ligne\r\n");
    paroles += S(u"fin de l'été");
    const QVector<GeneriqueLibre> entrees = {
        Entree(u"soleil", u"Soleil d'été", paroles),
        Entree(u"neige", u"Neige", S(u"pas de soleil ici")),
        Entree(u"ombre", u"Ombre", S(u"l'été à l'ombre")),
    };
    return d.Ecrire(S(u"marques.wzk"), Fichier(3, Variant::Date(37000), {}, entrees));
}

QPlainTextEdit *Texte(Fenetre &w) { return w.Ctrl<QPlainTextEdit>("TextGenerique"); }

void OuvrirDeLaListe(Fenetre &w, const QString &nom)
{
    auto *liste = w.Ctrl<QListView>("ListGeneriques");
    const QModelIndexList lignes = liste->model()->match(
        liste->model()->index(0, 0), Qt::DisplayRole, nom, -1, Qt::MatchExactly);
    QCOMPARE(lignes.size(), 1);
    const QPoint ou = liste->visualRect(lignes[0]).center();
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, ou);
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, ou);
    QVERIFY(Texte(w)->isVisible());
}

struct Marque {
    int debut;
    QString texte;
};

// The stretches of the document with a background, read from its formats.
QList<Marque> Marques(const QTextDocument &doc)
{
    QList<Marque> m;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto f = b.begin(); !f.atEnd(); ++f)
            if (f.fragment().charFormat().background().style() != Qt::NoBrush)
                m.append({f.fragment().position(), f.fragment().text()});
    return m;
}

QStringList Textes(const QList<Marque> &m)
{
    QStringList t;
    for (const Marque &x : m)
        t << x.texte;
    return t;
}

} // namespace

class TestMarquesFenetre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void marquesEtF3();
    void rienSansListe();
    void champDeLaListe();
    void lecteurDEcran();
};

void TestMarquesFenetre::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
}

void TestMarquesFenetre::marquesEtF3()
{
    Dossier d;
    Fenetre w;
    w.Charger(Soleil(d));
    Chercher(w, 2, S(u"été"));
    OuvrirDeLaListe(w, S(u"Soleil"));
    QPlainTextEdit *t = Texte(w);

    // The lyrics' matches, accented capital too; not the title's "ÉTÉ".
    const QList<Marque> marques = Marques(*t->document());
    QCOMPARE(Textes(marques), QStringList({S(u"Été"), S(u"été"), S(u"été"), S(u"été")}));
    QCOMPARE(t->document()->findBlock(marques[0].debut).text(), S(u"Été chaud"));
    QCOMPARE(marques[0].debut, t->document()->findBlock(marques[0].debut).position());
    // The text is the sheet's, and the sheet opens at its first line.
    const QString fiche = FicheTexte(w.f().Donnees(), 0).replace(S(u"\r\n"), S(u"\n"));
    QCOMPARE(t->toPlainText(), fiche);
    QCOMPARE(t->textCursor().position(), 0);
    QCOMPARE(t->verticalScrollBar()->value(), 0);
    const QRect vue = t->viewport()->rect();
    QTextCursor derniere(t->document());
    derniere.setPosition(marques[3].debut);
    QVERIFY(!vue.contains(t->cursorRect(derniere)));

    // F3: the first mark, then each next one, round to the first; the last
    // is brought into view.
    // A screen reader hears the message and the mark's line, which the
    // caret's move alone does not make it read.
    auto *parole = w.f().findChild<Annonce *>(S(u"Parole"));
    QVERIFY(parole);
    for (int k : {0, 1, 2, 3, 0}) {
        QTest::keyClick(t, Qt::Key_F3);
        QCOMPARE(t->textCursor().position(), marques[k].debut);
        QVERIFY(!t->textCursor().hasSelection());
        QVERIFY(vue.contains(t->cursorRect()));
        QCOMPARE(w.Statut(), S(u"Occurrence %1 sur 4.").arg(k + 1));
        QCOMPARE(parole->Parole(),
                 w.Statut() + u' ' + t->document()->findBlock(marques[k].debut).text().trimmed());
    }
    // A caret moved by hand: F3 goes on from where it is.
    QTextCursor c = t->textCursor();
    c.setPosition(marques[2].debut + 1);
    t->setTextCursor(c);
    QTest::keyClick(t, Qt::Key_F3);
    QCOMPARE(t->textCursor().position(), marques[3].debut);
    QVERIFY(t->isVisible());

    // Copying gives the plain text, marks or not.
    t->selectAll();
    QApplication::clipboard()->clear();
    QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *copie = QApplication::clipboard()->mimeData();
    QVERIFY(copie);
    QCOMPARE(copie->text(), fiche);
    QVERIFY(!copie->hasHtml());
    QCOMPARE(t->toPlainText(), fiche);

    QTest::keyClick(t, Qt::Key_Escape);
    QVERIFY(!t->isVisible());
    QVERIFY(w.Ctrl<QListView>("ListGeneriques")->isVisible());
}

// Opened from the tree, or with no mark to show, the sheet has no mark and
// F3 does nothing.
void TestMarquesFenetre::rienSansListe()
{
    Dossier d;
    Fenetre w;
    w.Charger(Soleil(d));
    Chercher(w, 2, S(u"été"));
    OuvrirDeLaListe(w, S(u"Soleil"));
    QPlainTextEdit *t = Texte(w);
    QCOMPARE(Marques(*t->document()).size(), 4);
    QTest::keyClick(t, Qt::Key_Escape);

    // The tree behind the list: the same sheet from a node is not marked.
    QTest::mouseClick(w.Ctrl<QListView>("ListGeneriques")->viewport(), Qt::RightButton, {},
                      QPoint(5, 5));
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    w.DoubleCliquer(S(u"soleil"));
    QVERIFY(t->isVisible());
    QVERIFY(Marques(*t->document()).isEmpty());
    const QString statut = w.Statut();
    QTest::keyClick(t, Qt::Key_F3);
    QCOMPARE(t->textCursor().position(), 0);
    QCOMPARE(w.Statut(), statut);
    QTest::keyClick(t, Qt::Key_Escape);

    // A search text changed since the list was made marks nothing, even with
    // the list brought back in front.
    Chercher(w, 2, S(u"été"));
    w.Ctrl<QLineEdit>("txtRecherche")->setText(S(u"ombre"));
    w.Ctrl<QTreeView>("TreeGeneriques")->setVisible(false);
    w.Ctrl<QListView>("ListGeneriques")->setVisible(true);
    OuvrirDeLaListe(w, S(u"Soleil"));
    QVERIFY(Marques(*t->document()).isEmpty());
}

// The list's own field counts, not the one chosen since.
void TestMarquesFenetre::champDeLaListe()
{
    Dossier d;
    Fenetre w;
    w.Charger(Soleil(d));
    Chercher(w, 1, S(u"été"));
    auto *recherche = w.Ctrl<QComboBox>("Recherche");
    recherche->setCurrentIndex(2);
    emit recherche->activated(2);
    OuvrirDeLaListe(w, S(u"Soleil"));
    QCOMPARE(Textes(Marques(*Texte(w)->document())), QStringList({S(u"ÉTÉ")}));
    QTest::keyClick(Texte(w), Qt::Key_F3);
    QCOMPARE(w.Statut(), S(u"Occurrence 1 sur 1."));
}

// A screen reader is told of the marks' background, and F3 moves the caret
// it follows.
void TestMarquesFenetre::lecteurDEcran()
{
    Dossier d;
    Fenetre w;
    w.Charger(Soleil(d));
    Chercher(w, 2, S(u"l'été"));
    OuvrirDeLaListe(w, S(u"Ombre"));
    QAccessibleInterface *fiche = QAccessible::queryAccessibleInterface(Texte(w));
    QVERIFY(fiche);
    QAccessibleTextInterface *texte = fiche->textInterface();
    QVERIFY(texte);
    const QList<Marque> marques = Marques(*Texte(w)->document());
    QCOMPARE(marques.size(), 1);
    int debut = -1, fin = -1;
    const QString dedans = texte->attributes(marques[0].debut + 1, &debut, &fin);
    QVERIFY2(dedans.contains(S(u"background-color")), qPrintable(dedans));
    QCOMPARE(debut, marques[0].debut);
    QCOMPARE(fin, marques[0].debut + 5);
    QVERIFY(
        !texte->attributes(marques[0].debut + 6, &debut, &fin).contains(S(u"background-color")));
    QTest::keyClick(Texte(w), Qt::Key_F3);
    QCOMPARE(texte->cursorPosition(), marques[0].debut);
}

QTEST_MAIN(TestMarquesFenetre)
#include "tst_marques_fenetre.moc"
