/* The program's code that a start on an X11 desktop never runs, placed
   after the rest. The kernel maps a program's file in 64 kB windows around
   each page that runs, so code that runs only now and then, spread among
   the code of every start, would be resident all the same; gathered at the
   end, whole windows of it stay on disk until they are needed.

   It is the AT-SPI server, which runs only while a screen reader asks for
   the program (the bridge that follows the session's setting and the D-Bus
   connection it opens run at every start on a desktop, and stay where they
   are), the Wayland back end, and the X selections, which are set up at the
   first use of the clipboard. Only the libraries' own functions move: the
   inline and template functions that they share with the rest are kept in
   their own sections, which stay with the code that calls them at start.

   The linker reads this script before its own, which places the rest. */
SECTIONS
{
  .text.seldom :
  {
    *libquantaro_atspi.a:atspi_*.o(.text .text.unlikely)
    *libquantaro_wayland.a:*(.text .text.unlikely)
    *libquantaro_wayland_protocols.a:*(.text .text.unlikely)
    *libquantaro_x11_selections.a:*(.text .text.unlikely)
  }
}
INSERT AFTER .text;
