"""Drives a running application on an X display as a person with a screen reader does: controls are
found by role and name through the accessibility bus (AT-SPI), the pointer and the keyboard are
the X server's own (xdotool), and what changes is read back through the same bus."""
import subprocess
import time

import pyatspi
from gi.repository import GLib


class Failure(Exception):
    """What the window did not do, in words a reader of the log understands."""


def pump(seconds=0.0):
    """Hands the accessibility events that arrived to their listeners; libatspi also refreshes its
    cached tree from them, so a search without this can see a tree that is gone."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(what, probe, timeout=20.0):
    """Returns probe()'s first true result, pumping events in between; fails after timeout s."""
    end = time.monotonic() + timeout
    while True:
        pump()
        try:
            result = probe()
        except Failure:
            raise
        except Exception:  # an object that went away between two calls
            result = None
        if result:
            return result
        if time.monotonic() > end:
            raise Failure("waited %.0f s for %s" % (timeout, what))
        time.sleep(0.05)


def application(name, process, timeout=60.0):
    """The application named `name` once it is on the accessibility bus; fails at once when its
    process (a subprocess.Popen) ends first."""
    desktop = pyatspi.Registry.getDesktop(0)

    def probe():
        if process.poll() is not None:
            raise Failure("the application ended (exit code %s) before it showed its window" % process.returncode)
        for i in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(i)
            if candidate is not None and candidate.name == name:
                return candidate
        return None

    return wait_for("an application named %r on the accessibility bus" % name, probe, timeout)


def nodes(root, depth=60):
    """Every node under root, depth first."""
    stack = [(root, 0)]
    while stack:
        node, level = stack.pop()
        yield node
        if level >= depth:
            continue
        try:
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
        except Exception:
            continue
        stack.extend((c, level + 1) for c in reversed(children) if c is not None)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def matches(node, role, name):
    if role is not None and node.getRoleName() != role:
        return False
    if callable(name):
        return bool(node.name) and name(node.name)
    return name is None or node.name == name


def find_all(root, role=None, name=None):
    found = []
    for node in nodes(root):
        try:
            if matches(node, role, name) and showing(node):
                found.append(node)
        except Exception:
            continue
    return found


def find(root, role=None, name=None, timeout=20.0):
    """The first showing node of that role and name (name may be a predicate)."""
    return wait_for("a %s named %s" % (role or "control", name if isinstance(name, str) else "as asked"),
                    lambda: next(iter(find_all(root, role, name)), None), timeout)


def centre(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def xdotool(*arguments):
    subprocess.run(["xdotool", *[str(a) for a in arguments]], check=True)


def click(node, button=1):
    x, y = centre(node)
    xdotool("mousemove", "--sync", x, y, "click", button)
    pump(0.1)


def drag(start, end, steps=16):
    """Presses the left button at start, moves in steps to end and releases it there."""
    (x0, y0), (x1, y1) = start, end
    xdotool("mousemove", "--sync", x0, y0, "mousedown", 1)
    for step in range(1, steps + 1):
        xdotool("mousemove", "--sync", x0 + (x1 - x0) * step // steps, y0 + (y1 - y0) * step // steps)
        pump(0.03)
    pump(0.2)
    xdotool("mouseup", 1)
    pump(0.2)


def type_text(text):
    xdotool("type", "--delay", 30, "--", text)
    pump(0.1)


def key(*names):
    xdotool("key", *names)
    pump(0.1)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def value_of(node):
    return node.queryValue().currentValue


class EventLog:
    """Keeps the accessibility events of the given types, as a screen reader hears them."""

    def __init__(self, *types):
        self.events = []
        self._types = types
        for event_type in types:
            pyatspi.Registry.registerEventListener(self._heard, event_type)

    def _heard(self, event):
        # The source stays even when its role and name can no longer be read: a dialog that closed
        # and was deleted before the event was handled here is still recognised by identity.
        source = event.source
        try:
            role, name = source.getRoleName(), source.name
        except Exception:
            role = name = None
        self.events.append((event.type, role, name, event.detail1, source))

    def close(self):
        for event_type in self._types:
            pyatspi.Registry.deregisterEventListener(self._heard, event_type)
