"""Quantaro as a screen reader sees it, through pyatspi: the tree of roles,
names and states; the clock's tick, which a reader must not read out;
focus events as Tab moves through the form (xdotool presses it); a
conversion done through the Action and EditableText interfaces and its
result read through Text; the arrows choosing in a unit list; the menus
opening and closing, and the About box coming and going; a tooltip; a
value that is not a number typed through EditableText, and the message box
found as an alert. With the argument "wayland", the program runs on a
Wayland compositor, which keeps the places of windows to itself: each
window is at 0, 0, and its controls where they are in it.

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


# Every event from the start, for the checks that look back at them.
heard = []


def on_any(event):
    try:
        heard.append((event.type, event.source.getRoleName(), event.source.name, event.detail1))
    except Exception:  # the source may be gone already
        pass


for kind in ("object:", "window:", "focus:"):
    pyatspi.Registry.registerEventListener(on_any, kind)


def heard_since(mark, kind, role, name=None, detail1=None):
    return any(t == kind and r == role and (name is None or n == name) and (detail1 is None or d == detail1)
               for t, r, n, d in heard[mark:])


app = wait_for("Quantaro on the accessibility bus", application)
frame = wait_for("its window", lambda: find(app, "frame", "Quantaro"))

if sys.argv[1:] == ["wayland"]:
    def extents(obj, kind):
        e = obj.queryComponent().getExtents(kind)
        return (e.x, e.y, e.width, e.height)

    x, y, width, height = extents(frame, pyatspi.DESKTOP_COORDS)
    check((x, y) == (0, 0) and width > 0 and height > 0, "the window is at %s" % ((x, y, width, height),))
    calculate = find(frame, "push button", "Calculate")
    inside = extents(calculate, pyatspi.DESKTOP_COORDS)
    check(inside == extents(calculate, pyatspi.WINDOW_COORDS), "Calculate's screen and window places differ")
    check(0 < inside[0] < width and 0 < inside[1] < height, "Calculate is not inside its window: %s" % (inside,))
    # The value 0 is out of range: Calculate brings the message box.
    calculate.queryAction().doAction(0)
    alert = wait_for("a message box", lambda: find(app, "alert", "quantaro"))
    check(extents(alert, pyatspi.DESKTOP_COORDS)[:2] == (0, 0), "the message box is not at 0, 0")
    find(alert, "push button", "OK").queryAction().doAction(0)
    wait_for("the message box to close", lambda: find(app, "alert") is None)
    find(frame, "push button", "Exit").queryAction().doAction(0)
    print("the screen reader saw it on Wayland")
    sys.exit(0)

# ---- the tree: what each control is, named as the form shows it
check("active" in states(frame), "the window is not active")
expected = [
    ("panel", "Units", set()),
    ("radio button", "Area", {"checked", "focusable"}),
    ("radio button", "Weight", {"focusable"}),
    ("combo box", "Original Unit:", {"focusable", "focused", "collapsed"}),
    ("combo box", "Destination Unit:", {"focusable"}),
    ("text", "Enter Value:", {"editable", "focusable", "single line"}),
    ("text", "Result:", {"read only", "focusable"}),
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
check("editable" not in states(find(frame, "text", "Result:")), "the result box is editable")
check("checked" not in states(find(frame, "radio button", "Weight")), "Weight is checked")
check(find(frame, "menu bar") is not None, "no menu bar")
calculate = find(frame, "push button", "Calculate")
check(calculate.queryAction().getKeyBinding(0) == "Alt+C", "Calculate's key is not Alt+C")
extents = calculate.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
frame_extents = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
check(extents.width > 0 and frame_extents.x <= extents.x < frame_extents.x + frame_extents.width,
      "Calculate is not inside its window on the screen")
value_label = find(frame, "label", "Enter Value:")
value_box = find(frame, "text", "Enter Value:")
labelled = [r for r in value_box.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
check(labelled and labelled[0].getTarget(0) == value_label, "the value box is not labelled by its label")
check("keyshortcuts:Alt+E" in value_box.getAttributes(), "the value box's key is not Alt+E: %s" % value_box.getAttributes())

# ---- the clock ticks as a change of its label's name, and of nothing a
# reader reads out: no text change, no focus
clock_label = frame[frame.childCount - 1]
check(clock_label.getRoleName() == "label", "the last control is a %s" % clock_label.getRoleName())
wait_for("the time in the clock", lambda: clock_label.name.count(":") == 2, seconds=5)
check("focusable" not in states(clock_label), "the clock can take the focus")
mark = len(heard)
wait_for("two ticks of the clock",
         lambda: sum(1 for t, r, n, d in heard[mark:] if t == "object:property-change:accessible-name" and r == "label") >= 2,
         seconds=5)
ticks = {t for t, r, n, d in heard[mark:] if r == "label"}
check(ticks == {"object:property-change:accessible-name"}, "the clock's label sent %s" % sorted(ticks))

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
result_box = find(frame, "text", "Result:")
wait_for("the result 1250", lambda: text_of(result_box) == "1250")

# ---- the arrows choose in a closed unit list: the list tells of its choice
destination = find(frame, "combo box", "Destination Unit:")
destination.queryComponent().grabFocus()
wait_for("the destination list focused", lambda: "focused" in states(destination))
mark = len(heard)
key("Down")
wait_for("the destination list's choice to change",
         lambda: heard_since(mark, "object:selection-changed", "combo box", "Destination Unit:"))
chosen = destination.querySelection().getSelectedChild(0)
check(chosen.name == text_of(destination) and chosen.name != "Centimeters",
      "the list chose %r and shows %r" % (chosen.name, text_of(destination)))

# ---- the menus open and close; their items take the focus
mark = len(heard)
key("alt+f")
wait_for("the File menu to open", lambda: heard_since(mark, "object:state-changed:expanded", "menu", "File", 1))
wait_for("the focus on Exit", lambda: heard_since(mark, "object:state-changed:focused", "menu item", "Exit", 1))
key("Escape")
key("Escape")
wait_for("the File menu to close", lambda: heard_since(mark, "object:state-changed:expanded", "menu", "File", 0))
wait_for("the focus back on the list", lambda: "focused" in states(destination))

# ---- the About box: a modal dialog that comes, is active, and goes
mark = len(heard)
about_item = find(frame, "menu item", "About")
check(about_item.queryAction().getName(0) == "activate", "the About item cannot be activated")
about_item.queryAction().doAction(0)
about = wait_for("the About box", lambda: find(app, "dialog", "About Quantaro"))
wait_for("the About box's activation", lambda: heard_since(mark, "window:activate", "dialog", "About Quantaro"))
check(heard_since(mark, "window:create", "dialog", "About Quantaro"), "no window:create for the About box")
check(heard_since(mark, "window:deactivate", "frame", "Quantaro"), "the main window was not deactivated")
check({"modal", "active"} <= states(about), "the About box is %s" % sorted(states(about)))
check(find(about, "push button", "OK") is not None, "the About box has no OK button")
check("sensitive" not in states(find(frame, "push button", "Calculate")), "the window under the About box takes input")
mark = len(heard)
key("Escape")
# Once gone it can no longer be asked what it was: the application says
# that it lost a child.
wait_for("the About box to go", lambda: heard_since(mark, "object:children-changed:remove", "application", "quantaro"))
check(find(app, "dialog") is None, "the About box is still there")
wait_for("the main window active again", lambda: heard_since(mark, "window:activate", "frame", "Quantaro"))

# ---- a tooltip, where the mouse rests
mark = len(heard)
calculate_at = calculate.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
subprocess.run(["xdotool", "mousemove", str(calculate_at.x + 4), str(calculate_at.y + 4)], check=True)
tip = wait_for("Calculate's tip", lambda: find(app, "tool tip", "Perform the conversion"))
check("showing" in states(tip), "the tip is not showing")
check(heard_since(mark, "window:create", "tool tip", "Perform the conversion"), "no window:create for the tip")

# ---- a value that is not a number: the program's own message, as an alert
alerts = []


def on_activate(event):
    if event.source.getRoleName() == "alert":
        alerts.append(event.source.name)


pyatspi.Registry.registerEventListener(on_activate, "window:activate")
check(value_box.queryEditableText().setTextContents("-"), "the value box refused its text")
alert = wait_for("a message box", lambda: find(app, "alert", "quantaro"))
wait_for("the message box's activation", lambda: alerts == ["quantaro"])
# Its text is its label, read with it, and not its description too.
check(find(alert, "label", "Please enter a number.") is not None, "the alert has no label with its text")
check(alert.description == "", "the alert also says %r" % alert.description)
check("modal" in states(alert), "the message box is not modal")
check("sensitive" not in states(calculate), "the window under the message box takes input")
ok = find(alert, "push button", "OK")
ok.queryAction().doAction(0)
wait_for("the message box to close", lambda: find(app, "alert") is None)
pyatspi.Registry.deregisterEventListener(on_activate, "window:activate")

find(frame, "push button", "Exit").queryAction().doAction(0)
print("the screen reader saw it all")
