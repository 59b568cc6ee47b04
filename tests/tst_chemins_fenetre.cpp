// Every kind of path through the real window, by a drop, the open command
// and the command line: the window answers at once, a file that cannot be
// read says so on the status line, the three load the same files, a name of
// any bytes is loaded by its bytes. And the first
// steps of a load are seen: a file whose bytes come slowly finds the tree
// already empty on screen and the progress bar shown.
#include <memory>
#include <optional>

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
        QVERIFY(EcrireSurDisque(dossier_.filePath(S(u"vide.wzk")), QByteArray()));
        // The kernel ends the command line with a NUL; so does the collection.
        QVERIFY(PetiteCollection().endsWith('\0'));
        servi_ = std::make_unique<ServiParProc>(PetiteCollection());
        if (!servi_->Nom().isEmpty())
            QVERIFY(::symlink(servi_->Nom().constData(), Local("servie.wzk").constData()) == 0);
    }
    void cleanupTestCase() { DefaireChemins(dossier_.path(), chemins_); }

    void depot_data()
    {
        Colonnes();
        Table();
    }
    void depot()
    {
        QFETCH(QByteArray, nom);
        QFETCH(Echec, raison);
        QFETCH(int, entrees);
        QFETCH(QString, version);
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
            QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), S(u"Version : ") + version);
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

    // The open command and the command line (what main() does with FILE)
    // decide by opening the file once: what a drop loads, they load; a file
    // that cannot be opened, or of 0 bytes, is not loaded, the collection on
    // screen stays, and the status line says why as it does after a drop.
    void demande_data()
    {
        QTest::addColumn<bool>("dialogue");
        Colonnes();
        Table(false);
        Table(true);
    }
    void demande()
    {
        QFETCH(bool, dialogue);
        QFETCH(QByteArray, nom);
        QFETCH(int, entrees);
        QFETCH(QString, refus);
        QFETCH(QString, version);
        Dossier d;
        Fenetre w;
        // The dialog's load comes after another; the command line's, first.
        const QString avant = dialogue ? S(u"Total : 6") : S(u"Total : ---");
        if (dialogue)
            w.Charger(Petite(d));
        const QByteArray local = Local(nom);
        chien_.Armer(QTest::currentDataTag());
        QString reponse;
        if (dialogue)
            w.Charger(QFile::decodeName(local));
        else
            reponse = w.f().ChargerFichierDemande(local);
        chien_.Desarmer();

        QCOMPARE(w.f().FichierCourant(), QFile::decodeName(local));
        if (refus.isEmpty()) {
            QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), S(u"Version : ") + version);
            QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), QStringLiteral("Total : %1").arg(entrees));
            QCOMPARE(w.Statut(), S(u"Tri alphabétique terminé."));
            QCOMPARE(reponse, QString());
            return;
        }
        QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), avant);
        QCOMPARE(w.Ctrl("Visu")->isEnabled(), dialogue);
        const QString attendu = S(u"Impossible de lire « %1 » : %2.")
                                    .arg(QFileInfo(QFile::decodeName(local)).fileName(), refus);
        QCOMPARE(w.Statut(), attendu);
        if (!dialogue)
            QCOMPARE(reponse, attendu);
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
    void Colonnes()
    {
        QTest::addColumn<QByteArray>("nom");
        QTest::addColumn<Echec>("raison"); // why a drop cannot read it
        QTest::addColumn<int>("entrees");
        QTest::addColumn<QString>("refus");
        QTest::addColumn<QString>("version"); // the label's value once loaded
    }
    // Every path, and two more: a file of 0 bytes, which a drop loads as an
    // empty collection and the open command does not load; a collection
    // that says it holds 0 bytes, served through /proc. `refus`: why the
    // open command does not load it (empty: it loads). With `dialogue`, the
    // rows that the dialog can name: a QString holds no name that is not
    // UTF-8.
    void Table(std::optional<bool> dialogue = std::nullopt)
    {
        const auto ligne = [&](const char *nom) -> QTestData & {
            if (!dialogue)
                return QTest::newRow(nom);
            return QTest::addRow("%s, %s", *dialogue ? "dialog" : "command line", nom) << *dialogue;
        };
        for (const CheminHostile &h : chemins_) {
            if (dialogue.value_or(false) && h.nom.startsWith("brut/"))
                continue;
            const QString version = h.nom.startsWith("creux") ? S(u"0") : S(u"7 (19/04/2001)");
            ligne(h.ligne) << h.nom << h.raison << h.entrees
                           << (h.raison == Echec::Aucun ? QString() : TexteEchec(h.raison))
                           << version;
        }
        ligne("0 bytes") << QByteArray("vide.wzk") << Echec::Aucun << 0 << S(u"fichier vide")
                         << S(u"0");
        if (!servi_->Nom().isEmpty())
            ligne("size 0, served by /proc") << QByteArray("servie.wzk") << Echec::Aucun << 2
                                             << QString() << S(u"7 (19/04/2001)");
    }
    QByteArray Local(const QByteArray &nom) const
    {
        return QFile::encodeName(dossier_.path()) + '/' + nom;
    }

    QTemporaryDir dossier_;
    QList<CheminHostile> chemins_;
    std::unique_ptr<ServiParProc> servi_;
    Chien chien_;
};

QTEST_MAIN(TestCheminsFenetre)
#include "tst_chemins_fenetre.moc"
