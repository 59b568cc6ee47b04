"""The real viewer on Wayland, end to end, as a user meets it: started with a
collection under weston, read over the accessibility bus as a screen reader
reads it, driven with real keys and clicks through the compositor.

    bout_en_bout.py [--scale=N] TIRLOU TIRLOU_DUMP TIRLOU_GLISSER SAMPLE DROPPED

Run inside a session bus of its own (dbus-run-session). Checks, against what
tirlou-dump prints of the same files: the title and the app id the
compositor holds, the tree, a sheet, a listing, F1's dialog and the help
box with the window as their parent (each maximised from its title bar, then
closed), a file dropped from another program, and a click on the maximise
button of the title bar, after which the program is alive, answers keys and
shows every control whole, where it was; back to its own size after.
With TIRLOU_CAPTURES=FOLDER, the screenshots of docs/ are written there.
"""

import collections
import importlib.util
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The sources stay as they are: no bytecode written beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compositeur import Compositeur, ErreurCompositeur, attendre  # noqa: E402

TITRE = "Version 0.0 (Build 2)"
ID = "org.example.tirlou"
BLEU = "#3296FF"


class Echec(AssertionError):
    pass


def verifier(condition, message):
    if not condition:
        raise Echec(message)


def egal(obtenu, attendu, quoi):
    verifier(obtenu == attendu, "%s : %r au lieu de %r" % (quoi, obtenu, attendu))


# What tirlou-dump prints: the same code as the viewer's.

class Dump:
    def __init__(self, programme):
        self.programme = programme

    def __call__(self, fichier, *args):
        r = subprocess.run([self.programme, fichier] + [str(a) for a in args],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True)
        return r.stdout.decode("utf-8")

    def arbre(self, fichier, vue=0):
        """[(depth, text)] of every node, in the viewer's order."""
        lignes = self(fichier, "--view", vue).rstrip("\n").split("\n")
        return [(int(l.split("\t")[0]), l.split("\t", 2)[2]) for l in lignes]

    def entetes(self, fichier):
        """The version and total labels, then {index: (key, display name)}."""
        lignes = self(fichier).rstrip("\n").split("\n")
        entrees = {}
        for l in lignes[2:]:
            i, cle, nom = l.split("\t", 2)
            entrees[int(i)] = (cle, nom)
        return lignes[0], lignes[1], entrees


# The accessibility bus.

def bus_accessibilite(env):
    """Starts the accessibility bus in this session; pyatspi talks to it."""
    lanceur = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return lanceur


class Lecteur:
    """The window as a screen reader reads it."""

    def __init__(self, pid):
        import pyatspi
        self.at = pyatspi
        self.pid = pid
        self.app = attendre(self._application, 20, "l'application sur le bus d'accessibilité")
        self.cadre = attendre(lambda: self.fenetre(TITRE), 10, "la fenêtre sur le bus")

    def _application(self):
        for app in self.at.Registry.getDesktop(0):
            try:
                if app and app.get_process_id() == self.pid:
                    return app
            except Exception:
                pass
        return None

    def fenetre(self, nom):
        """The top window of that title."""
        for c in self.app:
            if c and c.name == nom:
                return c
        return None

    def fond(self):
        """The client area below the menu bar: the filler holding the controls."""
        for c in self.cadre:
            if c.getRoleName() == "filler" and c.childCount > 10:
                return c
        raise Echec("pas de zone des contrôles")

    def controle(self, nom, role=None):
        for c in self.fond():
            if c.name == nom and (role is None or c.getRoleName() == role):
                return c
        raise Echec("pas de contrôle %r" % nom)

    def role(self, role):
        for c in self.fond():
            if c.getRoleName() == role:
                return c
        raise Echec("pas de contrôle de rôle %r" % role)

    def etats(self, objet):
        return {self.at.stateToString(s) for s in objet.getState().getStates()}

    def place(self, objet):
        e = objet.queryComponent().getExtents(self.at.WINDOW_COORDS)
        return (e.x, e.y, e.width, e.height)

    def arbre(self):
        """[(depth, text)] of the rows the tree shows, depth from the indentation."""
        arbre = self.role("tree")
        rangs = []
        for i in range(arbre.childCount):
            c = arbre.getChildAtIndex(i)
            if c.getRoleName() == "table cell":
                rangs.append((self.place(c)[0], c.name))
        if not rangs:
            return []
        bords = sorted({x for x, _ in rangs})
        pas = bords[1] - bords[0] if len(bords) > 1 else 1
        return [((x - bords[0]) // pas, texte) for x, texte in rangs]

    def texte(self, objet):
        t = objet.queryText()
        return t.getText(0, t.characterCount)

    def montres(self):
        """{name: place} of the controls a user sees."""
        vus = {}
        for c in self.fond():
            if "showing" in self.etats(c) and c.name:
                vus[c.getRoleName() + ":" + c.name] = self.place(c)
        return vus


# The protocol, as the viewer's WAYLAND_DEBUG writes it.

class Protocole:
    def __init__(self, chemin):
        self.chemin = chemin

    def lignes(self):
        with open(self.chemin, errors="replace") as f:
            return f.read().splitlines()

    def fenetres(self):
        """{title: (toplevel id, parent toplevel id or None)} as asked."""
        parents, fenetres = {}, {}
        for l in self.lignes():
            m = re.search(r"-> xdg_toplevel@(\d+)\.set_parent\(xdg_toplevel@(\d+)\)", l)
            if m:
                parents[m.group(1)] = m.group(2)
            m = re.search(r'-> xdg_toplevel@(\d+)\.set_title\("(.*)"\)', l)
            if m:
                fenetres[m.group(2)] = (m.group(1), parents.pop(m.group(1), None))
        return fenetres

    def cherche(self, motif):
        return [m for m in (re.search(motif, l) for l in self.lignes()) if m]


# Screenshots.

def pixel(image, x, y):
    r = subprocess.run(["convert", image, "-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "txt:-"],
                       stdout=subprocess.PIPE, check=True)
    m = re.search(r"#([0-9A-F]{6})", r.stdout.decode())
    return "#" + m.group(1) if m else None


def rogner(image, rect, sortie):
    x, y, l, h = rect
    subprocess.run(["convert", image, "-crop", "%dx%d+%d+%d" % (l, h, x, y), "+repage", sortie],
                   check=True)


def ecart(a, b):
    """How many pixels differ between two pictures of one size."""
    r = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%", a, b, "null:"],
                       stderr=subprocess.PIPE)
    return int(float(r.stderr.decode().split()[0]))


class Essai:
    def __init__(self, echelle, programmes, echantillon, depose):
        self.echelle = echelle
        self.tirlou, dump, self.glisser = programmes
        self.dump = Dump(dump)
        self.echantillon = echantillon
        self.depose = depose
        self.dossier = tempfile.mkdtemp(prefix="tirlou-bout-en-bout-")
        self.captures = os.environ.get("TIRLOU_CAPTURES")
        if self.captures:
            os.makedirs(self.captures, exist_ok=True)
        self.etapes = []

    def etape(self, nom):
        self.etapes.append((nom, time.monotonic()))
        print("--", nom, flush=True)

    # The window as the compositor places it.

    def surface(self, titre=TITRE):
        f = self.c.fenetres().get(titre)
        return f[2] if f else None

    def contenu(self):
        """Where the window's contents (below Qt's title bar) are on screen:
        the surface less the frame Qt draws, as wide at the bottom as at the sides."""
        x1, y1, x2, y2 = self.surface()
        _, _, l, h = self.lecteur.place(self.lecteur.cadre)
        bord = ((x2 - x1) - l) // 2
        return (x1 + bord, y2 - bord - h, l, h)

    def ecran(self, rect):
        """From logical pixels to the screenshot's."""
        return tuple(v * self.echelle for v in rect)

    def capture(self, nom):
        chemin = os.path.join(self.dossier, nom + ".png")
        self.c.capture(chemin)
        return chemin

    def photo(self, rect, nom):
        """The picture of docs/ `nom`: the screen within `rect`, the pointer
        out of the way."""
        if not self.captures:
            return
        self.c.pointer(1279, 1023)
        time.sleep(0.2)
        rogner(self.capture("photo"), self.ecran(rect), os.path.join(self.captures, nom))

    # Input through the compositor.

    def cliquer(self, x, y):
        self.c.pointer(x, y)
        time.sleep(0.05)
        self.c.xdotool("click", "1")

    def touches(self, *touches):
        for t in touches:
            self.c.xdotool("key", t)

    def activer(self):
        """The window given the keyboard, by a click on its title."""
        x1, y1, x2, _ = self.surface()
        if "active" not in self.lecteur.etats(self.lecteur.cadre):
            self.cliquer((x1 + x2) // 2 - 100, y1 + 12)
        attendre(lambda: "active" in self.lecteur.etats(self.lecteur.cadre), 10,
                 "la fenêtre active")

    def tabuler(self, objet):
        """The focus moved to `objet` with Tab, as the keyboard's user moves it."""
        for _ in range(12):
            if "focused" in self.lecteur.etats(objet):
                return
            etats = [self.lecteur.etats(c) for c in self.lecteur.fond()]
            self.touches("Tab")
            attendre(lambda: [self.lecteur.etats(c) for c in self.lecteur.fond()] != etats, 5,
                     "le focus qui passe")
        raise Echec("Tab n'amène pas le focus à %r" % objet.name)

    def vivant(self):
        verifier(self.programme.poll() is None,
                 "le programme s'est arrêté (statut %s) : %s"
                 % (self.programme.returncode, self.fin_journal()))

    def fin_journal(self):
        erreurs = [l for l in Protocole(self.journal).lignes() if "error" in l]
        return "\n".join(erreurs[-5:]) or "(pas d'erreur du protocole)"

    # The run.

    def __call__(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        # A home of its own: nothing of the user's is read or written.
        env["HOME"] = os.path.join(self.dossier, "maison")
        os.makedirs(env["HOME"])
        for v in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "QT_IM_MODULE",
                  "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR", "QT_WAYLAND_DECORATION"):
            env.pop(v, None)
        env["GSETTINGS_BACKEND"] = "memory"
        bus = bus_accessibilite(env)
        try:
            with Compositeur(self.echelle) as self.c:
                self.deroule(self.c.environnement(env))
        finally:
            bus.terminate()
            bus.wait()
        depart = self.etapes[0][1]
        for (nom, t), suivant in zip(self.etapes, self.etapes[1:] + [("fin", time.monotonic())]):
            print("   %-28s %5.2f s" % (nom, suivant[1] - t))
        print("   en tout %.1f s" % (time.monotonic() - depart))

    def deroule(self, env):
        self.etape("démarrage")
        self.journal = os.path.join(self.dossier, "protocole.log")
        env_programme = dict(env, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="1",
                             QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        with open(self.journal, "w") as journal:
            self.programme = subprocess.Popen([self.tirlou, self.echantillon], env=env_programme,
                                              stdout=journal, stderr=journal)
        try:
            self.parcours(env)
        finally:
            if self.programme.poll() is None:
                self.programme.terminate()
                self.programme.wait()

    def parcours(self, env):
        protocole = Protocole(self.journal)
        dump = self.dump
        version, total, entrees = dump.entetes(self.echantillon)

        # The title and the app id, as the compositor holds them; one
        # smallest and largest size, which says the window does not resize.
        attendre(lambda: self.surface(), 20, "la fenêtre à l'écran")
        pid, app_id, _ = self.c.fenetres()[TITRE]
        egal(pid, self.programme.pid, "le processus de la fenêtre")
        egal(app_id, ID, "l'identifiant de l'application")
        tailles = protocole.cherche(r"xdg_toplevel@\d+\.set_(min|max)_size\((\d+), (\d+)\)")
        verifier(len(tailles) >= 2 and tailles[0].group(2, 3) == tailles[1].group(2, 3),
                 "tailles limites : %s" % [t.group(0) for t in tailles])
        if self.echelle > 1:
            verifier(protocole.cherche(r"wl_surface@\d+\.set_buffer_scale\(%d\)" % self.echelle),
                     "pas de dessin à l'échelle %d" % self.echelle)

        # Started with the sample: its labels, read over the bus.
        self.etape("lecture sur le bus")
        self.lecteur = lecteur = Lecteur(self.programme.pid)
        attendre(lambda: lecteur.controle(total, "label"), 10, "le total " + total)
        lecteur.controle(version, "label")

        # Keys through the compositor: * opens every node under the first,
        # which then reads as tirlou-dump prints it.
        self.etape("arbre")
        self.activer()
        x, y, _, _ = self.contenu()
        arbre = lecteur.role("tree")
        ax, ay, al, ah = lecteur.place(arbre)
        self.c.pointer(x + ax + al - 20, y + ay + ah - 20)
        self.touches("Home", "KP_Multiply")
        attendu = dump.arbre(self.echantillon)
        attendre(lambda: len(lecteur.arbre()) == len(attendu), 10, "l'arbre ouvert")
        egal(lecteur.arbre(), attendu, "l'arbre lu sur le bus")
        self.photo(self.surface_rect(), "wayland.png" if self.echelle == 1
                   else "wayland@%dx.png" % self.echelle)

        # A sheet: the first entry, opened with Enter.
        self.etape("fiche")
        premiere = next(i for i, (p, _) in enumerate(attendu) if p == 3)
        self.touches("Home", *["Down"] * premiere, "Return")
        fiche = lecteur.controle("Fiche du générique")
        attendre(lambda: "showing" in lecteur.etats(fiche), 10, "la fiche")
        index = next(i for i, (cle, nom) in entrees.items() if nom == attendu[premiere][1])
        # The text box holds lines, not their CR LF.
        egal(lecteur.texte(fiche), dump(self.echantillon, "--sheet", index).replace("\r\n", "\n"),
             "la fiche")
        self.touches("Escape")
        attendre(lambda: "showing" not in lecteur.etats(fiche), 10, "la fiche fermée")

        # A listing: "soleil" searched in the lyrics.
        self.etape("liste")
        champ = lecteur.controle("Fichier", "combo box")
        self.tabuler(champ)
        self.touches("Down", "Down", "Tab")
        saisie = lecteur.controle("Texte à rechercher")
        attendre(lambda: "focused" in lecteur.etats(saisie), 10, "la saisie")
        self.c.xdotool("type", "soleil")
        self.touches("Return")
        liste = lecteur.controle("Résultats de la recherche")
        attendre(lambda: "showing" in lecteur.etats(liste), 10, "la liste")
        trouves = [entrees[int(i)][1] for i in dump(self.echantillon, "--search", 2,
                                                    "soleil").split()]
        lus = [liste.getChildAtIndex(i).name for i in range(liste.childCount)]
        egal(collections.Counter(lus), collections.Counter(n for n in trouves if n),
             "la liste des paroles avec « soleil »")
        lecteur.controle(str(len(lus)), "label")
        # Escape in the list brings the tree back.
        self.tabuler(liste)
        self.touches("Escape")
        attendre(lambda: "showing" not in lecteur.etats(liste), 10, "la liste fermée")

        # F1 in the tree: the file dialog; Alt+A: the help box. Each has the
        # window for its parent, so that the compositor can place it over it.
        self.etape("dialogues")
        arbre.queryComponent().grabFocus()
        attendre(lambda: "focused" in lecteur.etats(arbre), 10, "l'arbre")
        for touches, titre in ((["F1"], "Choisissez un fichier WZK..."),
                               (["alt+a"], "Mode d'emploi")):
            # The keyboard back to the window once the last dialog is gone.
            self.activer()
            self.touches(*touches)
            attendre(lambda: self.surface(titre), 10, "la fenêtre " + titre)
            attendre(lambda: lecteur.fenetre(titre), 10, titre + " sur le bus")
            fenetres = protocole.fenetres()
            egal(fenetres[titre][1], fenetres[TITRE][0], "le parent de " + titre)
            if titre == "Mode d'emploi" and self.echelle == 1:
                self.photo(self.union(TITRE, titre), "wayland-aide.png")
            self.touches("Escape")
            attendre(lambda: not self.surface(titre), 10, titre + " fermée")

        # A file dropped from another program, through the compositor.
        self.etape("dépôt")
        version2, total2, _ = dump.entetes(self.depose)
        source = subprocess.Popen([self.glisser, self.depose], env=dict(
            env, QT_QPA_PLATFORM="wayland"), stdout=subprocess.PIPE)
        try:
            sx1, sy1, sx2, sy2 = attendre(lambda: self.surface("tirlou-glisser"), 10,
                                          "la source du glisser")
            cx, cy, _, _ = self.contenu()
            depart = ((sx1 + sx2) // 2, (sy1 + sy2) // 2 + 10)
            # A place of the tree that the source's window does not cover.
            arrivee = next((px, py) for px, py in (
                (cx + ax + al * i // 4, cy + ay + ah * j // 4) for i in (2, 1, 3) for j in (2, 1, 3))
                if not (sx1 - 10 <= px <= sx2 + 10 and sy1 - 10 <= py <= sy2 + 10))
            self.c.pointer(*depart)
            time.sleep(0.1)
            self.c.xdotool("mousedown", "1")
            for k in range(1, 11):
                self.c.pointer(depart[0] + (arrivee[0] - depart[0]) * k // 10,
                               depart[1] + (arrivee[1] - depart[1]) * k // 10)
                time.sleep(0.03)
            time.sleep(0.1)
            self.c.xdotool("mouseup", "1")
            sortie, _ = source.communicate(timeout=10)
        finally:
            if source.poll() is None:
                source.kill()
                source.wait()
        egal(sortie.decode().strip(), "copie", "ce que la cible a fait du dépôt")
        attendre(lambda: lecteur.controle(total2, "label"), 10, "le total du fichier déposé")
        lecteur.controle(version2, "label")

        # The maximise button of the title bar Qt draws: the window takes
        # the whole output, its controls where they were. A window that kept
        # its own size was ended by weston.
        self.etape("maximiser")
        self.activer()
        places = lecteur.montres()
        fond = lecteur.place(lecteur.fond())
        avant = self.capture("avant")
        rect_avant = self.contenu()
        x1, y1, x2, y2 = self.surface()
        largeur, hauteur = self.maximiser(TITRE)
        verifier(protocole.cherche(r"configure\(%d, %d, array\[\d+\]\)" % (largeur, hauteur)),
                 "pas de configure maximisé")
        verifier(protocole.cherche(r"set_window_geometry\(0, 0, %d, %d\)" % (largeur, hauteur)),
                 "la fenêtre n'a pas pris la taille donnée")
        # It answers keys: * opens the dropped file's tree.
        self.activer()
        self.c.pointer(largeur // 2, hauteur // 2)
        arbre.queryComponent().grabFocus()
        attendre(lambda: "focused" in lecteur.etats(arbre), 10, "l'arbre")
        self.touches("Home", "KP_Multiply")
        attendu = dump.arbre(self.depose)
        attendre(lambda: lecteur.arbre() == attendu, 10, "l'arbre du fichier déposé ouvert")
        self.vivant()
        # Every control whole, where it was; the rest in the back colour.
        _, _, cl, ch = self.contenu()
        montres = lecteur.montres()
        egal(montres, places, "les contrôles après maximisation")
        for nom, (px, py, pl, ph) in montres.items():
            verifier(px >= 0 and py >= 0 and px + pl <= cl and py + ph <= ch,
                     "%s coupé : %s dans %dx%d" % (nom, (px, py, pl, ph), cl, ch))
        apres = self.capture("apres")
        cx, cy, _, _ = self.contenu()
        for px, py in ((largeur - 5, hauteur - 5), (largeur - 5, cy + 40), (20, hauteur - 5)):
            egal(pixel(apres, *self.ecran((px, py))), BLEU, "le fond en (%d, %d)" % (px, py))
        # The layout itself, pixel for pixel as before but for the tree's
        # rows: the top band and the left column.
        fx, fy, fl, fh = fond
        for nom, (zx, zy, zl, zh) in (("bandeau", (fx, fy, fl, ay - fy)),
                                      ("colonne", (fx, ay, ax - fx, fy + fh - ay))):
            zones = []
            for image, (ox, oy, _, _) in ((avant, rect_avant), (apres, self.contenu())):
                zones.append(os.path.join(self.dossier, "%s-%d.png" % (nom, len(zones))))
                rogner(image, self.ecran((ox + zx, oy + zy, zl, zh)), zones[-1])
            differents = ecart(*zones)
            verifier(differents < zl * zh * self.echelle ** 2 // 100,
                     "%s changé : %d pixels sur %d" % (nom, differents,
                                                        zl * zh * self.echelle ** 2))
        if self.echelle == 1:
            self.photo((0, 0, largeur, hauteur), "wayland-maximisee.png")

        # Given back its own size by the same button.
        self.etape("restaurer")
        self.cliquer(largeur - 40, 15)
        attendre(lambda: self.surface() and self.surface()[2] - self.surface()[0] == x2 - x1
                 and self.surface()[3] - self.surface()[1] == y2 - y1, 10,
                 "la fenêtre à sa taille")
        self.vivant()
        attendre(lambda: lecteur.montres() == places, 10, "les contrôles à leur place")

        # Qt's title bar gives the dialogs a maximise button too.
        self.etape("dialogues maximisés")
        for touches, titre in ((["F1"], "Choisissez un fichier WZK..."),
                               (["alt+a"], "Mode d'emploi")):
            self.activer()
            arbre.queryComponent().grabFocus()
            attendre(lambda: "focused" in lecteur.etats(arbre), 10, "l'arbre")
            self.touches(*touches)
            attendre(lambda: self.surface(titre), 10, "la fenêtre " + titre)
            self.maximiser(titre)
            self.touches("Escape")
            attendre(lambda: not self.surface(titre), 10, titre + " fermée")
            self.vivant()
        verifier(not protocole.cherche(r"wl_display@\d+\.error"), self.fin_journal())

    def maximiser(self, titre):
        """A click on the maximise button of the window's title bar, which
        Qt draws 40 pixels from its right end; the window then covers the
        output. The output's size."""
        x1, y1, x2, y2 = self.surface(titre)
        self.cliquer(x2 - 40, y1 + 15)
        largeur, hauteur = 1280, 1024
        try:
            attendre(lambda: self.surface(titre) == (0, 0, largeur, hauteur), 10,
                     titre + " maximisée")
        finally:
            self.vivant()
        return largeur, hauteur

    def surface_rect(self):
        x1, y1, x2, y2 = self.surface()
        return (x1, y1, x2 - x1, y2 - y1)

    def union(self, *titres):
        rects = [self.surface(t) for t in titres]
        x1 = min(r[0] for r in rects)
        y1 = min(r[1] for r in rects)
        x2 = max(r[2] for r in rects)
        y2 = max(r[3] for r in rects)
        return (x1, y1, x2 - x1, y2 - y1)


def main(args):
    echelle = 1
    if args and args[0].startswith("--scale="):
        echelle = int(args.pop(0).split("=", 1)[1])
    if len(args) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    if importlib.util.find_spec("pyatspi") is None:
        print("bout_en_bout.py : il faut python3-pyatspi (make test-wayland l'installe)",
              file=sys.stderr)
        return 1
    # Stopped (by ctest's time limit, say): the compositor goes too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    essai = Essai(echelle, args[:3], args[3], args[4])
    try:
        essai()
    except (Echec, ErreurCompositeur) as e:
        print("ÉCHEC :", e, file=sys.stderr)
        print("journal et captures :", essai.dossier, file=sys.stderr)
        return 1
    if not os.environ.get("TIRLOU_GARDER_JOURNAUX"):
        shutil.rmtree(essai.dossier, ignore_errors=True)
    print("bout en bout sous Wayland à l'échelle %d : réussi" % echelle)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
