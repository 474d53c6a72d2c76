"""Walks one application's AT-SPI tree and reports controls without a name."""
import sys

import pyatspi

OPERABLE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_LINK,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_TABLE_CELL,
    pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PROGRESS_BAR,
}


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
        if (role in OPERABLE or focusable) and not name.strip():
            found.append("/".join(path + [node.getRoleName()]) + describe(node, states))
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
                print("no name:", entry)
            return 1 if found else 0
    print(f"{wanted} is not on the accessibility bus")
    return 2


sys.exit(main())
