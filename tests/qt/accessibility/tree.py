#!/usr/bin/python3
"""The accessibility tree of one of the game's windows, as AT-SPI serves it.

tree.py APP WINDOW [EXPECTED [SECONDS]]: prints the tree of the top-level
WINDOW (a frame or dialog named so) of application APP, one object a line,
indented by depth: its role, its name, its text when it has the Text
interface and the text is not the name, its value when it has the Value
interface, the names of what labels it (labelled-by), and the states
checked and focusable. With EXPECTED (a file; empty: none), asks again until the tree
is exactly that, for up to SECONDS (default 20): the game may still be on
its way there. Exit 0 when it matched (or no file was given), 1 if not."""
import sys
import time

import pyatspi

sys.dont_write_bytecode = True  # no cache beside the sources
from role_names import role_name  # noqa: E402
from top_levels import top_levels  # noqa: E402


def line(acc, depth):
    out = "  " * depth + "%s %s" % (role_name(acc), quoted(acc.name))
    # The text, where it is not the name: a screen reader reads the name
    # either way, and Qt 6.11's own labels (the warning box's) have no
    # Text interface.
    try:
        text = acc.queryText().getText(0, -1)
        if text != acc.name:
            out += " text=" + quoted(text)
    except NotImplementedError:
        pass
    try:
        out += " value=%g" % acc.queryValue().currentValue
    except NotImplementedError:
        pass
    for relation in acc.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for k in range(relation.getNTargets()):
                out += " labelled-by=" + quoted(relation.getTarget(k).name)
    states = acc.getState()
    for state, word in ((pyatspi.STATE_CHECKED, "checked"), (pyatspi.STATE_FOCUSABLE, "focusable")):
        if states.contains(state):
            out += " [%s]" % word
    return out


def quoted(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def walk(acc, depth, out):
    out.append(line(acc, depth))
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


def tree(app_name, window):
    for top in top_levels(app_name):
        if top.name == window:
            out = []
            walk(top, 0, out)
            return "\n".join(out) + "\n"
    return None


def main():
    app_name, window = sys.argv[1], sys.argv[2]
    expected = open(sys.argv[3]).read() if len(sys.argv) > 3 and sys.argv[3] else None
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 20
    deadline = time.monotonic() + seconds
    got = None
    while True:
        try:
            got = tree(app_name, window)
        except Exception as e:  # the window may go while it is read
            got = None
            why = str(e)
        if got is not None and (expected is None or got == expected):
            sys.stdout.write(got)
            return 0
        if time.monotonic() > deadline:
            break
        time.sleep(0.2)
    if got is None:
        sys.stdout.write("no window %s of %s\n" % (quoted(window), app_name))
    else:
        sys.stdout.write(got)
    return 1


sys.exit(main())
