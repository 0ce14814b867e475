"""Quantaro as a screen reader sees it, through pyatspi: the tree of roles,
names and states; focus events as Tab moves through the form (xdotool
presses it); a conversion done through the Action and EditableText
interfaces and its result read through Text; a value that is not a number
typed through EditableText, and the message box found as an alert.

Every wait ends at a deadline. Exits with 0 when all holds, and says what
did not otherwise."""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

context = GLib.MainContext.default()


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, condition, seconds=20):
    """Runs the event loop until condition() holds, or fails at the deadline."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = condition()
        except Exception:  # the object may be going or not there yet
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            fail("no " + what + " within %d s" % seconds)
        # Wakes at least every 50 ms to look again.
        GLib.timeout_add(50, lambda: False)
        context.iteration(True)


def check(condition, message):
    if not condition:
        fail(message)


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def find(root, role, name=None):
    """The first object under root (depth first) with the role and name."""
    for child in root:
        if child is None:
            continue
        if child.getRoleName() == role and (name is None or child.name == name):
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def text_of(obj):
    return obj.queryText().getText(0, -1)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "quantaro":
            return app
    return None


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


app = wait_for("Quantaro on the accessibility bus", application)
frame = wait_for("its window", lambda: find(app, "frame", "Quantaro"))

# ---- the tree: what each control is, named as the form shows it
check("active" in states(frame), "the window is not active")
expected = [
    ("panel", "Units", set()),
    ("radio button", "Area", {"checked", "focusable"}),
    ("radio button", "Weight", {"focusable"}),
    ("combo box", "Original Unit:", {"focusable", "focused", "collapsed"}),
    ("combo box", "Destination Unit:", {"focusable"}),
    ("entry", "Enter Value:", {"editable", "focusable", "single line"}),
    ("entry", "Result:", {"read only", "focusable"}),
    ("push button", "Calculate", {"focusable", "sensitive"}),
    ("push button", "Exit", {"focusable"}),
    ("label", "Current Time:", set()),
    ("menu", "File", set()),
    ("menu item", "About", set()),
]
for role, name, must in expected:
    obj = find(frame, role, name)
    check(obj is not None, "no %s named %r" % (role, name))
    check(must <= states(obj), "%s %r lacks %s" % (role, name, must - states(obj)))
    check("showing" in states(obj) or role == "menu item", "%s %r is not showing" % (role, name))
check("editable" not in states(find(frame, "entry", "Result:")), "the result box is editable")
check("checked" not in states(find(frame, "radio button", "Weight")), "Weight is checked")
check(find(frame, "menu bar") is not None, "no menu bar")
calculate = find(frame, "push button", "Calculate")
check(calculate.queryAction().getKeyBinding(0) == "Alt+C", "Calculate's key is not Alt+C")
extents = calculate.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
frame_extents = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
check(extents.width > 0 and frame_extents.x <= extents.x < frame_extents.x + frame_extents.width,
      "Calculate is not inside its window on the screen")
value_label = find(frame, "label", "Enter Value:")
value_box = find(frame, "entry", "Enter Value:")
labelled = [r for r in value_box.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
check(labelled and labelled[0].getTarget(0) == value_label, "the value box is not labelled by its label")

# ---- Tab moves the focus; each control says so
focused = []


def on_focus(event):
    if event.detail1 == 1:
        focused.append(event.source.name)


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
order = ["Destination Unit:", "Enter Value:", "Result:", "Calculate", "Exit", "Original Unit:"]
for step, name in enumerate(order):
    key("Tab")
    wait_for("focus event naming %r" % name, lambda: focused[-1:] == [name] and len(focused) > step)
pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")

# ---- a conversion through Action and EditableText, read through Text
find(frame, "radio button", "Distance").queryAction().doAction(0)
wait_for("Distance checked", lambda: "checked" in states(find(frame, "radio button", "Distance")))
for combo_name, unit in (("Original Unit:", "Meters"), ("Destination Unit:", "Centimeters")):
    combo = find(frame, "combo box", combo_name)
    check(combo.queryAction().getName(0) == "open", "%s cannot be opened" % combo_name)
    combo.queryAction().doAction(0)
    item = wait_for("%s in the open list" % unit, lambda: find(combo, "list item", unit))
    item.queryAction().doAction(0)
    wait_for("%s chosen" % unit, lambda: text_of(combo) == unit and "selected" in states(item))
value_box.queryEditableText().setTextContents("12.5")
wait_for("the value 12.5", lambda: text_of(value_box) == "12.5")
calculate.queryAction().doAction(0)
result_box = find(frame, "entry", "Result:")
wait_for("the result 1250", lambda: text_of(result_box) == "1250")

# ---- a value that is not a number: the program's own message, as an alert
alerts = []


def on_activate(event):
    if event.source.getRoleName() == "alert":
        alerts.append(event.source.name)


pyatspi.Registry.registerEventListener(on_activate, "window:activate")
check(value_box.queryEditableText().setTextContents("-"), "the value box refused its text")
alert = wait_for("a message box", lambda: find(app, "alert", "quantaro"))
wait_for("the message box's activation", lambda: alerts == ["quantaro"])
check(alert.description == "Please enter a number.", "the alert says %r" % alert.description)
check("modal" in states(alert), "the message box is not modal")
check("sensitive" not in states(calculate), "the window under the message box takes input")
ok = find(alert, "push button", "OK")
ok.queryAction().doAction(0)
wait_for("the message box to close", lambda: find(app, "alert") is None)
pyatspi.Registry.deregisterEventListener(on_activate, "window:activate")

find(frame, "push button", "Exit").queryAction().doAction(0)
print("the screen reader saw it all")
