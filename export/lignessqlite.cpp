/*
 * Fills the tables of the export database from a collection held in memory. Ecrivain runs its
 * stages in a fixed order and stops at the first that fails: titles and channels go in before the
 * entries and links whose columns refer to them. For each row with texts of the collection, the
 * shared buffer t_ is sized first, the texts are converted into it, bound without a copy, and the
 * statement is run before the buffer is used again. Credits are split into people, each stored
 * once, while link rows gather in Liens until a batch is full or Finir() is called.
 */
#include "export/lignessqlite.h"

#include <unordered_map>
#include <vector>

#include <QHash>

#include "export/champs.h"
#include "export/sortieutf8.h"
#include "export/sqlite.h"
#include "model/etiquettes.h"

namespace tirlou::sqlite {

namespace {

// The roles of the people, in the order of the entry's fields.
constexpr const char *kRoles[] = {"interprete", "parolier", "compositeur", "editeur"};

// The names of the program, turned to UTF-8 once.
class Noms {
public:
    // The key is the address, not the text, so a name must stay in place and unchanged while this
    // object lives. A null name gives null, which TexteOuNul binds as NULL.
    const QByteArray *operator()(const QString *nom)
    {
        if (!nom)
            return nullptr;
        auto [it, nouveau] = utf8_.try_emplace(nom);
        if (nouveau)
            it->second = nom->toUtf8();
        // Elements of an unordered_map don't move when it grows, so the pointers already bound for
        // a row outlast the names added after them.
        return &it->second;
    }

private:
    std::unordered_map<const QString *, QByteArray> utf8_;
};

// The lines of a credit, each a person: their ends CR LF, LF or CR, the
// blanks around a name left out, an empty line no one.
template <class F> void Personnes(QByteArrayView champ, F f)
{
    const qsizetype n = champ.size();
    // The bound is <= so that an empty last line ends the loop normally. With "A\r\nB", n is 4:
    // the first pass gives "A" and moves debut to 3, the second gives "B" and sets it to 5.
    for (qsizetype debut = 0; debut <= n;) {
        qsizetype fin = debut;
        while (fin < n && champ[fin] != '\r' && champ[fin] != '\n')
            ++fin;
        qsizetype a = debut, b = fin;
        while (a < b && (champ[a] == ' ' || champ[a] == '\t'))
            ++a;
        while (b > a && (champ[b - 1] == ' ' || champ[b - 1] == '\t'))
            --b;
        if (b > a)
            f(champ.sliced(a, b - a));
        if (fin + 1 < n && champ[fin] == '\r' && champ[fin + 1] == '\n')
            ++fin;
        debut = fin + 1;
    }
}

// The rows of a link table (entry, role, rank, person or channel), written
// a batch at a time: a statement a row would cost more than the row.
class Liens {
public:
    // Sql() reads table_, so table_ must stay declared before lot_: members are initialised in the
    // order of their declaration.
    Liens(sqlite3 *db, const char *table) : db_(db), table_(table), lot_(db, Sql(kLot).constData())
    {
    }

    // True may only mean that the row is waiting; an error in it appears when its batch is
    // written. The pointer `role` is kept as it is, so it must outlive the batch, as a string
    // literal does.
    bool Ajouter(qint64 generique, const char *role, int rang, qint64 cible)
    {
        lignes_.push_back({generique, role, rang, cible});
        return qsizetype(lignes_.size()) < kLot || Ecrire(lot_);
    }
    // The last rows, fewer than a batch.
    bool Finir()
    {
        // Sql() writes one group of parameters even for 0 rows, so the empty case has to leave
        // here.
        if (lignes_.empty())
            return true;
        // The number of rows is fixed in the statement's text, so the rest needs one of its own:
        // 600 links make two batches of 256, then one of 88.
        Requete reste(db_, Sql(qsizetype(lignes_.size())).constData());
        return Ecrire(reste);
    }

private:
    struct Ligne {
        qint64 generique;
        const char *role;
        int rang;
        qint64 cible;
    };
    // Four parameters a row make 1024 in a batch, a number that must stay under SQLite's limit for
    // one statement.
    static constexpr qsizetype kLot = 256;

    QByteArray Sql(qsizetype n) const
    {
        QByteArray sql = QByteArray("INSERT INTO ") + table_ + " VALUES (?,?,?,?)";
        for (qsizetype i = 1; i < n; ++i)
            sql += ",(?,?,?,?)";
        return sql;
    }
    // `q` must have exactly as many groups as there are rows waiting. Clearing them before the run
    // is possible because the numbers are copied when bound and the role texts lie outside the
    // vector.
    bool Ecrire(Requete &q)
    {
        for (const Ligne &l : lignes_)
            q.Entier(l.generique).Texte(l.role).Entier(l.rang).Entier(l.cible);
        lignes_.clear();
        return q.Executer();
    }

    sqlite3 *const db_;
    const char *const table_;
    Requete lot_;
    std::vector<Ligne> lignes_;
};

class Ecrivain {
public:
    Ecrivain(sqlite3 *db, const Collection &c, const RapportLecture &r) : db_(db), c_(c), r_(r) { }

    bool Ecrire() { return Entete() && Titres() && Chaines() && Generiques(); }

private:
    // A variant in three columns: its value (ISO 8601 for a date, a text,
    // a number, or null), its type, and its day count when it is a date.
    void Variant3(Requete &q, const Variant &v)
    {
        // `valeur` is gone before the caller runs the statement, so the ISO text is bound from its
        // copy in t_. Every path binds exactly three parameters, or the columns after them would
        // shift.
        const Valeur valeur = ValeurDe(v);
        switch (valeur.sorte) {
        case Valeur::Rien: q.Nul(); break;
        case Valeur::Texte: q.Texte(t_.Ajouter(v.Texte)); break;
        case Valeur::Date: q.Texte(t_.Ajouter(valeur.iso)); break;
        case Valeur::Nombre: q.Reel(v.Nombre); break;
        }
        q.Entier(v.Type);
        if (v.Type == VarDate)
            q.Reel(v.Nombre);
        else
            q.Nul();
    }

    bool Entete()
    {
        Requete q(db_, "INSERT INTO collection VALUES (?,?,?,?,?,?,?,?,?,?,?)");
        // The 32 bytes leave room for the ISO form of the date, which the size of Texte doesn't
        // count.
        t_.Preparer(c_.LaDate.Texte.size() + 32);
        q.Entier(c_.VersionBase);
        Variant3(q, c_.LaDate);
        q.Entier(c_.DernierGenerique()).Entier(c_.DernierTitre());
        q.Entier(r_.Cause == Arret::Aucun ? 1 : 0);
        if (r_.Cause == Arret::FinPrematuree)
            q.Texte("fin prématurée");
        else if (r_.Cause == Arret::Illisible)
            q.Texte("donnée illisible");
        else
            q.Nul();
        q.Entier(r_.Position).Entier(c_.Titres.Stockes()).Entier(c_.Generiques.Stockes());
        return q.Executer();
    }

    bool Titres()
    {
        Requete q(db_, "INSERT INTO titres VALUES (?,?,?)");
        for (qsizetype i = 0; i < c_.Titres.Stockes(); ++i) {
            const Titre &t = c_.Titres[i];
            t_.Preparer(t.Nom.size() + t.Divers.size());
            if (!q.Entier(i).Texte(t_.Ajouter(t.Nom)).Texte(t_.Ajouter(t.Divers)).Executer())
                return false;
        }
        // With no title the loop never runs the statement, and only this tells whether it could be
        // prepared.
        return q.Prete();
    }

    bool Chaines()
    {
        Requete q(db_, "INSERT INTO chaines VALUES (?,?)");
        // The index becomes the id that the rows of generiques_chaines refer to.
        for (std::size_t i = 0; i < NomsChaines.size(); ++i)
            if (!q.Entier(qint64(i)).Texte(*noms_(&NomsChaines[i])).Executer())
                return false;
        return true;
    }

    bool Generiques()
    {
        Requete ligne(db_, "INSERT INTO generiques VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                           "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Requete personne(db_, "INSERT INTO personnes VALUES (?,?)");
        Liens personnes(db_, "generiques_personnes");
        Liens chaines(db_, "generiques_chaines");
        // A person's id by their name's bytes.
        QHash<QByteArray, qint64> ids;
        for (qsizetype i = 0; i < c_.Generiques.Stockes(); ++i) {
            const Generique &g = c_.Generiques[i];
            if (!Generique1(ligne, g, i))
                return false;

            bool ok = true;
            const AuteursGenerique &a = g.Auteurs;
            // Same order as kRoles: the index picks both the credit and its role.
            const QByteArrayView credits[] = {a.Interpretes, a.Parolier, a.Compositeur, a.Editeur};
            for (int role = 0; role < 4; ++role) {
                int rang = 0;
                Personnes(credits[role], [&](QByteArrayView nom) {
                    // The lookup borrows the bytes without copying them; the insertion below makes
                    // a real copy, since the key has to outlive this call.
                    auto id = ids.find(QByteArray::fromRawData(nom.data(), nom.size()));
                    if (id == ids.end()) {
                        // The size is taken before the insertion, so ids run 0, 1, 2. If the first
                        // entry credits "A" and "B" as performers and "A" as lyricist, its links
                        // hold the ids 0, 1 and 0.
                        id = ids.insert(nom.toByteArray(), ids.size());
                        // This reuses the buffer of the entry's row, which Generique1 has already
                        // run.
                        t_.Preparer(nom.size());
                        ok = ok && personne.Entier(*id).Texte(t_.Ajouter(nom)).Executer();
                    }
                    // Ranks restart at 0 for each role, so a person named twice in one credit gets
                    // two distinct rows.
                    ok = ok && personnes.Ajouter(i, kRoles[role], rang++, *id);
                });
            }

            // The first channel when it is known, rank 0; the further ones
            // after it.
            const CreditsEmission &cr = g.Credits;
            if (cr.NumChaine != 0 && NomChaine(cr.NumChaine))
                ok = ok && chaines.Ajouter(i, "principale", 0, cr.NumChaine);
            // Starts at 1 even without a first channel: the key is (generique, rang) without the
            // role, and rank 0 belongs to "principale".
            int rang = 1;
            for (int chaine : IndexAutresChaines(cr))
                ok = ok && chaines.Ajouter(i, "autre", rang++, chaine);
            if (!ok)
                return false;
        }
        // Liens writes nothing when destroyed, so without these calls the last links would be
        // lost.
        return personnes.Finir() && chaines.Finir();
    }

    // The bindings follow the column order of generiques exactly; a column added to the schema
    // needs its binding at the same place.
    bool Generique1(Requete &q, const Generique &g, qsizetype i)
    {
        const CreditsEmission &cr = g.Credits;
        const AuteursGenerique &a = g.Auteurs;
        const std::array<Annexe, 2> &x = g.Annexes;
        // Every text of the row, in the order of the table's last columns.
        const QByteArrayView textes[] = {
            g.Intitule,  cr.NomOriginal, cr.Origine,  a.Interpretes,    a.Parolier,  a.Compositeur,
            a.Editeur,   g.Complement,   g.Divers1,   g.Volume.Divers3, g.Divers5,   g.Divers7,
            x[0].Texte1, x[0].Texte2,    x[0].Texte3, x[1].Texte1,      x[1].Texte2, x[1].Texte3};
        // Everything passed to t_ below must be counted here, as growing the buffer midway would
        // invalidate the views already bound. The 32 is for the ISO date, and each further channel
        // takes at most three digits and a space.
        qsizetype taille = g.NomFichier.size() + g.DateFiche.Texte.size() + g.Paroles.size() + 32
                           + 4 * cr.AutresChaines.size();
        for (QByteArrayView s : textes)
            taille += s.size();
        t_.Preparer(taille);

        // Found early because its column comes before the lyrics. When it is true the lyrics are
        // stored without CR, and ParolesCrlf records that; lyrics with no line end count as true
        // as well.
        const bool crlf = FinsCrlf(g.Paroles);
        q.Entier(i).Texte(t_.Ajouter(g.NomFichier));
        Variant3(q, g.DateFiche);
        q.Entier(g.Lettre).TexteOuNul(noms_(NomLettre(g.Lettre)));
        q.Entier(g.Genre).TexteOuNul(noms_(NomGenre(g.Genre)));
        q.Entier(g.Etat).TexteOuNul(noms_(NomEtat(g.Etat)));
        q.Entier(g.AvecCredits);
        q.Entier(cr.TypeEmission).TexteOuNul(noms_(NomTypeEmission(cr.TypeEmission)));
        q.Entier(cr.Jour).Entier(cr.Mois).Entier(cr.Annee);
        q.Entier(AnneeDiffusion(cr));
        q.Entier(cr.NumChaine).TexteOuNul(noms_(NomChaine(cr.NumChaine)));
        QByteArray autres;
        // Through quint8, since char may be signed: the bytes 3 and 200 give "3 200", not "3 -56".
        for (char v : cr.AutresChaines)
            autres += (autres.isEmpty() ? "" : " ") + QByteArray::number(quint8(v));
        q.Texte(t_.Ajouter(autres));
        q.Entier(cr.NbEpisodes).Entier(cr.Duree);
        q.Entier(g.AvecGenerique);
        q.Entier(IndexTitreExporte(g));
        q.Entier(g.DansCollection).Entier(VolumeExporte(g));
        q.Entier(crlf ? 1 : 0);
        q.Entier(g.Divers2).Entier(g.Divers4).Entier(g.Divers6);
        q.Entier(x[0].Valeur).Entier(x[1].Valeur);
        for (QByteArrayView s : textes)
            q.Texte(t_.Ajouter(s));
        q.Texte(t_.Ajouter(g.Paroles, crlf));
        return q.Executer();
    }

    sqlite3 *const db_;
    const Collection &c_;
    const RapportLecture &r_;
    Utf8Ligne t_;
    Noms noms_;
};

} // namespace

bool EcrireLignes(sqlite3 *db, const Collection &c, const RapportLecture &r)
{
    return Ecrivain(db, c, r).Ecrire();
}

} // namespace tirlou::sqlite
