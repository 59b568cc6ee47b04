// The file named on the command line, read while the window starts
// (ChargementAnticipe, made before the window as main makes it): the window
// ends in the very state a load of that file by the open command leaves,
// whether the read ended before the window was made or after it was shown;
// a file the open command refuses is refused in its words. While the read
// runs, the window says so and takes no input.
#include <semaphore>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "bench/synthese.h"
#include "tests/fixture/arbres.h"
#include "tests/fixture/fenetre.h"
#include "tests/fixture/textes.h"
#include "tree/chargementanticipe.h"
#include "window/ouverture.h"
#include "window/polices.h"
#include "writer/ecriture.h"

using namespace tirlou;
using namespace tirlou::essai;

namespace {

QString Oui(bool v) { return v ? S(u"oui") : S(u"non"); }

// What the user sees and can reach in the window, and what it holds: one
// line per fact, so that two windows are compared line by line.
QStringList Etat(FrmMain &f)
{
    QStringList l;
    l << S(u"titre ") + f.windowTitle() << S(u"fichier ") + f.FichierCourant()
      << S(u"curseur d'attente ") + Oui(QApplication::overrideCursor() != nullptr)
      << S(u"focus ") + (f.focusWidget() ? f.focusWidget()->objectName() : S(u"aucun"));
    QList<QWidget *> controles = f.findChildren<QWidget *>();
    std::sort(controles.begin(), controles.end(),
              [](QWidget *a, QWidget *b) { return a->objectName() < b->objectName(); });
    for (QWidget *w : controles) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"))
            continue;
        QString d = w->objectName() + u' ' + Oui(w->isEnabled()) + u' ' + Oui(w->isVisibleTo(&f))
                    + S(u" bulle=") + w->toolTip();
        if (auto *e = qobject_cast<QLabel *>(w))
            d += S(u" texte=") + e->text();
        else if (auto *c = qobject_cast<QComboBox *>(w))
            d += S(u" choix=") + QString::number(c->currentIndex());
        else if (auto *c = qobject_cast<QCheckBox *>(w))
            d += S(u" coche=") + Oui(c->isChecked());
        else if (auto *s = qobject_cast<QLineEdit *>(w))
            d += S(u" texte=") + s->text();
        else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
            d += S(u" texte=") + t->toPlainText();
        else if (auto *b = qobject_cast<QProgressBar *>(w))
            d += S(u" barre=") + QString::number(b->value()) + u'/' + QString::number(b->maximum());
        else if (auto *v = qobject_cast<QListView *>(w))
            d += S(u" lignes=") + QString::number(v->model()->rowCount());
        l << d;
    }
    auto *arbre = f.findChild<QTreeView *>(S(u"TreeGeneriques"));
    l << S(u"ligne courante ") + arbre->currentIndex().data().toString()
      << S(u"lignes choisies ") + QString::number(arbre->selectionModel()->selectedIndexes().size())
      << S(u"noeud choisi ") + QString::number(f.Noeuds().SelectedItem())
      << S(u"barre ") + QString::number(f.Progres().LireValeur()) + u'/'
             + QString::number(f.Progres().LireMaximum())
      << S(u"champ ") + QString::number(f.RechercheIndex());
    const Collection &c = f.Donnees();
    l << S(u"tables %1 %2 version %3")
             .arg(c.DernierTitre())
             .arg(c.DernierGenerique())
             .arg(c.VersionBase);
    l << EtatParIndex(f.Noeuds());
    return l;
}

// A file of the system whose bytes come only once the test lets them.
class Retenu : public QBuffer {
public:
    Retenu(QByteArray octets, std::binary_semaphore &depart)
            : octets_(std::move(octets)), depart_(depart)
    {
        setData(octets_);
        open(QIODevice::ReadOnly);
    }

protected:
    qint64 readData(char *d, qint64 max) override
    {
        if (!parti_) {
            // A deadline only so that a test that never lets it go fails.
            parti_ = true;
            depart_.try_acquire_for(std::chrono::seconds(30));
        }
        return QBuffer::readData(d, max);
    }

private:
    QByteArray octets_;
    std::binary_semaphore &depart_;
    bool parti_ = false;
};

// Whether `fenetre` has the focus, once asked for it. Where a window cannot
// take the focus by itself (Wayland), the compositor gives it when the
// window shows or when the dialog over it closes, but not always before the
// test looks: the event it brings is sent here, as it is when the focus
// never `parti` (left).
void FocusDonne(QWidget &fenetre, bool parti = true)
{
    fenetre.activateWindow();
    if (parti && QTest::qWaitForWindowActive(&fenetre) && fenetre.isActiveWindow())
        return;
    if (QWidget *focus = fenetre.focusWidget()) {
        QFocusEvent donne(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(focus, &donne);
    } else {
        qWarning("the window did not take the focus");
    }
}

// The focus goes to another window of the program, then comes back.
void FocusAilleursPuisRevenu(QWidget &fenetre)
{
    QWidget autre;
    autre.show();
    autre.activateWindow();
    const bool parti = QTest::qWaitForWindowActive(&autre) && autre.isActiveWindow();
    autre.hide();
    FocusDonne(fenetre, parti);
}

// The window as main makes it for `chemin`: the read started first, the
// window made, given the read, then shown. `attendre`: the window is made
// only once the read has ended. What the window says of a refusal goes to
// `refus`.
std::unique_ptr<FrmMain> Demarrer(const QString &chemin, bool attendre, QStringList &refus)
{
    auto chargement = std::make_unique<ChargementAnticipe>(QFile::encodeName(chemin));
    if (attendre && !QTest::qWaitFor([&] { return chargement->Fini(); }, 60000))
        qFatal("the read did not end");
    auto f = std::make_unique<FrmMain>();
    f->ChargerAuDemarrage(std::move(chargement), [&refus](const QString &r) { refus << r; });
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()))
        qFatal("window not shown");
    FocusDonne(*f);
    return f;
}

// The state a load of `chemin` by the open command (F1 in the tree) leaves
// in a window that was empty, once the focus has come back from the dialog
// to the window, as it does on a desktop when the dialog closes.
QStringList ApresLeDialogue(const QString &chemin)
{
    Fenetre w;
    w.Repondre(chemin);
    QTest::keyClick(w.Arbre(), Qt::Key_F1);
    FocusAilleursPuisRevenu(w.f());
    return Etat(w.f());
}

// Waits until the window has presented the read: no more the wait cursor
// nor the loading message.
bool Presente(FrmMain &f)
{
    auto *statut = f.findChild<QLabel *>(S(u"Status"));
    return QTest::qWaitFor(
        [&] {
            return !QApplication::overrideCursor()
                   && statut->text() != S(u"Chargement en cours...");
        },
        60000);
}

// The two states line by line, the lines that differ named.
void Comparer(const QStringList &vu, const QStringList &attendu)
{
    QStringList ecarts;
    for (qsizetype i = 0; i < std::max(vu.size(), attendu.size()) && ecarts.size() < 10; ++i)
        if (vu.value(i) != attendu.value(i))
            ecarts << S(u"%1: « %2 » au lieu de « %3 »").arg(i).arg(vu.value(i), attendu.value(i));
    QVERIFY2(ecarts.isEmpty(), qPrintable(ecarts.join(u'\n')));
}

} // namespace

class TestChargementAnticipe : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setStyle(S(u"Fusion"));
        SubstituerPolices();
        QVERIFY(dossier_.isValid());
        QVERIFY(banc::EcrireCollectionSynthetique(dossier_.filePath(S(u"grande.wzk"))));
    }

    void commeLeDialogue_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("refus"); // what the open command says, when it refuses
        const auto ecrire = [this](const char16_t *nom, const QByteArray &octets) {
            const QString chemin = dossier_.filePath(QString::fromUtf16(nom));
            if (!ecriture::EcrireSurDisque(chemin, octets))
                qFatal("cannot write %s", qPrintable(chemin));
            return chemin;
        };
        const QString corpus = QFile::decodeName(TIRLOU_CORPUS) + u'/';
        QTest::newRow("the sample, 350 entries") << QFile::decodeName(TIRLOU_EXEMPLE) << QString();
        QTest::newRow("the benchmark's, 32,767 entries")
            << dossier_.filePath(S(u"grande.wzk")) << QString();
        QTest::newRow("an empty collection (-1, -1)")
            << ecrire(u"vide.wzk", ecriture::Fichier(2, Variant(), {}, {})) << QString();
        QTest::newRow("cut inside a text") << corpus + S(u"coupe-texte.wzk") << QString();
        QTest::newRow("an unknown variant") << corpus + S(u"variant-inconnu.wzk") << QString();
        QTest::newRow("a file of 0 bytes") << ecrire(u"zero.wzk", QByteArray())
                                           << S(u"Impossible de lire « zero.wzk » : fichier vide.");
        QTest::newRow("a file that is not there")
            << dossier_.filePath(S(u"absent.wzk"))
            << S(u"Impossible de lire « absent.wzk » : introuvable.");
        QTest::newRow("a folder") << corpus.chopped(
            1) << S(u"Impossible de lire « corpus » : pas un fichier ordinaire.");
    }

    // GIVEN a file WHEN it is named on the command line THEN the window ends
    // as a load of it by the open command leaves a window that was empty:
    // labels, status line, controls, tree, focus, no node selected, tables.
    void commeLeDialogue()
    {
        QFETCH(QString, chemin);
        QFETCH(QString, refus);
        const QStringList attendu = ApresLeDialogue(chemin);
        QVERIFY(attendu.contains(S(u"Status oui oui bulle=Status du programme. texte=")
                                 + (refus.isEmpty() ? S(u"Tri alphabétique terminé.") : refus)));
        for (bool attendre : {true, false}) {
            QStringList dits;
            const auto f = Demarrer(chemin, attendre, dits);
            QVERIFY(Presente(*f));
            Comparer(Etat(*f), attendu);
            QCOMPARE(dits, refus.isEmpty() ? QStringList() : QStringList{refus});
        }
    }

    void pendantLaLecture_data()
    {
        QTest::addColumn<bool>("saisie");
        QTest::newRow("left alone") << false;
        QTest::newRow("F1 and a click on the Charger button") << true;
    }

    // GIVEN a read held back WHEN the window is shown THEN it says it is
    // loading, shows the wait cursor and takes no input (neither F1 nor the
    // button runs the open command); once the bytes come, it ends as the
    // open command leaves it, the focus back on the tree included.
    void pendantLaLecture()
    {
        QFETCH(bool, saisie);
        const QString chemin = QFile::decodeName(TIRLOU_EXEMPLE);
        const QStringList attendu = ApresLeDialogue(chemin);
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray octets = f.readAll();
        std::binary_semaphore depart(0);
        RemplacerOuvertureCollection([&](const QByteArray &) {
            FichierOuvert o;
            o.Flux = std::make_unique<Retenu>(octets, depart);
            o.Taille = octets.size();
            return o;
        });
        int dialogues = 0;
        RemplacerChoixFichier([&](QWidget *, const DemandeFichier &) {
            ++dialogues;
            return std::optional<QString>(chemin);
        });
        QStringList dits;
        {
            const auto fenetre = Demarrer(chemin, false, dits);
            QCOMPARE(fenetre->findChild<QLabel *>(S(u"Status"))->text(),
                     S(u"Chargement en cours..."));
            QVERIFY(QApplication::overrideCursor());
            if (saisie) {
                QTest::keyClick(fenetre->findChild<QTreeView *>(S(u"TreeGeneriques")), Qt::Key_F1);
                QTest::mouseClick(fenetre->findChild<QPushButton *>(S(u"Load")), Qt::LeftButton);
            }
            QCoreApplication::processEvents();
            QCOMPARE(fenetre->Donnees().DernierGenerique(), -1);
            depart.release();
            QVERIFY(Presente(*fenetre));
            Comparer(Etat(*fenetre), attendu);
        }
        RemplacerOuvertureCollection({});
        RemplacerChoixFichier({});
        QCOMPARE(dialogues, 0);
        QCOMPARE(dits, QStringList());
    }

private:
    QTemporaryDir dossier_;
};

QTEST_MAIN(TestChargementAnticipe)
#include "tst_chargement_anticipe.moc"
