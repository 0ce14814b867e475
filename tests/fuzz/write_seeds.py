#!/usr/bin/env python3
"""Writes the fuzz targets' seeds into seeds/<target>/, beside this file.

Each seed is a small input of the kind its target reads: number texts;
edits of the text model; D-Bus messages of each type, in both byte orders;
the connection's steps (a login, messages in pieces, one too long, a bus
that stops reading); method calls to the accessible objects. The fuzzers
start from them, and the test suite runs every target on them.
Run it again after changing what a target reads:  tests/fuzz/write_seeds.py
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "seeds", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


# ---- D-Bus messages, as the wire carries them

class Writer:
    def __init__(self, big, offset=0):
        self.order = ">" if big else "<"
        self.data = bytearray()
        self.offset = offset

    def align(self, n):
        while (self.offset + len(self.data)) % n:
            self.data.append(0)

    def byte(self, v):
        self.data.append(v)

    def u32(self, v):
        self.align(4)
        self.data += struct.pack(self.order + "I", v)

    def string(self, s):
        b = s.encode()
        self.u32(len(b))
        self.data += b + b"\0"

    def signature(self, s):
        self.data.append(len(s))
        self.data += s.encode() + b"\0"


def message(kind, serial, fields, signature="", body=None, flags=0, big=False):
    """fields: (code, type, value) for the header; body: a function that
    writes the body on a Writer."""
    b = Writer(big)
    if body:
        body(b)
    if signature:
        fields = fields + [(8, "g", signature)]
    w = Writer(big)
    w.byte(ord("B" if big else "l"))
    w.byte(kind)
    w.byte(flags)
    w.byte(1)
    w.u32(len(b.data))
    w.u32(serial)
    w.u32(0)
    length_at = len(w.data) - 4
    w.align(8)
    start = len(w.data)
    for code, type_, value in fields:
        w.align(8)
        w.byte(code)
        w.signature(type_)
        if type_ == "u":
            w.u32(value)
        elif type_ == "g":
            w.signature(value)
        else:
            w.string(value)
    struct.pack_into(w.order + "I", w.data, length_at, len(w.data) - start)
    w.align(8)
    return bytes(w.data + b.data)


CALL, RETURN, ERROR, SIGNAL = 1, 2, 3, 4
ROOT = "/org/a11y/atspi/accessible/root"


def dbus_messages():
    yield "call", message(CALL, 3, [(1, "o", ROOT), (2, "s", "org.a11y.atspi.Accessible"), (3, "s", "GetChildAtIndex"),
                                    (6, "s", ":1.5"), (7, "s", ":1.66")], "i", lambda b: b.u32(2))
    yield "call-no-reply", message(CALL, 4, [(1, "o", ROOT), (2, "s", "org.a11y.atspi.Component"),
                                             (3, "s", "GrabFocus"), (7, "s", ":1.66")], flags=1)
    yield "reply", message(RETURN, 5, [(5, "u", 1), (6, "s", ":1.5")], "s", lambda b: b.string(":1.5"))
    yield "signal", message(SIGNAL, 6, [(1, "o", "/org/a11y/bus"), (2, "s", "org.freedesktop.DBus.Properties"),
                                        (3, "s", "PropertiesChanged")], "sa{sv}as", properties_changed)
    yield "error", message(ERROR, 7, [(4, "s", "org.freedesktop.DBus.Error.UnknownMethod"), (5, "u", 3)], "s",
                           lambda b: b.string("No such method."))
    yield "call-big-endian", message(CALL, 8, [(1, "o", ROOT), (2, "s", "org.freedesktop.DBus.Properties"),
                                               (3, "s", "Get"), (7, "s", ":1.66")], "ss",
                                     lambda b: (b.string("org.a11y.atspi.Accessible"), b.string("Name")), big=True)


def properties_changed(b):
    b.string("org.a11y.Status")
    b.u32(0)
    length_at = len(b.data) - 4
    b.align(8)
    start = len(b.data)
    b.align(8)
    b.string("IsEnabled")
    b.signature("b")
    b.u32(1)
    struct.pack_into(b.order + "I", b.data, length_at, len(b.data) - start)
    b.u32(0)  # no invalidated properties


def main():
    for name, text in [("integer", "1250"), ("fraction", "12.5"), ("exponent", "-3.5e-012"), ("d-exponent", " 1.5d+3"),
                       ("upper-bound", "1e12"), ("lower-bound", "0.000000000001"), ("zero", "0"),
                       ("infinity-text", "1.#INF"), ("many-digits", "1234567890123456789012345678"),
                       ("underflow", "1e-400"), ("words", "abc")]:
        write("number_text_fuzz", name, text)

    # A width, then edits: each an operation and two positions, and the
    # characters that it takes.
    write("edit_model_fuzz", "type-select-cut-paste", bytes([20, 0, 0, 1, 3, ord("1"), ord("2"), ord("5"),
                                                             1, 0, 2, 9, 0, 0, 10, 3, 3, 5, 0, 0]))
    write("edit_model_fuzz", "set-undo-words", bytes([255, 11, 0, 0, 6] + list(b"a b.c ") + [5, 0, 0, 6, 2, 0, 3, 1, 0]))

    for name, wire in dbus_messages():
        write("dbus_message_fuzz", name, wire)

    # The connection's steps: the first byte asks for the usual login; 1
    # is a message of the bus (its kind, a reply serial, a length choice and
    # the body), 2 a piece through the socket and a read, 3 a signal sent,
    # 4 a call, 5 the bus reading, 6 time passing, 7 the bus stopping or
    # resuming its reading.
    pump = bytes([2, 255])
    write("dbus_connection_fuzz", "messages-in-pieces", bytes([1, 1, 0, 0, 4, 1, 2, 3, 4, 2, 0, 1, 3, 1, 0]) + pump
          + bytes([5]))
    write("dbus_connection_fuzz", "call-too-long", bytes([1, 1, 0, 0, 6]) + pump * 6 + bytes([1, 3, 0, 2, 0]) + pump
          + bytes([5]))
    write("dbus_connection_fuzz", "bus-stops-reading", bytes([1]) + pump + bytes([7]) + bytes([3, 255]) * 12
          + pump + bytes([7, 5]))
    write("dbus_connection_fuzz", "call-expires", bytes([1]) + pump + bytes([4, 10, 6, 20, 5]))
    write("dbus_connection_fuzz", "raw-login", bytes([0, 0, 5]) + b"OK 0\r\n" + pump)

    # A call: the object, the method (an index into the target's list),
    # the flags, then the arguments.
    write("atspi_call_fuzz", "get-role", bytes([0, 7, 0]))
    write("atspi_call_fuzz", "get-children", bytes([0, 4, 0]))
    write("atspi_call_fuzz", "get-child-at-index", bytes([1, 3, 0, 0, 0, 0, 2]))
    write("atspi_call_fuzz", "do-action", bytes([3, 22, 0, 0, 0, 0, 0]))
    write("atspi_call_fuzz", "set-text", bytes([6, 42, 0, 4]) + b"12.5")
    write("atspi_call_fuzz", "get-text-no-reply", bytes([6, 26, 1, 0, 0, 0, 0, 255, 255, 255, 255]))
    # SelectChild on a list with the largest index (once past the end of an int).
    write("atspi_call_fuzz", "select-child-largest-index", bytes([0x64, 0x49, 0x5b, 0x7f]) + bytes([0xff] * 74) + bytes([0]))
    write("atspi_call_fuzz", "properties-get", bytes([2, 0, 0, 25]) + b"org.a11y.atspi.Accessible" + bytes([4])
          + b"Name")


if __name__ == "__main__":
    main()
