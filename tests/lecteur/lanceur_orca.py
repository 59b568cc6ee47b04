# Starts the screen reader for one test session:
#   lanceur_orca.py DEBUG_FILE PREFS_DIR
# as its own command does with --debug-file and -u, but without its refusal to
# start while another screen reader of the same user runs anywhere on the
# machine (a developer's own, or a test beside this one), and without taking
# that screen reader's process name, so that this one blocks no other either.
# The debug file is written line by line: what is spoken is there at once.
import sys

from orca import debug

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")

from orca import orca  # noqa: E402  (after the debug file is set)

gestion = orca.getSettingsManager()
gestion.activate(sys.argv[2], {})
sys.path.insert(0, gestion.getPrefsDir())
sys.exit(orca.main())
