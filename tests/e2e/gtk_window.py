#!/usr/bin/env python3
"""A GTK 3 window for checking the end-to-end tests' recipes: if the same
pointer drag moves or sizes this window on a desktop, a failure of the same
drag on the converter is the converter's. It draws its own title bar (a
header bar), as the converter draws its caption, and fills the rest with one
colour that a screenshot finds.

Usage: gtk_window.py TITLE"""

import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk, Gdk  # noqa: E402

FILL = b"#body { background-color: #ff00ff; }"


def main():
    title = sys.argv[1] if len(sys.argv) > 1 else "GTK check"
    css = Gtk.CssProvider()
    css.load_from_data(FILL)
    Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), css,
                                             Gtk.STYLE_PROVIDER_PRIORITY_USER)
    window = Gtk.Window(title=title)
    bar = Gtk.HeaderBar(title=title, show_close_button=True)
    window.set_titlebar(bar)
    body = Gtk.EventBox(name="body")
    body.set_size_request(300, 200)
    window.add(body)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
