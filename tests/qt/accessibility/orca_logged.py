#!/usr/bin/python3
"""Runs Orca (/usr/bin/orca) with ARGS, its --debug-file written a line at
a time: the debug log holds every "SPEECH OUTPUT" line, said or not, and a
killed Orca leaves it whole (Orca writes it through a buffer, and may hang
at its own shutdown)."""
import builtins
import runpy
import sys

_open = builtins.open


def line_buffered(file, mode="r", *args, **kwargs):
    if mode == "w" and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)


builtins.open = line_buffered
sys.argv = ["/usr/bin/orca"] + sys.argv[1:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
