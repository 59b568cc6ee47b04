// The schema of the exported database. docs/export.md describes each table
// and column; a change here raises VersionSchemaSqlite.
#pragma once

namespace tirlou::sqlite {

// Every table but the full-text index. The columns of numbers come first
// and the lyrics last, so that reading a row's numbers never walks through
// its texts.
inline constexpr char kTables[] = R"sql(
CREATE TABLE collection (
  version INTEGER NOT NULL,
  date,
  dateType INTEGER NOT NULL,
  dateJours REAL,
  dernierGenerique INTEGER NOT NULL,
  dernierTitre INTEGER NOT NULL,
  complete INTEGER NOT NULL,
  arret TEXT,
  octet INTEGER NOT NULL,
  titresLus INTEGER NOT NULL,
  generiquesLus INTEGER NOT NULL
);
CREATE TABLE titres (
  id INTEGER PRIMARY KEY,
  Nom TEXT NOT NULL,
  Divers TEXT NOT NULL
);
CREATE TABLE generiques (
  id INTEGER PRIMARY KEY,
  NomFichier TEXT NOT NULL,
  DateFiche,
  DateFicheType INTEGER NOT NULL,
  DateFicheJours REAL,
  Lettre INTEGER NOT NULL,
  LettreTexte TEXT,
  Genre INTEGER NOT NULL,
  GenreTexte TEXT,
  Etat INTEGER NOT NULL,
  EtatTexte TEXT,
  AvecCredits INTEGER NOT NULL,
  TypeEmission INTEGER NOT NULL,
  TypeEmissionTexte TEXT,
  Jour INTEGER NOT NULL,
  Mois INTEGER NOT NULL,
  Annee INTEGER NOT NULL,
  AnneeDiffusion INTEGER,
  NumChaine INTEGER NOT NULL,
  Chaine TEXT,
  AutresChaines TEXT NOT NULL,
  NbEpisodes INTEGER NOT NULL,
  Duree INTEGER NOT NULL,
  AvecGenerique INTEGER NOT NULL,
  IndexTitre INTEGER REFERENCES titres(id),
  DansCollection INTEGER NOT NULL,
  Volume INTEGER,
  ParolesCrlf INTEGER NOT NULL,
  Divers2 INTEGER NOT NULL,
  Divers4 INTEGER NOT NULL,
  Divers6 INTEGER NOT NULL,
  Annexe0Valeur INTEGER NOT NULL,
  Annexe1Valeur INTEGER NOT NULL,
  Intitule TEXT NOT NULL,
  NomOriginal TEXT NOT NULL,
  Origine TEXT NOT NULL,
  Interpretes TEXT NOT NULL,
  Parolier TEXT NOT NULL,
  Compositeur TEXT NOT NULL,
  Editeur TEXT NOT NULL,
  Complement TEXT NOT NULL,
  Divers1 TEXT NOT NULL,
  Divers3 TEXT NOT NULL,
  Divers5 TEXT NOT NULL,
  Divers7 TEXT NOT NULL,
  Annexe0Texte1 TEXT NOT NULL,
  Annexe0Texte2 TEXT NOT NULL,
  Annexe0Texte3 TEXT NOT NULL,
  Annexe1Texte1 TEXT NOT NULL,
  Annexe1Texte2 TEXT NOT NULL,
  Annexe1Texte3 TEXT NOT NULL,
  Paroles TEXT NOT NULL
);
CREATE TABLE personnes (
  id INTEGER PRIMARY KEY,
  Nom TEXT NOT NULL UNIQUE
);
CREATE TABLE generiques_personnes (
  generique INTEGER NOT NULL REFERENCES generiques(id) ON DELETE CASCADE,
  role TEXT NOT NULL CHECK (role IN ('interprete', 'parolier', 'compositeur', 'editeur')),
  rang INTEGER NOT NULL,
  personne INTEGER NOT NULL REFERENCES personnes(id),
  PRIMARY KEY (generique, role, rang)
) WITHOUT ROWID;
CREATE TABLE chaines (
  id INTEGER PRIMARY KEY,
  Nom TEXT NOT NULL
);
CREATE TABLE generiques_chaines (
  generique INTEGER NOT NULL REFERENCES generiques(id) ON DELETE CASCADE,
  role TEXT NOT NULL CHECK (role IN ('principale', 'autre')),
  rang INTEGER NOT NULL,
  chaine INTEGER NOT NULL REFERENCES chaines(id),
  PRIMARY KEY (generique, rang)
) WITHOUT ROWID;
)sql";

// After the rows, which they would slow down one by one.
inline constexpr char kIndex[] = R"sql(
CREATE INDEX generiques_annee ON generiques (AnneeDiffusion);
CREATE INDEX generiques_titre ON generiques (IndexTitre);
CREATE INDEX generiques_personnes_personne ON generiques_personnes (personne, role);
CREATE INDEX generiques_chaines_chaine ON generiques_chaines (chaine, role);
)sql";

// The full-text index over the song titles and the lyrics: its texts are
// those of the entries table (external content), folded for case and
// accents.
inline constexpr char kRecherche[] = R"sql(
CREATE VIRTUAL TABLE recherche USING fts5(
  Intitule, Paroles,
  content = 'generiques', content_rowid = 'id',
  tokenize = 'unicode61 remove_diacritics 2'
);
)sql";

// The triggers that keep the full-text index in step with any change of the
// entries table.
inline constexpr char kSuivi[] = R"sql(
CREATE TRIGGER generiques_recherche_insertion AFTER INSERT ON generiques BEGIN
  INSERT INTO recherche (rowid, Intitule, Paroles) VALUES (new.id, new.Intitule, new.Paroles);
END;
CREATE TRIGGER generiques_recherche_suppression AFTER DELETE ON generiques BEGIN
  INSERT INTO recherche (recherche, rowid, Intitule, Paroles)
    VALUES ('delete', old.id, old.Intitule, old.Paroles);
END;
CREATE TRIGGER generiques_recherche_modification AFTER UPDATE OF id, Intitule, Paroles
ON generiques BEGIN
  INSERT INTO recherche (recherche, rowid, Intitule, Paroles)
    VALUES ('delete', old.id, old.Intitule, old.Paroles);
  INSERT INTO recherche (rowid, Intitule, Paroles) VALUES (new.id, new.Intitule, new.Paroles);
END;
)sql";

} // namespace tirlou::sqlite
