#!/usr/bin/python3
"""Prints what application APP tells assistive technology of its labels.

events.py APP: listens on the AT-SPI registry for name changes, for
children added or removed and for the focus, and prints one line an event of APP's: the
event's type, the role and name of the object it is about, and for a
child added or removed, the child's; and "focused ROLE NAME" for the
object that takes the keyboard focus. Prints
"listening" first, once the listeners are registered; runs until killed."""
import signal
import sys

import pyatspi

sys.dont_write_bytecode = True  # no cache beside the sources
from role_names import role_name  # noqa: E402

APP = sys.argv[1]


def quoted(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def describe(acc):
    try:
        return "%s %s" % (role_name(acc), quoted(acc.name))
    except Exception:
        return "(gone)"


def on_event(event):
    try:
        if event.host_application is None or event.host_application.name != APP:
            return
    except Exception:
        return
    if event.type.startswith("object:children-changed"):
        child = describe(event.any_data) if event.any_data is not None else "(none)"
        print("%s %s: %s" % (event.type, describe(event.source), child), flush=True)
    elif event.type.startswith("object:state-changed:focused"):
        if event.detail1:
            print("focused %s" % describe(event.source), flush=True)
    else:
        # A window's own name: Qt 6.8 and later announce it as the window is
        # shown. The windows' names are the trees'; a label's news (its
        # notification) is what orca_speech.sh hears spoken.
        try:
            if event.source.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG,
                                          pyatspi.ROLE_NOTIFICATION):
                return
        except Exception:
            pass
        print("%s %s" % (event.type, describe(event.source)), flush=True)

signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name", "object:children-changed",
                                       "object:state-changed:focused")
print("listening", flush=True)
pyatspi.Registry.start()
