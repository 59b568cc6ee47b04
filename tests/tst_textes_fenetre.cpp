// Outside text is shown as text, never read as markup: a file's name in the
// status line, whichever way it came (a drop, the open command, the command
// line), a name typed in the real file dialog, a collection's texts in the
// tree, the result list and the sheet. Nothing such a text names is opened:
// not a FIFO (which would block the window for good), not /dev/zero (read
// until memory runs out), not a plain file. And rich text that Qt shows of
// its own (a tool tip, a box) fetches nothing either.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QTreeView>

#include "tests/chemins_hostiles.h"
#include "tests/fixture/fenetre.h"
#include "tests/fixture/modele.h"
#include "tests/fixture/textes.h"
#include "tests/noms_balises.h"
#include "window/ouverture.h"
#include "window/polices.h"

using namespace tirlou;
using namespace tirlou::essai;

Q_DECLARE_METATYPE(tirlou::Echec)

namespace {

// What a label shows: its text as it stands, or what is left of it read as
// markup when the label takes it for rich text.
QString Montre(const QLabel &l)
{
    const bool riche = l.textFormat() == Qt::RichText
                       || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()));
    if (!riche)
        return l.text();
    QTextDocument d;
    d.setHtml(l.text());
    return d.toPlainText();
}

enum Voie { Depot, Dialogue, LigneDeCommande };

// Texts that look like markup in every field a panel shows.
QString CollectionBalisee(Dossier &d)
{
    QVector<TitreLibre> titres(1);
    titres[0].Nom = Cp(u"<b>Titre</b> &lt;img&gt;");
    GeneriqueLibre g;
    g.NomFichier = Cp(u"<img src=lu.txt>");
    g.Lettre = 0;
    g.IndexTitre = 1;
    g.Intitule = Cp(u"<i>Intitulé</i> &eacute;");
    g.Paroles = Cp(u"<img src=tube> &amp; <a href=\"https://exemple.org\">lien</a>");
    g.AvecGenerique = 1;
    g.Auteurs.Interpretes = Cp(u"<u>Jo</u> &#60;b&#62;");
    GeneriqueLibre h;
    h.NomFichier = Cp(u"&amp;");
    h.Paroles = Cp(u"<b>&amp;</b>");
    return d.Ecrire(S(u"balisee.wzk"),
                    Fichier(3, Variant::Date(37000), titres, QVector<GeneriqueLibre>{g, h}));
}

} // namespace

class TestTextesFenetre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStringLiteral("Fusion"));
        SubstituerPolices();
        QVERIFY(dossier_.isValid());
        noms_ = FaireNomsBalises(dossier_.path());
        // A picture's relative name is taken from the working folder.
        QVERIFY(QDir::setCurrent(dossier_.path()));
    }

    // The name in the status line as it stands, by each way in: a folder
    // or a missing file named like markup is refused, and says why.
    void nomRefuse_data()
    {
        QTest::addColumn<int>("voie");
        QTest::addColumn<QByteArray>("nom");
        QTest::addColumn<Echec>("raison");
        for (const auto &[voie, quoi] :
             {std::pair{Depot, "drop"}, {Dialogue, "dialog"}, {LigneDeCommande, "command line"}})
            for (const NomBalise &n : noms_)
                QTest::addRow("%s, %s", quoi, n.ligne) << int(voie) << n.nom << n.raison;
    }
    void nomRefuse()
    {
        QFETCH(int, voie);
        QFETCH(QByteArray, nom);
        QFETCH(Echec, raison);
        const QString chemin = dossier_.filePath(QFile::decodeName(nom));
        Fenetre w;
        GuetteurTube tube(Local(kTube));
        GuetteurFichier lu(Local(kLu));
        QVERIFY(lu.Pret());

        chien_.Armer(QTest::currentDataTag());
        QString reponse;
        if (voie == Depot)
            w.Deposer({chemin});
        else if (voie == Dialogue)
            w.Charger(chemin);
        else
            reponse = w.f().ChargerFichierDemande(Local(nom));
        w.f().grab(); // every label painted
        chien_.Desarmer();

        const QString attendu =
            S(u"Impossible de lire « %1 » : %2.").arg(QFile::decodeName(nom), TexteEchec(raison));
        QCOMPARE(Montre(*w.Ctrl<QLabel>("Status")), attendu);
        if (voie == LigneDeCommande)
            QCOMPARE(reponse, attendu);
        QVERIFY2(!tube.Ouvert(), "the FIFO was opened");
        QVERIFY2(!lu.Ouvert(), "the file was opened");
    }

    // A collection's texts, markup and entities, are shown as they are in
    // the tree, the result list and the sheet, and none opens a file.
    void textesDeCollection()
    {
        Dossier d;
        Fenetre w;
        GuetteurTube tube(Local(kTube));
        GuetteurFichier lu(Local(kLu));
        w.Charger(CollectionBalisee(d));
        w.Arbre()->expandAll();
        w.f().grab(); // every row painted
        QCOMPARE(Modele(w),
                 QStringList({S(u"0\tRacine\tWZKR [A-Z]"), S(u"1\t<\t<"),
                              S(u"2\tTitre_<b>Titre</b> &lt;img&gt;\t<b>Titre</b> &lt;img&gt;"),
                              S(u"3\t<img src=lu.txt>\t<img src=lu.txt>"), S(u"1\tA\tA"),
                              S(u"2\t&amp;\t&amp;")}));
        const QModelIndex entree = w.Index(S(u"<img src=lu.txt>"));
        QCOMPARE(entree.data(Qt::AccessibleTextRole).toString(), S(u"<img src=lu.txt>"));

        // Both entries hold "&amp;" in their lyrics.
        Chercher(w, 2, S(u"&amp;"));
        auto *liste = w.Ctrl<QListView>("ListGeneriques");
        QVERIFY(liste->isVisible());
        QStringList lignes;
        for (int r = 0; r < liste->model()->rowCount(); ++r)
            lignes << liste->model()->index(r, 0).data().toString();
        QCOMPARE(lignes, QStringList({S(u"&amp;"), S(u"<img src=lu.txt>")}));
        liste->grab();

        w.DoubleCliquer(S(u"<img src=lu.txt>"));
        auto *fiche = w.Ctrl<QPlainTextEdit>("TextGenerique");
        QVERIFY(fiche->isVisible());
        fiche->grab();
        // The entry's own title in capitals, as the sheet writes it.
        const QString texte = fiche->toPlainText();
        for (const char16_t *t : {u"<I>INTITULÉ</I> &EACUTE;", u"<u>Jo</u> &#60;b&#62;",
                                  u"<img src=tube> &amp; <a href=\"https://exemple.org\">lien</a>"})
            QVERIFY2(texte.contains(S(t)), qPrintable(S(t)));
        QVERIFY2(!tube.Ouvert(), "the FIFO was opened");
        QVERIFY2(!lu.Ouvert(), "the file was opened");
    }

    // A name typed in the real file dialog that names no file: the box that
    // says so shows it as it stands and opens nothing it names.
    void nomTapeDansLeDialogue()
    {
        Fenetre w;
        RemplacerChoixFichier({}); // the real dialog
        GuetteurFichier lu(Local(kLu));
        const QString tape = S(u"<img src=lu.txt>absent.wzk");
        QString montre;
        bool saisi = false, ferme = false;
        QTimer minuterie;
        minuterie.setInterval(20);
        connect(&minuterie, &QTimer::timeout, [&] {
            QWidget *devant = QApplication::activeModalWidget();
            if (auto *boite = qobject_cast<QMessageBox *>(devant)) {
                if (auto *l = boite->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                    montre = Montre(*l);
                boite->done(QMessageBox::Ok);
            } else if (auto *dialogue = qobject_cast<QFileDialog *>(devant)) {
                if (saisi) {
                    ferme = true;
                    dialogue->reject();
                    return;
                }
                saisi = true;
                dialogue->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(tape);
                QMetaObject::invokeMethod(dialogue, &QDialog::accept, Qt::QueuedConnection);
            }
        });
        minuterie.start();
        chien_.Armer("the dialog", 30);
        w.Ctrl<QAction>("menuFichierCharger")->trigger();
        chien_.Desarmer();
        QVERIFY(ferme);
        QCOMPARE(montre, tape + S(u"\nFichier introuvable.\nVérifiez le nom donné."));
        QVERIFY2(!lu.Ouvert(), "the file was opened");
        QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : ---"));
    }

    // The tool tips of the real dialog's lists say a folder's path as it
    // stands (here the side bar's, the folder named there by the user) and
    // open nothing it names.
    void bulleDuDialogue()
    {
        Fenetre w;
        RemplacerChoixFichier({}); // the real dialog
        GuetteurTube tube(Local(kTube));
        GuetteurFichier lu(Local(kLu));
        const QString nom = S(u"<img src=tube>.wzk");
        const QString chemin = dossier_.filePath(nom);
        QString bulle;
        bool ferme = false;
        QTimer minuterie;
        minuterie.setInterval(20);
        connect(&minuterie, &QTimer::timeout, [&] {
            auto *dialogue = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialogue || ferme)
                return;
            ferme = true;
            dialogue->setSidebarUrls({QUrl::fromLocalFile(chemin)});
            auto *cote = dialogue->findChild<QListView *>(QStringLiteral("sidebar"));
            if (cote && cote->model()->rowCount() > 0) {
                const QPoint ou = cote->visualRect(cote->model()->index(0, 0)).center();
                QHelpEvent aide(QEvent::ToolTip, ou, cote->viewport()->mapToGlobal(ou));
                QCoreApplication::sendEvent(cote->viewport(), &aide);
                if (QToolTip::isVisible())
                    bulle = QToolTip::text();
                QToolTip::hideText();
            }
            dialogue->reject();
        });
        minuterie.start();
        chien_.Armer("the dialog's tool tip", 30);
        w.Ctrl<QAction>("menuFichierCharger")->trigger();
        chien_.Desarmer();
        QVERIFY(ferme);
        QVERIFY2(!tube.Ouvert(), "the FIFO was opened");
        QVERIFY2(!lu.Ouvert(), "the file was opened");
        QVERIFY2(!bulle.isEmpty(), "no tool tip");
        QTextDocument montre;
        montre.setHtml(bulle);
        QCOMPARE(montre.toPlainText(), QDir::toNativeSeparators(chemin));
    }

private:
    QByteArray Local(const QByteArray &nom) const
    {
        return QFile::encodeName(dossier_.path()) + '/' + nom;
    }

    QTemporaryDir dossier_;
    QList<NomBalise> noms_;
    Chien chien_;
};

QTEST_MAIN(TestTextesFenetre)
#include "tst_textes_fenetre.moc"
