#!/usr/bin/python3
"""Does what an assistive tool does to application APP's controls.

act.py APP STEP...: each STEP is WINDOW/ROLE/NAME/ACTION, done in order:
the object of that role and name in the top-level WINDOW, looked for for
up to 20 s, is given the AT-SPI action ACTION ("Toggle", "Press",
"SetFocus"), or with ACTION "grabFocus" the Component's focus. A step
waits until the window is gone when ACTION is "gone"; a STEP key:KEY is
that key pressed (xdotool). Exit 0 when every
step was done, 1 with the reason if not."""
import subprocess
import sys
import time

import pyatspi

sys.dont_write_bytecode = True  # no cache beside the sources
from role_names import role_name  # noqa: E402
from top_levels import top_levels  # noqa: E402


def find(acc, role, name):
    if role_name(acc) == role and acc.name == name:
        return acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        found = find(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


def window(app_name, title):
    for top in top_levels(app_name):
        if top.name == title and top.getState().contains(pyatspi.STATE_SHOWING):
            return top
    return None


def step(app_name, wanted):
    if wanted.startswith("key:"):
        subprocess.run(["xdotool", "key", wanted[4:]], check=True)
        return
    title, role, name, action = wanted.split("/")
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        try:
            top = window(app_name, title)
            if action == "gone":
                if top is None:
                    return
            elif top is not None:
                target = find(top, role, name)
                if target is not None:
                    if action == "grabFocus":
                        if target.queryComponent().grabFocus():
                            return
                    else:
                        actions = target.queryAction()
                        names = [actions.getName(i) for i in range(actions.nActions)]
                        if action not in names:
                            sys.exit("%s: no action %s, only %s" % (wanted, action, names))
                        if actions.doAction(names.index(action)):
                            return
        except Exception:
            pass  # the window may be on its way
        time.sleep(0.1)
    sys.exit("%s: could not be done" % wanted)


for s in sys.argv[2:]:
    step(sys.argv[1], s)
    time.sleep(0.3)
