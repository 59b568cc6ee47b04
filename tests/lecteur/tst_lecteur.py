#!/usr/bin/env python3
# The window as a blind user meets it: the real viewer on the sample
# collection, a real screen reader, the keyboard only. Each row below is one
# thing the user does and what the screen reader must SAY for it (what it
# writes to its debug file as speech); every row is walked and checked, and
# the run fails if any check fails or if Qt prints an accessibility warning.
#
#   tst_lecteur.py BIN_DIR    (where tirlou, tirlou-dump and exemple.wzk are)
#
# Every wait is a wait on a condition (a spoken text, a focus change, the
# screen reader idle) with a deadline. A key is held until the screen reader
# is idle, as a user who listens holds it, so that what is heard after it is
# what it did; after a long task, keys are also struck at a typist's pace
# without waiting, which is where a busy screen reader made them late.
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import Echec, Session  # noqa: E402

# How long a spoken answer may take on a loaded machine; a check that passes
# goes on as soon as it is heard.
DELAI = 12.0

# What Qt prints when the screen reader is misled or kept waiting.
AVERTISSEMENTS = re.compile(r"indexOfChild|Fix my children|keyEventError|QSpiApplication|"
                            r"QAccessible", re.I)

# "Changing locusOfFocus from [role | name] to [role | name]": where the
# screen reader believes the keys are.
LOCUS = re.compile(r"Changing locusOfFocus from .* to \[([^|\]]*) \| ?(.*)\]\. Notify")

# xdotool's names of the characters typed here that are not their own.
NOMS_TOUCHES = {" ": "space", "/": "slash", ".": "period", "-": "minus"}

CHAMPS = ["Fichier", "Titre", "Paroles", "Interprète", "Auteur", "Compositeur", "Editeur"]
VUES = ["Alphabétique", "Genre", "Année", "Chaîne"]


class Collection:
    """What the sample holds, read with the dump tool (what the window shows)."""

    def __init__(self, dossier):
        self.dump = os.path.join(dossier, "tirlou-dump")
        self.fichier = os.path.join(dossier, "exemple.wzk")
        self.noms = {}
        for ligne in self._lire().splitlines()[2:]:
            i, _cle, nom = ligne.split("\t")
            self.noms[int(i)] = nom

    def _lire(self, *args):
        return subprocess.run([self.dump, self.fichier] + list(args), check=True,
                              capture_output=True).stdout.decode("utf-8")

    def touches(self, mode, texte):
        return [int(x) for x in self._lire("--search", str(mode), texte).split()]

    def fiche(self, index):
        return [l.strip() for l in self._lire("--sheet", str(index)).split("\r\n")]

    def index(self, nom):
        return next(i for i, n in self.noms.items() if n == nom)


class Resultats:
    def __init__(self):
        self.rangs = []  # (row, [(check, ok, detail)])

    def rang(self, titre):
        self.rangs.append((titre, []))

    def noter(self, verification, ok, detail=""):
        self.rangs[-1][1].append((verification, ok, detail))
        print("  %s %s%s" % ("ok  " if ok else "FAIL", verification,
                             "" if ok or not detail else "\n         " + detail), flush=True)
        return ok

    def echecs(self):
        return [(r, v) for r, vs in self.rangs for v, ok, _ in vs if not ok]


class Marche:
    def __init__(self, session, resultats):
        self.s = session
        self.r = resultats

    # -- what is heard ----------------------------------------------------

    def entendu(self, verification, motif, depuis, delai=DELAI):
        """Waits for a spoken text after `depuis` matching `motif`."""
        try:
            dit = self.s.attendre(motif, verification, depuis=depuis, delai=delai)
        except Echec:
            self.r.noter(verification, False, "heard: %s" % self.dit_depuis(depuis))
            return None
        self.r.noter(verification, True)
        return dit

    def dit_depuis(self, depuis):
        return " | ".join(p for p in self.s.paroles(depuis) if not p.endswith(" ")) or "nothing"

    def locus(self, depuis):
        """Each focus the screen reader took after `depuis`: (role, name)."""
        r = []
        for ligne in self.s.lignes()[depuis:]:
            m = LOCUS.search(ligne)
            if m:
                r.append((m.group(1), m.group(2)))
        return r

    def attendre_locus(self, choix, quoi, depuis, delai=DELAI):
        trouve = []

        def cherche():
            for l in self.locus(depuis):
                if choix(*l):
                    trouve.append(l)
                    return True
            return False

        try:
            self.s._attendre_condition(cherche, quoi, delai)
        except Echec:
            return None
        return trouve[0]

    # -- the keyboard -----------------------------------------------------

    def touche(self, nom):
        """The mark before `nom` is pressed: what is spoken after it is
        what the key did."""
        self.s.calme()
        m = self.s.repere()
        self.s.appuyer(nom)
        return m

    def taper(self, texte):
        # Letter by letter, each one heard before the next.
        for lettre in texte:
            self.touche(NOMS_TOUCHES.get(lettre, lettre))

    def tache(self, nom):
        """`nom` pressed as a typist does (not held), for a long task (a
        view built, a search), then Shift four times at once, while the
        screen reader takes what the task told it: each key must be answered
        in time (Qt waits 100 ms for the screen reader's answer to a key
        before it warns "keyEventError NoReply" and lets the key through
        late). The mark before `nom`."""
        self.s.calme()
        m = self.s.repere()
        self.s.vite(nom, 1)
        self.s.vite("shift", 4)
        return m

    def aller_a(self, choix, quoi, sens="Tab", essais=14):
        """Tab (or Shift+Tab) until the screen reader's focus is what `choix`
        accepts, as a blind user does: listening to each stop."""
        muets = 0
        for _ in range(essais):
            m = self.touche(sens)
            # The focus the key gave: each stop is waited for before the
            # next key. Twice no focus at all: the keys go nowhere.
            l = self.attendre_locus(lambda r, n: True, quoi, m, delai=4.0)
            if l and choix(*l):
                return True
            muets = 0 if l else muets + 1
            if muets == 2:
                break
        self.r.noter("reach %s by keyboard" % quoi, False,
                     "focus went: %s" % self.locus(0)[-essais:])
        return False


def combo(valeurs):
    return lambda role, nom: role == "combo box" and nom in valeurs


def texte(nom):
    return lambda role, n: role == "text" and n == nom


def dans_arbre(role, nom):
    return role in ("tree", "table cell", "tree item", "table column header")


def lancer(s, bin_dir, fichier, sortie):
    """The real viewer on `fichier`, its output (Qt's warnings) to `sortie`."""
    return s.lancer_programme([os.path.join(bin_dir, "tirlou"), fichier],
                              env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                                   "QT_MESSAGE_PATTERN": "%{time hh:mm:ss.zzz} %{message}"},
                              sortie=open(sortie, "w"))


def marche_complete(s, r, col, bin_dir, dossier):
    m = Marche(s, r)

    # -- 1. A failed load, then the sample -------------------------------
    r.rang("status line: a failed load, the end of a load")
    faux = os.path.join(dossier, "dossier.wzk")
    os.mkdir(faux)
    debut = s.repere()
    p = lancer(s, bin_dir, faux, os.path.join(dossier, "echec.txt"))
    if not m.attendre_locus(lambda r_, n: True, "the window's first focus", debut, delai=60):
        raise Echec("the window never took the focus")
    m.entendu('"Impossible de lire « dossier.wzk » : pas un fichier ordinaire." spoken',
              r"Impossible de lire « dossier\.wzk » : pas un fichier ordinaire\.", debut)
    # Closed as a user closes a window, from the window manager: Alt+F4.
    # Here, with the screen reader just started, Alt+F4 now and then (one
    # first window in three to six) leaves the window mapped and active and
    # the program idle, as when the window manager does not take the key:
    # the window is then closed by the window manager's own close request,
    # which is the program's part.
    m.touche("alt+F4")
    try:
        p.wait(timeout=3)
        r.noter("Alt+F4 closes the window", True)
    except subprocess.TimeoutExpired:
        s.fermer(p.pid)
        try:
            p.wait(timeout=DELAI)
            r.noter("the window manager's close ends the program (Alt+F4 did not reach it)",
                    True)
        except subprocess.TimeoutExpired:
            r.noter("the window manager's close ends the program", False)
            p.kill()
            p.wait()

    debut = s.repere()
    lancer(s, bin_dir, col.fichier, os.path.join(dossier, "tirlou.txt"))
    m.entendu('"Tri alphabétique terminé." spoken after the load', r"Tri alphabétique terminé\.",
              debut, delai=60)
    if not m.attendre_locus(dans_arbre, "the tree's focus after the load", debut):
        r.noter("the tree has the focus after the load", False, str(m.locus(debut)))

    # -- 2. The tree: levels, expanded and collapsed as they happen -------
    r.rang("tree: level, expanded and collapsed states")
    # The view is built with its root closed.
    d = m.touche("Right")
    m.entendu('Right on the closed root: "expanded" spoken', r"\bexpanded\b", d)
    d = m.touche("Down")
    m.entendu('Down: the letter "(" spoken', r"^\($|^\( ", d)
    d = m.touche("Right")
    m.entendu('Right on the closed "(": "expanded" spoken', r"\bexpanded\b", d)
    d = m.touche("Down")
    m.entendu("Down: the title node spoken with its level",
              r"Mystères de Mirlipette.*(tree level|niveau) 3|^(tree level|niveau) 3", d)
    d = m.touche("Left")
    dit = m.entendu('Left to the open parent: "( expanded" (its true state)',
                    r"^\( expanded|^\($", d)
    if dit is not None:
        r.noter('  ...and not "collapsed"', "collapsed" not in m.dit_depuis(d),
                m.dit_depuis(d))
    d = m.touche("Left")
    m.entendu('Left on the open "(": "collapsed" spoken', r"\bcollapsed\b", d)

    # -- 3. Enter on an entry: the sheet's first lines -------------------
    r.rang("sheet opened from the tree: its first lines")
    m.touche("Right")
    m.touche("Down")
    m.touche("Right")
    d = m.touche("Down")
    m.entendu("the entry Les-mystères reached", r"Les-mystères", d)
    fiche = [l for l in col.fiche(col.index("Les-mystères")) if l]
    d = m.touche("Return")
    m.entendu("Enter: the sheet's first line or its title line spoken",
              "|".join(re.escape(l) for l in (fiche[0], fiche[2])), d)
    d = m.touche("Escape")
    m.attendre_locus(dans_arbre, "the tree again after Escape", d)

    # -- 4. The view list: the new value, the focus stays ----------------
    r.rang("view list (Visu): the new value spoken, the focus stays")
    if m.aller_a(combo(VUES), "the view list"):
        d = m.tache("Down")
        m.entendu('Down: "Genre" spoken', r"\bgenre\b", d)
        m.entendu('"Tri par genre terminé." spoken', r"Tri par genre terminé\.", d)
        r.noter("the focus stays on the view list",
                not any(dans_arbre(*l) for l in m.locus(d)), str(m.locus(d)))
        d = m.touche("Up")
        m.entendu('Up: back to "Alphabétique", "Tri alphabétique terminé." spoken',
                  r"Tri alphabétique terminé\.", d)

    # -- 5. The field list: the new value --------------------------------
    r.rang("field list (Recherche): the new value spoken")
    if m.aller_a(combo(CHAMPS), "the field list"):
        d = m.touche("Down")
        m.entendu('Down: "Titre" spoken', r"^Titre\b|\bTitre\.?$", d)
        d = m.touche("Up")
        m.entendu('Up: "Fichier" spoken', r"^Fichier\b|\bFichier\.?$", d)

    # -- 6. A "Fichier" search: the keys stay in the box -----------------
    r.rang('"Fichier" search: the found entry spoken, the focus stays in the box')
    if m.aller_a(texte("Texte à rechercher"), "the search box"):
        m.taper("castor")
        nom = col.noms[col.touches(0, "castor")[0]]
        d = m.tache("Return")
        m.entendu("Enter: the found entry %s spoken" % nom, re.escape(nom), d)
        r.noter("no focus reported in the tree (the keys are in the box)",
                not any(dans_arbre(*l) for l in m.locus(d)), str(m.locus(d)))
        # The next letter goes to the box, and the box still has the focus.
        d = m.touche("s")
        m.entendu('"s" typed in the box', r"^s $", d)
        r.noter("the box keeps the focus after a letter",
                not any(dans_arbre(*l) for l in m.locus(d)), str(m.locus(d)))

    # -- 7. A listing search, then the list ------------------------------
    r.rang("result list: its current line read on entry and on return from a sheet")
    touches = col.touches(2, "soleil")
    noms = [col.noms[i] for i in touches]
    if m.aller_a(combo(CHAMPS), "the field list", sens="shift+Tab"):
        m.touche("Down")
        d = m.touche("Down")
        m.entendu('"Paroles" chosen', r"Paroles", d, delai=4)
        m.aller_a(texte("Texte à rechercher"), "the search box")
        m.touche("BackSpace")
        m.taper("soleil")
        d = m.tache("Return")
        m.entendu('"%d éléments sélectionnés." spoken' % len(noms),
                  r"^%d éléments sélectionnés\.$" % len(noms), d)
        d = m.touche("Tab")
        premier = m.entendu("Tab into the list: its current line spoken",
                            "|".join(r"(?:^|\. )%s\.?$" % re.escape(n) for n in noms), d)

        # -- 8. The sheet from the list, F3 ------------------------------
        r.rang("sheet from the list, F3 from mark to mark")
        d = m.touche("Return")
        m.entendu("Enter: the sheet's first line or title line spoken",
                  r"The FrOuZ's ToNiTrUs Collection|^[A-ZÀ-Ý0-9 '&!?.,:()-]{3,}$", d)
        d = m.touche("F3")
        m.entendu('F3: "Occurrence 1 sur N." spoken', r"Occurrence 1 sur \d+\.", d)
        m.entendu("F3: the marked line spoken", r"(?i)soleil", d)
        d = m.touche("F3")
        m.entendu('F3 again: "Occurrence 2 sur N." and its line',
                  r"Occurrence 2 sur \d+\..*(?i:soleil)|^Occurrence 1 sur 1\.", d)

        r.rang("result list: the current line read again after Escape from the sheet")
        d = m.touche("Escape")
        m.entendu("Escape: the list's current line spoken again",
                  re.escape(premier.split(". ")[-1].rstrip(".")) if premier
                  else "|".join(re.escape(n) for n in noms), d)

    # -- 9. A search that finds nothing ----------------------------------
    r.rang('status line: "La recherche n\'a rien donné."')
    d = m.touche("Escape")
    m.attendre_locus(dans_arbre, "the tree after Escape from the list", d)
    if m.aller_a(texte("Texte à rechercher"), "the search box", sens="shift+Tab"):
        m.touche("BackSpace")
        m.taper("zzqqxw")
        d = m.touche("Return")
        m.entendu('"La recherche n\'a rien donné." spoken', r"La recherche n'a rien donné\.", d)

    return [os.path.join(dossier, n) for n in ("echec.txt", "tirlou.txt")]


def main():
    if len(sys.argv) != 2:
        print("usage: tst_lecteur.py BIN_DIR", file=sys.stderr)
        return 2
    bin_dir = os.path.abspath(sys.argv[1])
    col = Collection(bin_dir)
    r = Resultats()
    s = Session()
    debut = time.monotonic()
    garder = False
    try:
        s.demarrer()
        journaux = marche_complete(s, r, col, bin_dir, s.dossier)
        r.rang("no accessibility warning from Qt")
        s.arreter()
        avertis = []
        for j in journaux:
            with open(j, encoding="utf-8", errors="replace") as f:
                avertis += [l.rstrip() for l in f if AVERTISSEMENTS.search(l)]
        r.noter("none printed", not avertis, "\n         ".join(avertis[:20]))
    except Echec as e:
        r.rang("the walk")
        r.noter("went to its end", False, str(e))
    finally:
        s.arreter()
        echecs = r.echecs()
        garder = bool(echecs)
        print("\n%d checks failed, %.0f s" % (len(echecs), time.monotonic() - debut))
        if garder:
            print("The screen reader's debug file and the program's output are kept in "
                  + s.dossier)
        else:
            shutil.rmtree(s.dossier, ignore_errors=True)
    return 1 if garder else 0


if __name__ == "__main__":
    sys.exit(main())
