"""Walks one application's AT-SPI tree and reports what a screen reader would
stumble on: controls without a name, controls named by a value (a number, a
mark, a style variable) instead of their purpose, and text that holds Qt's
stand-ins for pictures and table frames."""
import sys

import pyatspi

OPERABLE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_LINK,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_TABLE_CELL,
    pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PROGRESS_BAR,
}


ITEMS = {
    pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_COLUMN_HEADER,
    pyatspi.ROLE_TABLE_ROW_HEADER, pyatspi.ROLE_TREE_ITEM,
}

# Qt's object replacement character and frame markers.
STAND_INS = ("\ufffc", "\ufdd0", "\ufdd1")


def named_by_value(name):
    """A name with no word in it, or a style variable."""
    name = name.strip()
    return bool(name) and (name.startswith("var(--") or not any(c.isalpha() for c in name))


def shown_text(node):
    try:
        text = node.queryText()
        return text.getText(0, min(text.characterCount, 20000))
    except Exception:  # no text, or a node that went away
        return ""


def describe(node, states):
    """What a nameless node shows, to find it in the code."""
    text = ""
    try:
        text = node.queryText().getText(0, 80)
    except NotImplementedError:
        pass
    shown = "shown" if states.contains(pyatspi.STATE_SHOWING) else "hidden"
    return f" ({shown}, text {text!r})"


def walk(node, path, found, counts, depth=0):
    if node is None or depth > 60:
        return
    try:
        role = node.getRole()
        states = node.getState()
        name = node.name or ""
    except Exception:  # a node that went away while walking
        return
    if states.contains(pyatspi.STATE_SHOWING):
        counts[0] += 1
        focusable = states.contains(pyatspi.STATE_FOCUSABLE)
        where = "/".join(path + [node.getRoleName()])
        if (role in OPERABLE or focusable) and not name.strip():
            found.append("no name: " + where + describe(node, states))
        elif (role in OPERABLE or focusable) and role not in ITEMS and named_by_value(name):
            found.append(f"named by a value {name!r}: " + where)
        text = shown_text(node)
        if any(mark in text for mark in STAND_INS):
            found.append("stand-in characters in the text: " + where + describe(node, states))
    for i in range(min(node.childCount, 2000)):
        walk(node.getChildAtIndex(i), path + [node.getRoleName()], found, counts, depth + 1)


def main():
    wanted = sys.argv[1]
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == wanted:
            found, counts = [], [0]
            walk(app, [], found, counts)
            print(f"{counts[0]} accessible objects shown")
            for entry in found:
                print(entry)
            return 1 if found else 0
    print(f"{wanted} is not on the accessibility bus")
    return 2


sys.exit(main())
