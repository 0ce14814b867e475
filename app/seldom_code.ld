/* The program's code that a start on an X11 desktop does not run, placed
   after the rest. The kernel maps a program's file in 64 kB windows around
   each page that runs, so code that waits for a user's action, spread among
   the code of every start, would be resident all the same; gathered at the
   end, whole windows of it stay on disk until they are needed.

   It is the AT-SPI server and the accessible objects it shows, which run
   only while a screen reader asks for the program (the bridge that follows
   the session's setting and the D-Bus connection it opens run at every
   start on a desktop, and stay where they are); the X selections, set up
   at the first use of the clipboard; and the menus' loop, the drop-down
   list and moving or sizing a window by the keyboard, which wait for the
   user. (The Wayland back end and the X11 keyboard are modules of their
   own, cmake/BackEndModules.cmake.)
   Only the libraries' own functions move: the inline and template
   functions that they share with the rest are kept in their own sections,
   which stay with the code that calls them at start.

   The linker reads this script before its own, which places the rest. */
SECTIONS
{
  .text.seldom :
  {
    *libquantaro_atspi.a:atspi_*.o(.text .text.unlikely)
    *libquantaro_x11_selections.a:*(.text .text.unlikely)
    *libquantaro_accessibility.a:accessible_description.cpp.o(.text .text.unlikely)
    *libquantaro_accessibility.a:accessible_tree.cpp.o(.text .text.unlikely)
    *libquantaro_win.a:menu_loop.cpp.o(.text .text.unlikely)
    *libquantaro_win.a:move_size.cpp.o(.text .text.unlikely)
    *libquantaro_controls.a:combo_list.cpp.o(.text .text.unlikely)
  }
}
INSERT AFTER .text;
