#!/usr/bin/python3
"""Reads the running program's windows through AT-SPI, as Orca does, and checks that each
window exposes every button, box and list with a name and its role, and that the list exposes
its rows. Opens the editor and the import window through their menu entries, pressed through
AT-SPI. Prints one line per window and exits 1 on the first window that falls short."""
import sys
import time

import pyatspi

WANTED = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST,
}


def program():
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower().startswith("trevalia"):
                return app
        time.sleep(0.2)
    sys.exit("the program does not show on the accessibility bus")


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for child in node:
        yield from walk(child, depth + 1)


def window_named(app, title):
    for _ in range(50):
        for window in app:
            if window is not None and title in window.name:
                return window
        time.sleep(0.2)
    sys.exit(f"no window titled {title!r}")


def check(window, label):
    controls = [n for n in walk(window) if n.getRole() in WANTED and n.getState().contains(pyatspi.STATE_SHOWING)]
    unnamed = [n.getRoleName() for n in controls if not n.name.strip()]
    roles = sorted({n.getRoleName() for n in controls})
    print(f"{label}: {len(controls)} controls ({', '.join(roles)}), {len(unnamed)} without a name")
    if unnamed or not controls:
        sys.exit(f"{label}: unnamed {unnamed}")
    return controls


def press(window, role, name):
    """Presses a control. One that opens a modal window answers only when that window closes:
    the press is not waited for."""
    for node in walk(window):
        if node.getRole() == role and node.name == name:
            pyatspi.setTimeout(500, 500)
            try:
                node.queryAction().doAction(0)
            except Exception:
                pass
            pyatspi.setTimeout(25000, 60000)
            return
    sys.exit(f"nothing named {name!r} to press")


def main():
    app = program()
    main_window = window_named(app, "Trevalia")
    controls = check(main_window, "main window")
    tables = [n for n in controls if n.getRole() == pyatspi.ROLE_TABLE]
    rows = tables[0].queryTable().nRows if tables else 0
    cells = [tables[0].queryTable().getAccessibleAt(0, c).name for c in range(6)] if rows else []
    print(f"main window list: {rows} rows; first row reads {cells}")
    if rows == 0 or "favorito" not in cells:
        sys.exit("the list does not expose its rows")
    press(main_window, pyatspi.ROLE_MENU_ITEM, "Nuevo Enlace")
    editor = window_named(app, "Direcciones generales")
    check(editor, "editor")
    press(editor, pyatspi.ROLE_PUSH_BUTTON, "Cancelar")
    press(main_window, pyatspi.ROLE_MENU_ITEM, "Importar favoritos navegadores")
    check(window_named(app, "Leer favoritos"), "import window")
    return 0


if __name__ == "__main__":
    sys.exit(main())
