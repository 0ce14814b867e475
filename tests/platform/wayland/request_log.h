#pragma once

// What a program asked of the test compositor, request by request, as the
// wire carried it, and the questions the tests ask of it. An object is
// named by its interface, its id on the wire, and a number of its own that
// is never given twice: the program reuses ids once an object is gone.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ObjectRef {
    std::string interface; // empty for a null object argument
    std::uint32_t id = 0;
    std::uint64_t identity = 0; // unique for the compositor's life; 0 for none

    explicit operator bool() const { return identity != 0; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.identity == b.identity; }
    friend void PrintTo(const ObjectRef& o, std::ostream* out)
    {
        *out << (o ? o.interface + "@" + std::to_string(o.id) + " #" + std::to_string(o.identity) : "none");
    }
};

// A buffer's pixels as they were when the surface committed it.
struct BufferContents {
    int width = 0, height = 0;
    std::uint32_t format = 0;
    std::vector<std::uint32_t> pixels; // one word a pixel, rows without padding
    std::uint32_t At(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

struct Argument {
    char type = 0;           // as the message's signature has it: i u f s o n a h
    std::int64_t number = 0; // i, u
    double fixed = 0;        // f
    std::optional<std::string> text; // s
    ObjectRef object;        // o, n
    std::vector<std::uint8_t> bytes; // a
    // h: the descriptor while the compositor's answer to the request runs,
    // which may take it (and set -1); closed after that.
    int fd = -1;
};

struct Request {
    ObjectRef target;
    std::string name;
    std::vector<Argument> args;
    // A wl_surface.commit with a buffer attached since the last one.
    std::shared_ptr<const BufferContents> buffer;

    bool Is(std::string_view interface, std::string_view request) const
    {
        return target.interface == interface && name == request;
    }
};

// A surface's state as a commit made it current: the double-buffered
// requests that came before it.
struct CommittedState {
    std::shared_ptr<const BufferContents> buffer; // the latest buffer committed
    int bufferScale = 1;
    std::optional<std::pair<int, int>> destination; // the viewport's; none when unset
    std::optional<std::vector<int>> geometry;       // the xdg_surface's window geometry: x, y, width, height
};

// The xdg toplevels the program made, with the surfaces that hold them.
struct Toplevel {
    ObjectRef surface, xdgSurface, toplevel;
    std::string title;
    ObjectRef parent; // the toplevel it was last given as parent
};

class RequestLog {
public:
    explicit RequestLog(std::vector<Request> requests) : m_requests(std::move(requests)) {}

    const std::vector<Request>& All() const { return m_requests; }
    // Every request of `interface.request`, in order.
    std::vector<const Request*> Of(std::string_view interface, std::string_view request) const;
    // Every request on one object, of one name if given.
    std::vector<const Request*> On(const ObjectRef& target, std::string_view request = {}) const;
    // The position of a request in the log, for questions of order.
    std::size_t IndexOf(const Request* request) const { return static_cast<std::size_t>(request - m_requests.data()); }

    std::vector<Toplevel> Toplevels() const;
    // The latest toplevel with this title, if there is one.
    std::optional<Toplevel> Titled(std::string_view title) const;
    // The object that `interface.request` made for `about` (its first object
    // argument after the new one), the latest: a surface's viewport, a
    // toplevel's decoration.
    ObjectRef MadeFor(std::string_view interface, std::string_view request, const ObjectRef& about) const;

    // The surface's state at its latest commit of a buffer; nothing before one.
    std::optional<CommittedState> LatestFrame(const ObjectRef& surface) const;

private:
    std::vector<Request> m_requests;
};
