# A desktop of its own for one screen-reader test: an X server (Xvfb), a
# window manager, a session bus with the accessibility bus, and the screen
# reader writing what it speaks to a debug file. Nothing of the user's is
# read: home, runtime and configuration folders are the session's own, and
# every process started here is ended here, by its own process group.
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

ICI = os.path.dirname(os.path.abspath(__file__))

# The bus launcher's place on Debian.
LANCEUR_BUS = "/usr/libexec/at-spi-bus-launcher"

# One spoken utterance in the debug file: "12:00:00.000000 - SPEECH OUTPUT:
# 'text'" followed by the voice; a text of several lines goes on over the
# next lines, indented.
PAROLE = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?\{'", re.S)
# The screen reader's queue of events: each one queued, then taken.
FILE = re.compile(r" - EVENT MANAGER: (Queueing|Dequeued) ")
HORODATE = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")


class Echec(Exception):
    pass


def interprete_orca():
    """The Python that runs the screen reader: the one its own command names."""
    orca = shutil.which("orca")
    if not orca:
        raise Echec("no orca command: install orca")
    with open(orca, "rb") as f:
        premiere = f.readline().decode(errors="replace")
    if not premiere.startswith("#!"):
        raise Echec("%s is no script" % orca)
    return premiere[2:].split()[0]


class Session:
    def __init__(self, delai=60.0):
        # Generous: a loaded machine of two cores starts the screen reader in
        # seconds, and every wait ends as soon as its condition holds.
        self.delai = delai
        self.dossier = tempfile.mkdtemp(prefix="tirlou-lecteur-")
        self.processus = []
        self.journal = os.path.join(self.dossier, "orca.txt")
        self.env = None
        # The debug file as read so far: its entries, the bytes read, a line
        # not yet ended, the events the screen reader queued and not taken.
        self._entrees = []
        self._lu_octets = 0
        self._reste = b""
        self._en_file = 0

    # -- start and stop -------------------------------------------------

    def _lancer(self, commande, env=None, sortie=None, **options):
        p = subprocess.Popen(commande, env=env or self.env, stdin=subprocess.DEVNULL,
                             stdout=sortie or subprocess.DEVNULL,
                             stderr=sortie or subprocess.DEVNULL,
                             start_new_session=True, **options)
        self.processus.append(p)
        return p

    def demarrer(self):
        try:
            self._demarrer()
        except BaseException:
            self.arreter()
            raise

    def _demarrer(self):
        d = self.dossier
        for sous in ("home", "run", "config", "data", "cache", "prefs"):
            os.makedirs(os.path.join(d, sous), mode=0o700, exist_ok=True)
        env = {k: v for k, v in os.environ.items()
               if k in ("PATH", "LD_LIBRARY_PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS",
                        "LSAN_OPTIONS")}
        env.update({
            "HOME": os.path.join(d, "home"),
            "XDG_RUNTIME_DIR": os.path.join(d, "run"),
            "XDG_CONFIG_HOME": os.path.join(d, "config"),
            "XDG_DATA_HOME": os.path.join(d, "data"),
            "XDG_CACHE_HOME": os.path.join(d, "cache"),
            "GSETTINGS_BACKEND": "memory",
            # No speech server is started: what would be said is in the
            # debug file all the same, and no sound device is needed.
            "SPEECHD_CMD": os.path.join(d, "pas-de-serveur-de-parole"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        })

        # The X server picks a free display and writes its number to us.
        lecture, ecriture = os.pipe()
        # No auto-repeat: a key is held until the screen reader has answered.
        self._lancer(["Xvfb", "-displayfd", str(ecriture), "-screen", "0", "1024x768x24",
                      "-nolisten", "tcp", "-noreset", "-r"], env=env, pass_fds=(ecriture,))
        os.close(ecriture)
        numero = self._lire_ligne(lecture, "Xvfb's display number")
        env["DISPLAY"] = ":" + numero

        # The session bus, its address written to us.
        lecture, ecriture = os.pipe()
        self._lancer(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                      "--print-address=%d" % ecriture,
                      "--address=unix:path=" + os.path.join(d, "run", "bus")],
                     env=env, pass_fds=(ecriture,))
        os.close(ecriture)
        env["DBUS_SESSION_BUS_ADDRESS"] = self._lire_ligne(lecture, "the session bus's address")
        self.env = env

        # A window manager owns the screen before any window maps, or the
        # window never gets the keyboard.
        self._lancer(["openbox", "--sm-disable"])
        self._attendre_condition(
            lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                   capture_output=True, text=True).stdout.find("window id") >= 0,
            "the window manager")
        self._lancer([LANCEUR_BUS, "--launch-immediately"])
        self._attendre_condition(self._bus_accessibilite_pret, "the accessibility bus")

        self._lancer([interprete_orca(), os.path.join(ICI, "lanceur_orca.py"), self.journal,
                      os.path.join(d, "prefs")])
        # The screen reader says it is on once it listens.
        self.attendre(r"Screen reader on", "the screen reader's start")

    def _lire_ligne(self, fd, quoi):
        fin = time.monotonic() + self.delai
        tampon = b""

        try:
            while b"\n" not in tampon:
                reste = fin - time.monotonic()
                if reste <= 0 or not select.select([fd], [], [], reste)[0]:
                    raise Echec("no %s within %.0f s" % (quoi, self.delai))
                bloc = os.read(fd, 256)
                if not bloc:
                    raise Echec("no %s: the program ended" % quoi)
                tampon += bloc
        finally:
            os.close(fd)
        return tampon.decode().strip()

    def _bus_accessibilite_pret(self):
        r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                            "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env,
                           capture_output=True, text=True)
        return r.returncode == 0 and "unix:" in r.stdout

    def arreter(self):
        for p in reversed(self.processus):
            if p.poll() is None:
                # The screen reader's own shutdown can hang without a
                # desktop; its debug file is written line by line, so
                # nothing is lost when it is killed.
                orca = p.args[1:2] == [os.path.join(ICI, "lanceur_orca.py")]
                try:
                    os.killpg(p.pid, signal.SIGKILL if orca else signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for p in reversed(self.processus):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(p.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                p.wait()
        # What the groups left behind (a bus the launcher started).
        for p in self.processus:
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        self.processus = []

    def lancer_programme(self, commande, env=None, sortie=None):
        e = dict(self.env)
        e.update(env or {})
        return self._lancer(commande, env=e, sortie=sortie)

    # -- what is spoken -------------------------------------------------

    def lignes(self):
        """The debug file's entries so far, each with its continuation lines
        (read from where the last call stopped)."""
        try:
            with open(self.journal, "rb") as f:
                f.seek(self._lu_octets)
                neuf = f.read()
        except FileNotFoundError:
            return self._entrees
        self._lu_octets += len(neuf)
        self._reste += neuf
        # Only whole lines: the last one may still be being written.
        fin = self._reste.rfind(b"\n")
        if fin < 0:
            return self._entrees
        texte, self._reste = self._reste[:fin].decode("utf-8", "replace"), self._reste[fin + 1:]
        for ligne in texte.split("\n"):
            if HORODATE.match(ligne) or not self._entrees:
                self._entrees.append(ligne)
                m = FILE.search(ligne)
                if m:
                    self._en_file += 1 if m.group(1) == "Queueing" else -1
            else:
                self._entrees[-1] += "\n" + ligne.strip()
        return self._entrees

    def paroles(self, depuis=0):
        """What was spoken, in order, from entry `depuis` on."""
        r = []
        for ligne in self.lignes()[depuis:]:
            m = PAROLE.match(ligne)
            if m:
                r.append(m.group(1))
        return r

    def calme(self, silence=0.3, delai=20.0):
        """Waits until the screen reader has taken every event it queued and
        written nothing for `silence` seconds: what a key does is then
        heard after that key, not after the next one. Goes on after
        `delai` all the same (the checks say what was missed)."""
        fin = time.monotonic() + delai
        taille, depuis = -1, time.monotonic()
        while time.monotonic() < fin:
            n = len(self.lignes())
            if n != taille:
                taille, depuis = n, time.monotonic()
            elif self._en_file <= 0 and time.monotonic() - depuis >= silence:
                return True
            time.sleep(0.05)
        return False

    def repere(self):
        """A mark in the debug file: what comes after it is new."""
        return len(self.lignes())

    def attendre(self, motif, quoi, depuis=None, delai=None):
        """Waits until a spoken text after the mark matches `motif`; returns it."""
        depuis = depuis or 0
        motif = re.compile(motif, re.S)
        trouve = []

        def cherche():
            for p in self.paroles(depuis):
                if motif.search(p):
                    trouve.append(p)
                    return True
            return False

        self._attendre_condition(cherche, quoi, delai)
        return trouve[0]

    def _attendre_condition(self, condition, quoi, delai=None):
        fin = time.monotonic() + (delai or self.delai)
        pause = 0.02
        while not condition():
            for p in self.processus:
                if p.poll() is not None and p.args[0] in ("Xvfb", "dbus-daemon"):
                    raise Echec("%s ended while waiting for %s" % (p.args[0], quoi))
            if time.monotonic() > fin:
                raise Echec("no %s within %.0f s" % (quoi, delai or self.delai))
            time.sleep(pause)
            pause = min(pause * 2, 0.2)

    # -- the keyboard ---------------------------------------------------

    def _xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.env, check=True)

    def fermer(self, pid):
        """Has the window manager close the window of process `pid`, as its
        title bar's close button does (_NET_CLOSE_WINDOW)."""
        for fenetre in self._fenetres(pid):
            subprocess.run(["wmctrl", "-i", "-c", fenetre], env=self.env, check=True)

    def _fenetres(self, pid):
        return subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                              env=self.env, check=True, capture_output=True, text=True,
                              timeout=30).stdout.split()

    def appuyer(self, nom):
        """Presses `nom` ("Down", "ctrl+o") and holds it until the screen
        reader is done with what it did, as a user who listens does."""
        self._xdotool("keydown", nom)
        self.calme()
        self._xdotool("keyup", nom)

    def vite(self, nom, fois):
        """`fois` strokes of `nom` at a typist's pace (held 100 ms, 100 ms
        apart), whatever the screen reader is busy with."""
        self._xdotool("key", "--repeat", str(fois), "--delay", "200", nom)
