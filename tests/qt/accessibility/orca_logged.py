#!/usr/bin/python3
"""Runs Orca (/usr/bin/orca) with ARGS, its --debug-file written a line at
a time: the debug log holds every "SPEECH OUTPUT" line, said or not, and a
killed Orca leaves it whole (Orca writes it through a buffer, and may hang
at its own shutdown). Orca refuses to start while any other Orca of the
same user runs anywhere on the machine (it asks pgrep); this one has its
own X server and buses, so another (a test beside it, or the user's own
screen reader) is none of its business, and is not counted."""
import builtins
import runpy
import subprocess
import sys

_open = builtins.open


def line_buffered(file, mode="r", *args, **kwargs):
    if mode == "w" and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)


builtins.open = line_buffered

_popen = subprocess.Popen


def no_other_orcas(args, *rest, **kwargs):
    # Asked as one shell line (Orca 43 and 48) or as a list (Orca 51).
    line = args if isinstance(args, str) else " ".join(map(str, args))
    if line.startswith("pgrep ") and line.endswith(" orca"):
        args = "true" if isinstance(args, str) else ["true"]
    return _popen(args, *rest, **kwargs)


def known(args):
    """ARGS less the options this Orca no longer has: from Orca 49 on its
    settings live in XDG_DATA_HOME alone (-u went) and speech and braille
    are settings there (-d went)."""
    options = subprocess.run(["/usr/bin/orca", "--help"], capture_output=True, text=True).stdout
    kept, i = [], 0
    while i < len(args):
        if args[i] in ("-u", "-d", "-e") and "[%s " % args[i] not in options:
            i += 2
            continue
        kept.append(args[i])
        i += 1
    return kept


subprocess.Popen = no_other_orcas
sys.argv = ["/usr/bin/orca"] + known(sys.argv[1:])
runpy.run_path("/usr/bin/orca", run_name="__main__")
