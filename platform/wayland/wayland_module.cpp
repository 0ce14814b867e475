#include "platform/wayland/wayland_module.h"

#include "platform/wayland/wayland_host.h"

extern "C" Host* QuantaroOpenWaylandHost(const std::string& program, const std::string& applicationId,
                                         std::string& error)
{
    return WaylandHost::Open(program, applicationId, error).release();
}
