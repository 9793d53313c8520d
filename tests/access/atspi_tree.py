#!/usr/bin/python3
"""Checks, through the accessibility bus as a screen reader sees it, that
the program is named Quillmere, that each of its windows showing is a frame
or a dialog with a title, and that every control that takes the focus in
them has a role and a name.

  atspi_tree.py [WINDOW_TITLE...]

With titles, each of those windows must be among the ones showing. Prints
what it checked; exits 1 on a fault.
"""
import sys

import pyatspi

FAULTS = []


def walk(obj, depth=0):
    if depth > 40:
        return
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from walk(child, depth + 1)


def main():
    wanted = sys.argv[1:]
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [a for a in (desktop.getChildAtIndex(i) for i in range(desktop.childCount)) if a is not None]
    ours = [a for a in apps if a.name == "Quillmere"]
    if len(ours) != 1:
        print("applications on the bus: " + ", ".join(repr(a.name) for a in apps))
        print("atspi tree FAULT: no one application named 'Quillmere'")
        return 1
    app = ours[0]
    titles = []
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is None or not window.getState().contains(pyatspi.STATE_SHOWING):
            continue
        role = window.getRoleName()
        titles.append(window.name)
        if window.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG):
            FAULTS.append(f"window {window.name!r} is a {role}, not a frame or a dialog")
        if not window.name:
            FAULTS.append(f"a {role} without a title")
        checked = 0
        for obj in walk(window):
            state = obj.getState()
            if not (state.contains(pyatspi.STATE_FOCUSABLE) and state.contains(pyatspi.STATE_SHOWING)):
                continue
            if obj.getRole() in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_COLUMN_HEADER):
                continue  # a table's or a list's items, named by their text
            checked += 1
            what = f"{window.name}: {obj.getRoleName()} {obj.name!r}"
            if obj.getRole() in (pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID, pyatspi.ROLE_FILLER):
                FAULTS.append(f"{what} has no role")
            if not obj.name.strip():
                FAULTS.append(f"{what} has no name")
        print(f"atspi tree: {role} {window.name!r}: {checked} focusable controls showing")
    for title in wanted:
        if title not in titles:
            FAULTS.append(f"no window {title!r} is showing (showing: {titles})")
    for fault in FAULTS:
        print("atspi tree FAULT: " + fault)
    return 1 if FAULTS else 0


if __name__ == "__main__":
    sys.exit(main())
