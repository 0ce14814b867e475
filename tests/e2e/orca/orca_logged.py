"""Orca, Debian's screen reader, with what it says written to a file and no
speech server: Orca logs every utterance to its debug file as
SPEECH OUTPUT: '...' whether or not a synthesizer speaks it. The file is
line-buffered, so that a test reads each utterance as it comes.

Started as a program of its own, not through /usr/bin/orca: that one looks
for every Orca of the user (and with --replace ends them all), while this
one lives and dies in the test's own session.

Usage: orca_logged.py LOG"""

import sys

from orca import debug

debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)

from orca import orca, settings

orca.getSettingsManager().activate(None, {"enableBraille": False, "enableSound": False})
# No synthesizer: the factories Orca would try are none.
settings.speechServerFactory = None
settings.speechFactoryModules = []
sys.exit(orca.main())
