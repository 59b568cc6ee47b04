#!/usr/bin/env python3
"""The exports of tirlou-dump read by independent tools: every JSON export
validates against docs/export.schema.json, every CSV export reads in
Python's csv module as one row per entry read, each of the header's width,
and every database export reads in Python's sqlite3 module as one row per
title and entry read, all agreeing with the JSON.

usage: exportation.py DUMP SCHEMA SAMPLE CORPUS_DIR
"""
import csv
import io
import json
import pathlib
import re
import sqlite3
import subprocess
import sys
import tempfile

import jsonschema

# The schema's version, PRAGMA user_version (VersionSchemaSqlite).
VERSION_BASE = 1


def gens(credit):
    """The people of a credit as the database splits them: a line each."""
    return [n.strip(" \t") for n in re.split(r"\r\n|\r|\n", credit) if n.strip(" \t")]


def base(dump, fichier, dossier, j):
    """The database export of `fichier`, read back and compared with its JSON `j`."""
    echecs = []
    chemin = pathlib.Path(dossier) / (fichier.stem + ".db")
    p = subprocess.run([dump, str(fichier), "--export", "sqlite", str(chemin)],
                       capture_output=True, check=False)
    if p.returncode != 0 or p.stdout:
        return [f"{fichier.name}: sqlite export: exit {p.returncode}, {p.stderr.decode()}"]
    nom = fichier.name
    with sqlite3.connect(chemin) as db:
        if db.execute("PRAGMA user_version").fetchone()[0] != VERSION_BASE:
            echecs.append(f"{nom}: user_version is not {VERSION_BASE}")
        lecture = j["lecture"]
        entete = db.execute("SELECT version, dernierGenerique, dernierTitre, complete, arret, "
                            "octet, titresLus, generiquesLus FROM collection").fetchall()
        attendu = (j["entete"]["version"], j["entete"]["dernierGenerique"],
                   j["entete"]["dernierTitre"], int(lecture["complete"]), lecture["arret"],
                   lecture["octet"], lecture["titresLus"], lecture["generiquesLus"])
        if entete != [attendu]:
            echecs.append(f"{nom}: collection {entete} for {attendu}")
        titres = db.execute("SELECT id, Nom, Divers FROM titres ORDER BY id").fetchall()
        if titres != [(i, t["Nom"], t["Divers"]) for i, t in enumerate(j["titres"])]:
            echecs.append(f"{nom}: the titles differ from the JSON")
        db.row_factory = sqlite3.Row
        rangs = db.execute("SELECT * FROM generiques ORDER BY id").fetchall()
        if len(rangs) != len(j["generiques"]):
            echecs.append(f"{nom}: {len(rangs)} entries for {len(j['generiques'])}")
        for g, r in zip(j["generiques"], rangs):
            cr, a, v = g["Credits"], g["Auteurs"], g["Volume"]
            attendu = {
                "id": g["index"], "NomFichier": g["NomFichier"], "Divers1": g["Divers1"],
                "DateFiche": g["DateFiche"]["valeur"], "DateFicheType": g["DateFiche"]["type"],
                "Lettre": g["Lettre"]["numero"], "LettreTexte": g["Lettre"]["texte"],
                "Genre": g["Genre"]["numero"], "GenreTexte": g["Genre"]["texte"],
                "Etat": g["Etat"]["numero"], "EtatTexte": g["Etat"]["texte"],
                "Intitule": g["Intitule"], "Paroles": g["Paroles"],
                "ParolesCrlf": int(g["ParolesCrlf"]), "Complement": g["Complement"],
                "AvecCredits": g["AvecCredits"], "TypeEmission": cr["TypeEmission"]["numero"],
                "TypeEmissionTexte": cr["TypeEmission"]["texte"],
                "NomOriginal": cr["NomOriginal"], "Jour": cr["Jour"], "Mois": cr["Mois"],
                "Annee": cr["Annee"], "AnneeDiffusion": cr["AnneeDiffusion"],
                "NumChaine": cr["NumChaine"]["numero"], "Chaine": cr["NumChaine"]["texte"],
                "AutresChaines": " ".join(map(str, cr["AutresChaines"]["valeurs"])),
                "Origine": cr["Origine"], "NbEpisodes": cr["NbEpisodes"], "Duree": cr["Duree"],
                "AvecGenerique": g["AvecGenerique"], "Interpretes": a["Interpretes"],
                "Parolier": a["Parolier"], "Compositeur": a["Compositeur"],
                "Editeur": a["Editeur"], "Divers2": g["Divers2"],
                "IndexTitre": g["IndexTitre"]["index"], "DansCollection": g["DansCollection"],
                "Volume": v["volume"], "Divers3": v["Divers3"], "Divers4": g["Divers4"],
                "Divers5": g["Divers5"], "Divers6": g["Divers6"], "Divers7": g["Divers7"],
            }
            for n, x in enumerate(g["Annexes"]):
                attendu[f"Annexe{n}Valeur"] = x["Valeur"]
                for t in ("Texte1", "Texte2", "Texte3"):
                    attendu[f"Annexe{n}{t}"] = x[t]
            attendu["DateFicheJours"] = g["DateFiche"].get("jours")
            for col, val in attendu.items():
                # The same value of the same type: 1 is not "1". A real is a
                # real, though the JSON writes 37100.0 as 37100.
                if isinstance(r[col], float) and type(val) is int:
                    val = float(val)
                if r[col] != val or type(r[col]) is not type(val):
                    echecs.append(f"{nom}: entry {g['index']}: {col} is {r[col]!r}, "
                                  f"the JSON says {val!r}")
            if set(r.keys()) != set(attendu):
                echecs.append(f"{nom}: columns {set(r.keys()) ^ set(attendu)} beyond the JSON's")
        # Each credit's people, and each channel named, linked with its role.
        db.row_factory = None
        liens = db.execute("SELECT gp.generique, gp.role, gp.rang, p.Nom FROM "
                           "generiques_personnes gp JOIN personnes p ON p.id = gp.personne "
                           "ORDER BY 1, 2, 3").fetchall()
        roles = {"interprete": "Interpretes", "parolier": "Parolier",
                 "compositeur": "Compositeur", "editeur": "Editeur"}
        attendu = sorted((g["index"], role, rang, nom)
                         for g in j["generiques"] for role, champ in roles.items()
                         for rang, nom in enumerate(gens(g["Auteurs"][champ])))
        if liens != attendu:
            echecs.append(f"{nom}: the people's links differ from the JSON's credits")
        chaines = db.execute("SELECT gc.generique, gc.role, c.Nom FROM generiques_chaines gc "
                             "JOIN chaines c ON c.id = gc.chaine ORDER BY gc.generique, gc.rang"
                             ).fetchall()
        attendu = []
        for g in j["generiques"]:
            principale = g["Credits"]["NumChaine"]
            if principale["numero"] != 0 and principale["texte"] is not None:
                attendu.append((g["index"], "principale", principale["texte"]))
            attendu += [(g["index"], "autre", n) for n in g["Credits"]["AutresChaines"]["noms"]]
        if chaines != attendu:
            echecs.append(f"{nom}: the channels' links differ from the JSON's")
        if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
            echecs.append(f"{nom}: integrity_check fails")
        try:
            db.execute("INSERT INTO recherche (recherche, rank) VALUES ('integrity-check', 1)")
        except sqlite3.DatabaseError as e:
            echecs.append(f"{nom}: the full-text index disagrees with the entries: {e}")
    return echecs


def exporter(dump, fichier, forme):
    p = subprocess.run([dump, str(fichier), "--export", forme], capture_output=True, check=False)
    if p.returncode != 0:
        raise AssertionError(f"{fichier}: exit {p.returncode}: {p.stderr.decode()}")
    return p.stdout, p.stderr.decode("utf-8")


def main():
    dump, schema_chemin, exemple, corpus = sys.argv[1:5]
    schema = json.loads(pathlib.Path(schema_chemin).read_text(encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    valideur = jsonschema.Draft202012Validator(schema)

    fichiers = [pathlib.Path(exemple)] + sorted(pathlib.Path(corpus).glob("*.wzk"))
    echecs = []
    dossier = tempfile.mkdtemp(prefix="tirlou-export-")
    for f in fichiers:
        sortie, erreurs = exporter(dump, f, "json")
        doc = json.loads(sortie.decode("utf-8"))
        for e in valideur.iter_errors(doc):
            echecs.append(f"{f.name}: {'/'.join(map(str, e.absolute_path))}: {e.message}")
        lecture = doc["lecture"]
        # A damaged file says on stderr where reading stopped, as the dump does.
        if lecture["complete"] == bool(erreurs):
            echecs.append(f"{f.name}: complete={lecture['complete']} but stderr {erreurs!r}")
        if not lecture["complete"] and str(lecture["octet"]) not in erreurs:
            echecs.append(f"{f.name}: stderr does not name byte {lecture['octet']}: {erreurs!r}")
        if len(doc["generiques"]) != lecture["generiquesLus"]:
            echecs.append(f"{f.name}: {len(doc['generiques'])} entries, {lecture['generiquesLus']} read")

        brut, _ = exporter(dump, f, "csv")
        lignes = list(csv.reader(io.StringIO(brut.decode("utf-8"), newline="")))
        entete, rangs = lignes[0], lignes[1:]
        if len(rangs) != len(doc["generiques"]):
            echecs.append(f"{f.name}: {len(rangs)} CSV rows for {len(doc['generiques'])} entries")
        for i, rang in enumerate(rangs):
            if len(rang) != len(entete):
                echecs.append(f"{f.name}: row {i} has {len(rang)} fields, the header {len(entete)}")
                continue
            g = dict(zip(entete, rang))
            j = doc["generiques"][i]
            for champ in ("NomFichier", "Intitule", "Paroles", "Complement"):
                if g[champ] != j[champ]:
                    echecs.append(f"{f.name}: row {i}: {champ} differs from the JSON")
            if g["Interpretes"] != j["Auteurs"]["Interpretes"]:
                echecs.append(f"{f.name}: row {i}: Interpretes differs from the JSON")
            # Numbers counted as in the JSON: a title's index from 0, a volume
            # from 1, nothing where there is none.
            for champ, valeur in (("IndexTitre", j["IndexTitre"]["index"]),
                                  ("Volume", j["Volume"]["volume"]),
                                  ("AnneeDiffusion", j["Credits"]["AnneeDiffusion"])):
                if g[champ] != ("" if valeur is None else str(valeur)):
                    echecs.append(f"{f.name}: row {i}: {champ} {g[champ]!r}, JSON {valeur!r}")
        echecs += base(dump, f, dossier, doc)
        if f == fichiers[0] and len(rangs) != 350:
            echecs.append(f"{f.name}: {len(rangs)} rows, the sample has 350 entries")

    # A format the tool does not know is a bad argument.
    for arguments in (["--export", "xml"], ["--export"], ["--export", "json", "csv"]):
        p = subprocess.run([dump, exemple] + arguments, capture_output=True, check=False)
        if p.returncode != 2 or p.stdout:
            echecs.append(f"{' '.join(arguments)}: exit {p.returncode}, {len(p.stdout)} bytes out")

    # An export that cannot be written (a full disk) is no success.
    if pathlib.Path("/dev/full").exists():
        with open("/dev/full", "wb") as plein:
            p = subprocess.run([dump, exemple, "--export", "json"], stdout=plein,
                               stderr=subprocess.PIPE, check=False)
        if p.returncode != 1 or "impossible d'écrire".encode() not in p.stderr:
            echecs.append(f"export to a full disk: exit {p.returncode}, {p.stderr!r}")

    for f in pathlib.Path(dossier).iterdir():
        f.unlink()
    pathlib.Path(dossier).rmdir()

    for e in echecs:
        print(e)
    print(f"{len(fichiers)} collections, {len(echecs)} faults")
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())
