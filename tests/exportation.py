#!/usr/bin/env python3
"""The exports of tirlou-dump read by independent tools: every JSON export
validates against docs/export.schema.json, and every CSV export reads in
Python's csv module as one row per entry read, each of the header's width,
agreeing with the JSON.

usage: exportation.py DUMP SCHEMA SAMPLE CORPUS_DIR
"""
import csv
import io
import json
import pathlib
import subprocess
import sys

import jsonschema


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

    for e in echecs:
        print(e)
    print(f"{len(fichiers)} collections, {len(echecs)} faults")
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())
