"""A small GTK 3 dialog with the kinds of controls the converter has, in the
same places and with the same labels, keys and tips: a menu bar, a panel
of seven category radio buttons, two unit lists, a value box that refuses
what is not a number with a message box, a read-only result box, two
buttons, a clock, an About box. The Orca tests run their checks against it
too, to show what a toolkit that readers know well makes them say.

Usage: gtk_converter.py [TITLE]"""

import sys
import time

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

title = sys.argv[1] if len(sys.argv) > 1 else "GTK Converter"
units = {
    "Area": ["Acres", "Hectares", "Square Feet", "Square Kilometers", "Square Meters", "Square Miles"],
    "Distance": ["Centimeters", "Feet", "Inches", "Kilometers", "Meters", "Miles"],
}

window = Gtk.Window(title=title)
window.connect("destroy", Gtk.main_quit)
outer = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
window.add(outer)


def about(_item):
    box = Gtk.Dialog(title="About " + title, transient_for=window, modal=True)
    box.add_button("OK", Gtk.ResponseType.OK)
    box.get_content_area().add(Gtk.Label(label=title + " by the tests"))
    box.show_all()
    box.run()
    box.destroy()


bar = Gtk.MenuBar()
for heading, label, action in (("_File", "E_xit", lambda _item: window.destroy()), ("_Help", "_About", about)):
    top = Gtk.MenuItem.new_with_mnemonic(heading)
    menu = Gtk.Menu()
    item = Gtk.MenuItem.new_with_mnemonic(label)
    item.connect("activate", action)
    menu.append(item)
    top.set_submenu(menu)
    bar.append(top)
outer.pack_start(bar, False, False, 0)

grid = Gtk.Grid(column_spacing=8, row_spacing=4, margin=8)
outer.pack_start(grid, True, True, 0)
panel = Gtk.Frame(label="Units")
column = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
panel.add(column)
grid.attach(panel, 0, 0, 1, 6)


def row(y, text, widget, tip):
    label = Gtk.Label.new_with_mnemonic(text)
    label.set_mnemonic_widget(widget)
    label.set_xalign(1)
    grid.attach(label, 1, y, 1, 1)
    grid.attach(widget, 2, y, 1, 1)
    widget.set_tooltip_text(tip)


origin = Gtk.ComboBoxText()
row(0, "_Original Unit:", origin, "Unit to convert from")
destination = Gtk.ComboBoxText()
row(1, "Destination _Unit:", destination, "Unit to convert to")


def fill(category):
    for combo in (origin, destination):
        combo.remove_all()
        for unit in units.get(category, units["Area"]):
            combo.append_text(unit)


group = None
for name in ("_Area", "_Distance", "_Speed", "_Temperature", "T_ime", "_Volume", "_Weight"):
    button = Gtk.RadioButton.new_with_mnemonic_from_widget(group, name)
    plain = name.replace("_", "")
    button.set_tooltip_text(plain + " units")
    button.connect("toggled", lambda b, c=plain: b.get_active() and fill(c))
    group = group or button
    column.pack_start(button, False, False, 0)
fill("Area")

value = Gtk.Entry(text="0")
row(2, "_Enter Value:", value, "Number of units to convert")
result = Gtk.Entry(text="0", editable=False)
row(3, "_Result:", result, "Conversion result")
calculate = Gtk.Button.new_with_mnemonic("_Calculate")
calculate.set_tooltip_text("Perform the conversion")
grid.attach(calculate, 2, 4, 1, 1)
leave = Gtk.Button.new_with_mnemonic("E_xit")
leave.connect("clicked", lambda _button: window.destroy())
grid.attach(leave, 2, 5, 1, 1)
grid.attach(Gtk.Label(label="Current Time:"), 0, 6, 1, 1)
clock = Gtk.Label(label="")
grid.attach(clock, 1, 6, 1, 1)
GLib.timeout_add(1000, lambda: clock.set_text(time.strftime("%H:%M:%S")) or True)


checking = False


# Typing over a selection changes the text twice (deleted, then inserted):
# the text is checked once it is whole again.
def check():
    global checking
    checking = False
    try:
        float(value.get_text())
        return False
    except ValueError:
        pass
    box = Gtk.MessageDialog(transient_for=window, modal=True, message_type=Gtk.MessageType.WARNING,
                            buttons=Gtk.ButtonsType.OK, text="Please enter a number.")
    box.set_title("gtk_converter")
    box.run()
    box.destroy()
    value.grab_focus()
    return False


def changed(_entry):
    global checking
    if not checking:
        checking = True
        GLib.idle_add(check)


value.connect("changed", changed)
window.show_all()
origin.grab_focus()
Gtk.main()
