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
    if isinstance(args, str) and args.startswith("pgrep ") and args.endswith(" orca"):
        args = "true"
    return _popen(args, *rest, **kwargs)


subprocess.Popen = no_other_orcas
sys.argv = ["/usr/bin/orca"] + sys.argv[1:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
