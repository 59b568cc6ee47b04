// Every kind of path through the real window, by a drop and by the command
// line: the window answers at once, a file that cannot be read says so on
// the status line, a name of any bytes is loaded by its bytes. And the first
// steps of a load are seen: a file whose bytes come slowly finds the tree
// already empty on screen and the progress bar shown.
#include <QDir>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "tests/chemins_hostiles.h"
#include "tests/fixture/fenetre.h"
#include "tests/fixture/modele.h"
#include "tests/fixture/textes.h"
#include "window/ouverture.h"
#include "window/polices.h"

using namespace tirlou;
using namespace tirlou::essai;

Q_DECLARE_METATYPE(tirlou::Echec)

namespace {

// A drop of one URL on the tree, as a file manager sends it.
void DeposerUrl(Fenetre &w, const QUrl &url)
{
    QMimeData donnees;
    donnees.setUrls({url});
    QWidget *cible = w.Arbre()->viewport();
    const QPoint ou = cible->rect().center();
    QDragEnterEvent entree(ou, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cible, &entree);
    QDropEvent depot(QPointF(ou), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cible, &depot);
}

// The URL of a local name of any bytes: bytes that are not UTF-8 stay
// percent-encoded, as a file manager writes them.
QUrl Url(const QByteArray &nomLocal)
{
    return QUrl::fromEncoded("file://" + nomLocal.toPercentEncoding("/"));
}

// Counts the paint events a widget receives.
class Peintures : public QObject {
public:
    explicit Peintures(QWidget *w) { w->installEventFilter(this); }
    int n = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++n;
        return false;
    }
};

// A file whose bytes come a few at a time, as from a slow network folder;
// at its first read it notes what the window shows while it waits.
class Goutte : public QIODevice {
public:
    Goutte(QByteArray octets, int &lectures, std::function<void()> premiereLecture)
            : octets_(std::move(octets)), lectures_(lectures), premiere_(std::move(premiereLecture))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *d, qint64 max) override
    {
        if (lectures_++ == 0)
            premiere_();
        QTest::qSleep(1);
        const qint64 n = std::min<qint64>({max, 7, octets_.size() - pos_});
        std::memcpy(d, octets_.constData() + pos_, size_t(std::max<qint64>(n, 0)));
        pos_ += std::max<qint64>(n, 0);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray octets_;
    int &lectures_;
    std::function<void()> premiere_;
    qint64 pos_ = 0;
};

} // namespace

class TestCheminsFenetre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStringLiteral("Fusion"));
        SubstituerPolices();
        QVERIFY(dossier_.isValid());
        chemins_ = FaireChemins(dossier_.path());
    }
    void cleanupTestCase() { DefaireChemins(dossier_.path(), chemins_); }

    void depot_data() { Table(); }
    void depot()
    {
        QFETCH(QByteArray, nom);
        QFETCH(Echec, raison);
        QFETCH(int, entrees);
        Dossier d;
        Fenetre w;
        w.Charger(Petite(d));
        QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), QStringLiteral("Total : 6"));

        const QByteArray local = Local(nom);
        chien_.Armer(QTest::currentDataTag());
        QElapsedTimer t;
        t.start();
        DeposerUrl(w, Url(local));
        qInfo("answered after %lld ms", t.elapsed());
        chien_.Desarmer();

        QCOMPARE(w.f().FichierCourant(), QFile::decodeName(local));
        if (raison == Echec::Aucun) {
            QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(),
                     QStringLiteral("Version : %1")
                         .arg(nom.startsWith("creux") ? S(u"0") : S(u"7 (19/04/2001)")));
            QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), QStringLiteral("Total : %1").arg(entrees));
            QCOMPARE(w.Statut(), S(u"Tri alphabétique terminé."));
            return;
        }
        // The labels of an empty collection, the previous date kept, and
        // why on the status line instead of a view's success.
        QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), S(u"Version : 0 (22/04/2001)"));
        QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 0"));
        QCOMPARE(Modele(w), QStringList({S(u"0\tRacine\tWZKR [A-Z]")}));
        QCOMPARE(w.Statut(),
                 S(u"Impossible de lire « %1 » : %2.")
                     .arg(QFileInfo(QFile::decodeName(local)).fileName(), TexteEchec(raison)));
    }

    // What main() does with FILE: the open command's length test first, so
    // that a FIFO, a device or a socket (length 0) is not even opened.
    void ligneDeCommande_data() { Table(); }
    void ligneDeCommande()
    {
        QFETCH(QByteArray, nom);
        QFETCH(Echec, raison);
        QFETCH(int, entrees);
        Fenetre w;
        chien_.Armer(QTest::currentDataTag());
        w.f().ChargerFichierDemande(Local(nom));
        chien_.Desarmer();
        const bool sansLongueur = raison != Echec::Aucun && !nom.startsWith("dossier");
        if (sansLongueur) {
            QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : ---"));
            QVERIFY(!w.Ctrl("Visu")->isEnabled());
            return;
        }
        QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), QStringLiteral("Total : %1").arg(entrees));
        QVERIFY(w.Ctrl("Visu")->isEnabled());
        QCOMPARE(w.Statut().startsWith(S(u"Impossible de lire")), raison != Echec::Aucun);
    }

    // A drop whose path has no local name leaves the collection as it was.
    void depotSansNomLocal_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("NUL byte") << QUrl::fromEncoded("file:///tmp/a%00b.wzk");
        QTest::newRow("another host") << QUrl::fromEncoded("file://ailleurs/tmp/x.wzk");
        QTest::newRow("web address") << QUrl::fromEncoded("https://exemple.org/x.wzk");
    }
    void depotSansNomLocal()
    {
        QFETCH(QUrl, url);
        Dossier d;
        Fenetre w;
        w.Charger(Petite(d));
        const QStringList avant = Modele(w);
        DeposerUrl(w, url);
        QCOMPARE(Modele(w), avant);
        QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 6"));
        QCOMPARE(w.f().FichierCourant(), Petite(d));
    }

    void chargementLent()
    {
        Dossier d;
        Fenetre w;
        w.Charger(Petite(d));
        QVERIFY(w.Arbre()->model()->rowCount() > 0);
        auto *barre = w.Ctrl<QProgressBar>("ProgressBar");
        Peintures arbrePeint(w.Arbre()->viewport());
        Peintures barrePeinte(barre);

        int lignes = -1, peinturesArbre = -1, peinturesBarre = -1;
        bool barreVisible = false;
        QString statut;
        int lectures = 0;
        RemplacerOuvertureCollection([&](const QByteArray &) {
            FichierOuvert f;
            f.Flux = std::make_unique<Goutte>(PetiteCollection(), lectures, [&] {
                lignes = w.Arbre()->model()->rowCount();
                peinturesArbre = arbrePeint.n;
                peinturesBarre = barrePeinte.n;
                barreVisible = barre->isVisible();
                statut = w.Statut();
            });
            return f;
        });
        w.Charger(Petite(d, S(u"lente.wzk")));
        RemplacerOuvertureCollection({});

        // While the first bytes were awaited: the old rows gone from the
        // model and from the screen, the message and the bar painted.
        QCOMPARE(lignes, 0);
        QVERIFY(peinturesArbre >= 1);
        QVERIFY(barreVisible);
        QVERIFY(peinturesBarre >= 1);
        QCOMPARE(statut, S(u"Chargement en cours..."));
        // Then the file, come a few bytes at a time, is read whole.
        QVERIFY(lectures > 20);
        QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 2"));
        QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), S(u"Version : 7 (19/04/2001)"));
    }

    void dossierDeDepart()
    {
        QTemporaryDir racine;
        const QDir r(racine.path());
        QVERIFY(r.mkpath(S(u"avec/bin")) && r.mkpath(S(u"installe/bin"))
                && r.mkpath(S(u"installe/share/tirlou")) && r.mkpath(S(u"nu/bin")));
        QVERIFY(EcrireSurDisque(r.filePath(S(u"avec/bin/Exemple.WZK")), PetiteCollection()));
        QVERIFY(EcrireSurDisque(r.filePath(S(u"installe/share/tirlou/exemple.wzk")),
                                PetiteCollection()));
        // A collection beside the program: there, as the program always did.
        QCOMPARE(DossierDeDepart(r.filePath(S(u"avec/bin"))), r.filePath(S(u"avec/bin")));
        // Installed: the sample's folder.
        QCOMPARE(DossierDeDepart(r.filePath(S(u"installe/bin"))),
                 r.filePath(S(u"installe/share/tirlou")));
        // Neither: home.
        QCOMPARE(DossierDeDepart(r.filePath(S(u"nu/bin"))), QDir::homePath());
    }

private:
    void Table()
    {
        QTest::addColumn<QByteArray>("nom");
        QTest::addColumn<Echec>("raison");
        QTest::addColumn<int>("entrees");
        for (const CheminHostile &h : chemins_)
            QTest::newRow(h.ligne) << h.nom << h.raison << h.entrees;
    }
    QByteArray Local(const QByteArray &nom) const
    {
        return QFile::encodeName(dossier_.path()) + '/' + nom;
    }

    QTemporaryDir dossier_;
    QList<CheminHostile> chemins_;
    Chien chien_;
};

QTEST_MAIN(TestCheminsFenetre)
#include "tst_chemins_fenetre.moc"
