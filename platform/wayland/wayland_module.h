#pragma once

// The Wayland back end is a module of the program's own, loaded only when
// the program shows on a Wayland compositor, so that a start on X11 maps
// none of libwayland and what it brings. A program finds the module by
// these names in its private library folder and opens the host through its
// one entry.

#include <string>

class Host;

// The module's file, in the folder of the program's private libraries.
extern const char* const kWaylandModuleFile;
// The name of the entry, which the program looks up in the module.
extern const char* const kWaylandModuleEntry;

// The entry: WaylandHost::Open, the host handed over to the caller, which
// deletes it; nothing, with the reason in `error`, when there is no
// compositor to use.
extern "C" Host* QuantaroOpenWaylandHost(const std::string& program, const std::string& applicationId,
                                         std::string& error);
using OpenWaylandHostEntry = decltype(&QuantaroOpenWaylandHost);
