#include "platform/wayland/wayland_module.h"

const char* const kWaylandModuleFile = "wayland-host.so";
const char* const kWaylandModuleEntry = "QuantaroOpenWaylandHost";
