/*
 * Answers the tests' questions by scanning the recorded requests afresh at each call, with nothing
 * cached. Searches for the latest of something walk backwards from a given position and stop at
 * the first match, which lets LatestFrame ask for the state as it stood at one commit. Objects are
 * matched by identity, so a reused wire id does not mix two of them up. The request pointers
 * handed out point into the log's own vector: they hold only while that RequestLog lives, and
 * IndexOf works only on the log they came from.
 */
#include "tests/platform/wayland/request_log.h"

#include <algorithm>

namespace {

const Argument* FirstOfType(const Request& r, char type)
{
    const auto found = std::find_if(r.args.begin(), r.args.end(), [type](const Argument& a) { return a.type == type; });
    return found == r.args.end() ? nullptr : &*found;
}

// The latest request of `name` on `target` before position `before`.
const Request* LatestOn(const std::vector<Request>& log, std::size_t before, const ObjectRef& target,
                        std::string_view name)
{
    // The test comes before the decrement, so the unsigned index cannot wrap: a `before` of 3
    // visits 2, 1, 0, and a `before` of 0 visits nothing.
    for (std::size_t i = before; i-- > 0;)
        if (log[i].target == target && log[i].name == name)
            return &log[i];
    return nullptr;
}

// The object that the latest `interface.request` before `before` made for
// `about`.
ObjectRef MadeBefore(const std::vector<Request>& log, std::size_t before, std::string_view interface,
                     std::string_view request, const ObjectRef& about)
{
    for (std::size_t i = before; i-- > 0;) {
        const Request& r = log[i];
        if (!r.Is(interface, request))
            continue;
        // The new object and the one it is made for are found by type, not position. A request
        // lacking either is passed over.
        const Argument* made = FirstOfType(r, 'n');
        const Argument* of = FirstOfType(r, 'o');
        if (made && of && of->object == about)
            return made->object;
    }
    return {};
}

} // namespace

std::vector<const Request*> RequestLog::Of(std::string_view interface, std::string_view request) const
{
    std::vector<const Request*> found;
    for (const Request& r : m_requests)
        if (r.Is(interface, request))
            found.push_back(&r);
    return found;
}

std::vector<const Request*> RequestLog::On(const ObjectRef& target, std::string_view request) const
{
    std::vector<const Request*> found;
    for (const Request& r : m_requests)
        if (r.target == target && (request.empty() || r.name == request))
            found.push_back(&r);
    return found;
}

std::vector<Toplevel> RequestLog::Toplevels() const
{
    // Built in one forward pass, so a later title or parent replaces an earlier one. Destroyed
    // toplevels stay in the list.
    std::vector<Toplevel> toplevels;
    for (std::size_t i = 0; i < m_requests.size(); ++i) {
        const Request& r = m_requests[i];
        if (r.Is("xdg_surface", "get_toplevel")) {
            Toplevel t;
            t.xdgSurface = r.target;
            t.toplevel = r.args.at(0).object;
            // get_toplevel names only the xdg_surface; its wl_surface is known from the earlier
            // request that made that xdg_surface.
            for (std::size_t j = i; j-- > 0;)
                if (m_requests[j].Is("xdg_wm_base", "get_xdg_surface") && m_requests[j].args.at(0).object == r.target) {
                    t.surface = m_requests[j].args.at(1).object;
                    break;
                }
            toplevels.push_back(t);
            continue;
        }
        const auto of = std::find_if(toplevels.begin(), toplevels.end(),
                                     [&](const Toplevel& t) { return t.toplevel == r.target; });
        if (of == toplevels.end())
            continue;
        if (r.name == "set_title")
            of->title = r.args.at(0).text.value_or("");
        else if (r.name == "set_parent")
            of->parent = r.args.at(0).object;
    }
    return toplevels;
}

std::optional<Toplevel> RequestLog::Titled(std::string_view title) const
{
    // Overwritten at each match, so of two toplevels with the same title the one made later wins,
    // even if it is already destroyed.
    std::optional<Toplevel> latest;
    for (const Toplevel& t : Toplevels())
        if (t.title == title)
            latest = t;
    return latest;
}

ObjectRef RequestLog::MadeFor(std::string_view interface, std::string_view request, const ObjectRef& about) const
{
    return MadeBefore(m_requests, m_requests.size(), interface, request, about);
}

std::optional<CommittedState> RequestLog::LatestFrame(const ObjectRef& surface) const
{
    // The log's size stands for "not found". Commits without a new buffer are skipped: with a
    // buffer committed at 5, a scale set at 7 and a bare commit at 8, the frame is the one at 5
    // and the scale at 7 is not counted.
    std::size_t commit = m_requests.size();
    for (std::size_t i = m_requests.size(); i-- > 0;)
        if (m_requests[i].target == surface && m_requests[i].name == "commit" && m_requests[i].buffer) {
            commit = i;
            break;
        }
    if (commit == m_requests.size())
        return std::nullopt;
    CommittedState state;
    state.buffer = m_requests[commit].buffer;
    if (const Request* scale = LatestOn(m_requests, commit, surface, "set_buffer_scale"))
        state.bufferScale = static_cast<int>(scale->args.at(0).number);
    const ObjectRef viewport = MadeBefore(m_requests, commit, "wp_viewporter", "get_viewport", surface);
    // A destination of -1, -1 unsets the viewport's size, so it is reported as none, even if an
    // earlier request had set one.
    if (const Request* d = viewport ? LatestOn(m_requests, commit, viewport, "set_destination") : nullptr;
        d && !(d->args.at(0).number == -1 && d->args.at(1).number == -1))
        state.destination = std::pair{static_cast<int>(d->args.at(0).number), static_cast<int>(d->args.at(1).number)};
    const ObjectRef xdgSurface = MadeBefore(m_requests, commit, "xdg_wm_base", "get_xdg_surface", surface);
    if (const Request* g = xdgSurface ? LatestOn(m_requests, commit, xdgSurface, "set_window_geometry") : nullptr) {
        std::vector<int> geometry;
        for (const Argument& a : g->args)
            geometry.push_back(static_cast<int>(a.number));
        state.geometry = geometry;
    }
    return state;
}
