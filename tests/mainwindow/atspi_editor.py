#!/usr/bin/env python3
"""What a screen reader hears from the editor, read over the real accessibility bus (AT-SPI).

Run under tests/mainwindow/with-atspi-bus: python3 atspi_editor.py EDITOR DTD. It opens a
checklist in the editor, moves through the lists with the keyboard as a user would and checks the
focus events, the checklist chooser and the Find window as pyatspi reports them.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    # The distribution's python3 has the bindings where another one on PATH may not.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    print("SKIP   : python3-pyatspi is missing: install it to run this test")
    sys.exit(0)

if shutil.which("xdotool") is None:
    print("SKIP   : xdotool is missing: install it to run this test")
    sys.exit(0)

ITEMS = [("Seats and belts", "FASTENED"), ("Fuel selector", "BOTH"), ("PRIMING", "AS REQUIRED"),
         ("Mixture", "RICH"), ("Throttle", "OPEN")]
failures = []


def check(condition, what):
    print(("PASS   : " if condition else "FAIL!  : ") + what)
    if not condition:
        failures.append(what)


def pump(seconds):
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def find(node, wanted, depth=0):
    if wanted(node):
        return node
    if depth > 12:
        return None
    for child in node:
        found = find(child, wanted, depth + 1) if child is not None else None
        if found is not None:
            return found
    return None


def application():
    for _ in range(100):
        pump(0.1)
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Tallyrun Editor":
                return app
    return None


def window(app, title):
    for _ in range(50):
        for child in app:
            if child is not None and child.name.startswith(title):
                return child
        pump(0.1)
    return None


def wait_for(condition, seconds=5):
    """Pumps the bus until condition holds, then a little longer for anything that follows."""
    end = time.time() + seconds
    while not condition() and time.time() < end:
        pump(0.05)
    pump(0.3)


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def main():
    editor, dtd = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp()
    shutil.copy(dtd, folder)
    path = os.path.join(folder, "C172.xml")
    with open(path, "w", encoding="utf-8") as file:
        file.write('<?xml version="1.0"?>\n<!DOCTYPE Aircraft SYSTEM "Checklist13.dtd">\n'
                   '<Aircraft name="Cessna 172" version="1.3">'
                   '<Checklist name="Before Engine Start" version="1.3">')
        for challenge, response in ITEMS:
            file.write(f'<CheckItem version="1.3"><Challenge>{challenge}</Challenge>'
                       f'<Response>{response}</Response></CheckItem>')
        file.write('</Checklist><Checklist name="Takeoff" version="1.3"/></Aircraft>\n')

    process = subprocess.Popen([editor, path], stderr=subprocess.PIPE, text=True)
    try:
        app = application()
        check(app is not None, "the editor is on the accessibility bus")
        if app is None:
            return
        main_window = window(app, "Tallyrun Editor v")
        # No window manager runs on the test's display to give the window the keyboard.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Tallyrun Editor v",
                        "windowfocus", "--sync"], check=True, stdout=subprocess.DEVNULL)
        pump(0.5)

        focus = []

        def record(event):
            if event.detail1 == 1:
                parent = event.source.parent
                focus.append((event.source.getRoleName(), event.source.name, parent.name if parent else ""))

        pyatspi.Registry.registerEventListener(record, "object:state-changed:focused")

        challenges = find(main_window, lambda n: n.getRoleName() == "list" and n.name == "Challenge")
        responses = find(main_window, lambda n: n.getRoleName() == "list" and n.name == "Response")
        check(challenges is not None and responses is not None, "both lists are found by their names")
        challenges.queryComponent().grabFocus()
        wait_for(lambda: ("list", "Challenge", "") in focus)

        focus.clear()
        key("Down")
        wait_for(lambda: len(focus) >= 1)
        key("Down")
        wait_for(lambda: len(focus) >= 2)
        check(focus == [("list item", "Fuel selector", "Challenge"), ("list item", "PRIMING", "Challenge")],
              f"Down twice in Challenges announces its rows 2 and 3, nothing else: {focus}")

        responses.queryComponent().grabFocus()
        wait_for(lambda: ("list", "Response", "") in focus)
        focus.clear()
        key("Down")
        wait_for(lambda: len(focus) >= 1)
        check(focus == [("list item", "RICH", "Response")],
              f"Down in Responses announces its own row 4: {focus}")

        chooser = find(main_window, lambda n: n.getRoleName() == "combo box")
        check(chooser is not None and chooser.name == "Aircraft: Cessna 172, Before Engine Start",
              f"the chooser is named by its label and entry: {chooser and chooser.name}")
        entries = chooser[0].queryTable() if chooser is not None and chooser.childCount else None
        selected = [entries.getAccessibleAt(row, 0).name for row in entries.getSelectedRows()] if entries else None
        check(selected == ["Before Engine Start"],
              f"the chooser's list has the chosen entry selected, never opened: {selected}")

        key("ctrl+f")
        find_window = window(app, "Find")
        check(find_window is not None and find_window.getRoleName() == "frame",
              f"Find is announced as a window: {find_window and find_window.getRoleName()}")
    finally:
        process.terminate()
        _, errors = process.communicate(timeout=10)
        shutil.rmtree(folder, ignore_errors=True)
    lost = [line for line in errors.splitlines() if "Cannot create accessible" in line]
    check(not lost, f"every event names an interface the editor has: {lost[:2]}")


main()
print(f"Totals: {len(failures)} failed")
sys.exit(1 if failures else 0)
