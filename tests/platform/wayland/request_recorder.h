#pragma once

// The test compositor's one implementation of every interface: each request
// is written down with its arguments, a new object is made for each new id
// the message's types name, and a request named destroy or release ends
// its object (what every destructor in these protocols is called). What a
// real compositor would do besides is left to `onRequest`, which sees each
// request before it is written down. Runs on the compositor's thread; the
// log is read from any.

#include "tests/platform/wayland/request_log.h"

#include <wayland-server-core.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

class RequestRecorder {
public:
    // `requestsFd` is written to after each request, for waits to wake on.
    explicit RequestRecorder(int requestsFd) : m_requestsFd(requestsFd) {}
    RequestRecorder(const RequestRecorder&) = delete;
    RequestRecorder& operator=(const RequestRecorder&) = delete;

    // Offers a global of `interface`; `bound` sends what a client is told
    // when it binds one.
    void Offer(wl_display* display, const wl_interface* interface, int version,
               std::function<void(wl_resource*)> bound = {});

    std::function<void(Request&)> onRequest;

    // The name a resource goes by in the log.
    ObjectRef Ref(wl_resource* resource);
    // The resource of a logged object while it lives; null once it is gone.
    wl_resource* Live(const ObjectRef& object) const;
    // The newest living object of an interface.
    wl_resource* Newest(std::string_view interface) const;
    // A new object that the compositor makes for the client of `sibling`,
    // at its version (a data offer for a data device).
    wl_resource* MakeForClient(wl_resource* sibling, const wl_interface* interface);

    RequestLog Log() const;

private:
    struct Global {
        RequestRecorder* recorder;
        const wl_interface* interface;
        std::function<void(wl_resource*)> bound;
    };
    struct Watch; // a resource's end, heard of through its destroy signal

    static void Bind(wl_client* client, void* data, std::uint32_t version, std::uint32_t id);
    static int Dispatch(const void* recorder, void* target, std::uint32_t opcode, const wl_message* message,
                        wl_argument* args);
    wl_resource* Make(wl_client* client, const wl_interface* interface, int version, std::uint32_t id);
    void Forget(wl_resource* resource);
    void Append(Request request);

    int m_requestsFd;
    std::vector<std::unique_ptr<Global>> m_globals;
    std::map<wl_resource*, std::uint64_t> m_identities;
    std::map<std::uint64_t, wl_resource*> m_live;
    std::uint64_t m_lastIdentity = 0;
    mutable std::mutex m_logMutex;
    std::vector<Request> m_log;
};
