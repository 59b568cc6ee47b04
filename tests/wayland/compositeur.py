"""A Wayland compositor of its own for one test: weston on its X11 backend,
inside an Xvfb of its own.

The X11 backend gives weston a seat, a keyboard and a pointer, which xdotool
drives through that Xvfb; the headless backend has none, so that no key or
click could reach the program there. Everything lives in a temporary folder
(the runtime folder, the socket, weston's log), removed at the end.

As a program, it runs a command under such a compositor:

    compositeur.py [--scale=N] [--] COMMAND [ARGS...]

The command gets WAYLAND_DISPLAY and XDG_RUNTIME_DIR, no DISPLAY (so that
nothing falls back to X11), and its status is the command's.
"""

import itertools
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# No panel, no animation, a plain background: screenshots read easily and
# windows show at once.
CONFIGURATION = """\
[core]
idle-time=0

[shell]
panel-position=none
background-color=0xff303030
animation=none
close-animation=none
startup-animation=none
focus-animation=none
locking=false
"""

LARGEUR, HAUTEUR = 1280, 1024


class ErreurCompositeur(RuntimeError):
    pass


def attendre(condition, delai, quoi):
    """Polls `condition` until it gives something true, for `delai` seconds."""
    fin = time.monotonic() + delai
    while True:
        valeur = condition()
        if valeur:
            return valeur
        if time.monotonic() > fin:
            raise ErreurCompositeur("délai dépassé : " + quoi)
        time.sleep(0.02)


class Compositeur:
    """weston at `echelle` (1 or 2) on an output of 1280 x 1024 logical
    pixels; the Xvfb beneath has a margin around weston's window, so that the
    pointer can leave it and come back."""

    numeros = itertools.count()

    def __init__(self, echelle=1, nom="tirlou"):
        self.echelle = echelle
        self.dossier = tempfile.mkdtemp(prefix="tirlou-wayland-")
        os.chmod(self.dossier, 0o700)
        self.socket = "%s-%d-%d" % (nom, os.getpid(), next(Compositeur.numeros))
        self.xvfb = None
        self.weston = None
        self.journaux = []
        self.affichage_x = None

    # Setting up and tearing down.

    def __enter__(self):
        try:
            self._demarrer()
        except BaseException:
            self.arreter()
            raise
        return self

    def __exit__(self, *exc):
        self.arreter()

    def _demarrer(self):
        lecture, ecriture = os.pipe()
        largeur = LARGEUR * self.echelle + 16
        hauteur = HAUTEUR * self.echelle + 16
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(ecriture), "-nolisten", "tcp",
             "-screen", "0", "%dx%dx24" % (largeur, hauteur)],
            pass_fds=[ecriture], stdout=subprocess.DEVNULL, stderr=self.ouvrir("xvfb.log"))
        os.close(ecriture)
        with os.fdopen(lecture) as f:
            numero = f.readline().strip()
        if not numero:
            raise ErreurCompositeur("Xvfb n'a pas démarré : " + self.journal("xvfb.log"))
        self.affichage_x = ":" + numero

        with open(self.chemin("weston.ini"), "w") as f:
            f.write(CONFIGURATION)
        env = dict(os.environ, DISPLAY=self.affichage_x, XDG_RUNTIME_DIR=self.dossier)
        env.pop("WAYLAND_DISPLAY", None)
        self.weston = subprocess.Popen(
            ["weston", "--socket=" + self.socket, "--backend=x11-backend.so",
             "--use-pixman", "--width=%d" % LARGEUR, "--height=%d" % HAUTEUR,
             "--scale=%d" % self.echelle, "--debug", "--config=" + self.chemin("weston.ini")],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=self.ouvrir("weston.log"))
        # Ready once its shell has drawn the background: then a window is
        # mapped, placed and given the focus like on any desktop.
        try:
            attendre(self._pret, 20, "weston")
        except ErreurCompositeur as e:
            raise ErreurCompositeur("%s : %s" % (e, self.journal("weston.log"))) from None
        # weston follows the X pointer from the moment it enters its window:
        # out into the margin, so that the first move brings it in. The keys
        # go to its window wherever the pointer is.
        self.xdotool("mousemove", str(largeur - 2), str(hauteur - 2))
        self.xdotool("search", "--class", "^Weston Compositor$", "windowfocus")

    def _pret(self):
        if self.weston.poll() is not None:
            raise ErreurCompositeur("weston s'est arrêté : " + self.journal("weston.log"))
        if not os.path.exists(self.chemin(self.socket)):
            return False
        return "background for output" in self.scene()

    def ouvrir(self, nom):
        self.journaux.append(open(self.chemin(nom), "w"))
        return self.journaux[-1]

    def arreter(self):
        for p in (self.weston, self.xvfb):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        for f in self.journaux:
            f.close()
        if os.environ.get("TIRLOU_GARDER_JOURNAUX"):
            print("journaux de weston :", self.dossier, file=sys.stderr)
        else:
            shutil.rmtree(self.dossier, ignore_errors=True)

    # What clients need.

    def chemin(self, nom):
        return os.path.join(self.dossier, nom)

    def journal(self, nom):
        try:
            with open(self.chemin(nom), errors="replace") as f:
                return f.read()[-2000:]
        except OSError:
            return ""

    def environnement(self, base=None):
        """The environment of a Wayland client of this compositor."""
        env = dict(os.environ if base is None else base)
        env.pop("DISPLAY", None)
        env["WAYLAND_DISPLAY"] = self.socket
        env["XDG_RUNTIME_DIR"] = self.dossier
        return env

    def xdotool(self, *args):
        """Input as a person gives it: through the X server beneath weston."""
        env = dict(os.environ, DISPLAY=self.affichage_x)
        subprocess.run(["xdotool"] + list(args), env=env, check=True,
                       stdout=subprocess.DEVNULL)

    def pointer(self, x, y):
        """Moves the pointer to (x, y) in the compositor's logical pixels."""
        self.xdotool("mousemove", str(int(x * self.echelle)), str(int(y * self.echelle)))

    def scene(self):
        """weston's scene graph: its outputs and windows, with their places."""
        try:
            r = subprocess.run(["weston-debug", "scene-graph"], env=self.environnement(),
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=5)
        except subprocess.TimeoutExpired:
            return ""
        return r.stdout.decode(errors="replace")

    def fenetres(self):
        """The windows on screen: {title: (pid, app_id, (x1, y1, x2, y2))}."""
        trouvees = {}
        motif = re.compile(r"role xdg_toplevel, PID (\d+),.*top-level window '(.*)' of (\S*), "
                           r"0x[0-9a-f]+\):\n\s*position: \((-?\d+), (-?\d+)\) -> "
                           r"\((-?\d+), (-?\d+)\)")
        for m in motif.finditer(self.scene()):
            trouvees[m.group(2)] = (int(m.group(1)), m.group(3),
                                    tuple(int(m.group(i)) for i in range(4, 8)))
        return trouvees

    def capture(self, sortie):
        """A screenshot of the whole output, at its own scale, into `sortie`."""
        avant = set(os.listdir(self.dossier))
        subprocess.run(["weston-screenshooter"], env=self.environnement(), cwd=self.dossier,
                       check=True, stdout=subprocess.DEVNULL)
        nouvelles = [n for n in set(os.listdir(self.dossier)) - avant if n.endswith(".png")]
        if len(nouvelles) != 1:
            raise ErreurCompositeur("pas de capture : %s" % nouvelles)
        shutil.move(self.chemin(nouvelles[0]), sortie)


def main(args):
    echelle = 1
    while args and args[0].startswith("--"):
        option = args.pop(0)
        if option == "--":
            break
        if option.startswith("--scale="):
            echelle = int(option.split("=", 1)[1])
        else:
            print("compositeur.py : option inconnue", option, file=sys.stderr)
            return 2
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    # Stopped (by ctest's time limit, say): the compositor goes too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    with Compositeur(echelle) as c:
        commande = subprocess.Popen(args, env=c.environnement())
        try:
            return commande.wait()
        except KeyboardInterrupt:
            commande.send_signal(signal.SIGINT)
            return commande.wait()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
