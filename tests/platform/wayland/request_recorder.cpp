#include "tests/platform/wayland/request_recorder.h"

#include <unistd.h>

#include <utility>

#include <cctype>

struct RequestRecorder::Watch {
    wl_listener listener; // first, so that the listener is the watch
    RequestRecorder* recorder;
    wl_resource* resource;

    static void Gone(wl_listener* listener, void*)
    {
        auto* watch = reinterpret_cast<Watch*>(listener);
        watch->recorder->Forget(watch->resource);
        // Unlinked before the delete, as the link is part of the watch's own memory.
        wl_list_remove(&listener->link);
        delete watch;
    }
};

void RequestRecorder::Offer(wl_display* display, const wl_interface* interface, int version,
                            std::function<void(wl_resource*)> bound)
{
    // Each Global is allocated on its own because libwayland keeps its address for Bind; growth of
    // the vector moves the pointers, not the Globals.
    m_globals.push_back(std::make_unique<Global>(Global{this, interface, std::move(bound)}));
    wl_global_create(display, interface, version, m_globals.back().get(), &RequestRecorder::Bind);
}

void RequestRecorder::Bind(wl_client* client, void* data, std::uint32_t version, std::uint32_t id)
{
    const auto* global = static_cast<const Global*>(data);
    wl_resource* resource = global->recorder->Make(client, global->interface, static_cast<int>(version), id);
    if (resource && global->bound)
        global->bound(resource);
}

wl_resource* RequestRecorder::MakeForClient(wl_resource* sibling, const wl_interface* interface)
{
    return Make(wl_resource_get_client(sibling), interface, wl_resource_get_version(sibling), 0);
}

wl_resource* RequestRecorder::Make(wl_client* client, const wl_interface* interface, int version, std::uint32_t id)
{
    wl_resource* resource = wl_resource_create(client, interface, version, id);
    if (!resource) {
        wl_client_post_no_memory(client);
        return nullptr;
    }
    // The recorder goes in as the implementation pointer, which libwayland hands back as
    // Dispatch's first argument.
    wl_resource_set_dispatcher(resource, &RequestRecorder::Dispatch, this, nullptr, nullptr);
    Ref(resource);
    return resource;
}

ObjectRef RequestRecorder::Ref(wl_resource* resource)
{
    if (!resource)
        return {};
    auto found = m_identities.find(resource);
    if (found == m_identities.end()) {
        // Objects that libwayland makes itself (shared-memory pools and
        // buffers) are named when they are first seen.
        const std::uint64_t identity = ++m_lastIdentity;
        found = m_identities.emplace(resource, identity).first;
        m_live[identity] = resource;
        auto* watch = new Watch{{}, this, resource};
        watch->listener.notify = &Watch::Gone;
        wl_resource_add_destroy_listener(resource, &watch->listener);
    }
    return {wl_resource_get_class(resource), wl_resource_get_id(resource), found->second};
}

void RequestRecorder::Forget(wl_resource* resource)
{
    if (const auto found = m_identities.find(resource); found != m_identities.end()) {
        m_live.erase(found->second);
        m_identities.erase(found);
    }
}

wl_resource* RequestRecorder::Live(const ObjectRef& object) const
{
    const auto found = m_live.find(object.identity);
    return found == m_live.end() ? nullptr : found->second;
}

wl_resource* RequestRecorder::Newest(std::string_view interface) const
{
    // Identities only grow, so walking from the highest finds the newest live object first.
    for (auto it = m_live.rbegin(); it != m_live.rend(); ++it)
        if (wl_resource_get_class(it->second) == interface)
            return it->second;
    return nullptr;
}

int RequestRecorder::Dispatch(const void* recorder, void* target, std::uint32_t, const wl_message* message,
                              wl_argument* args)
{
    auto* self = const_cast<RequestRecorder*>(static_cast<const RequestRecorder*>(recorder));
    auto* resource = static_cast<wl_resource*>(target);
    Request request;
    request.target = self->Ref(resource);
    request.name = message->name;
    int i = 0;
    for (const char* c = message->signature; *c; ++c) {
        if (std::isdigit(static_cast<unsigned char>(*c)) || *c == '?')
            continue; // the version it came with, and "may be null"
        Argument a;
        a.type = *c;
        const wl_argument& arg = args[i];
        switch (*c) {
        case 'i': a.number = arg.i; break;
        case 'u': a.number = arg.u; break;
        case 'f': a.fixed = wl_fixed_to_double(arg.f); break;
        case 's':
            if (arg.s)
                a.text = arg.s;
            break;
        case 'o': a.object = self->Ref(reinterpret_cast<wl_resource*>(arg.o)); break;
        case 'n':
            if (const wl_interface* made = message->types[i])
                a.object = self->Ref(self->Make(wl_resource_get_client(resource), made,
                                                wl_resource_get_version(resource), arg.n));
            break;
        case 'a':
            if (arg.a && arg.a->size)
                a.bytes.assign(static_cast<const std::uint8_t*>(arg.a->data),
                               static_cast<const std::uint8_t*>(arg.a->data) + arg.a->size);
            break;
        case 'h': a.fd = arg.h; break;
        default: break;
        }
        request.args.push_back(std::move(a));
        ++i;
    }
    if (self->onRequest)
        self->onRequest(request);
    for (Argument& a : request.args)
        if (a.fd >= 0)
            close(std::exchange(a.fd, -1));
    const bool destructor = request.name == "destroy" || request.name == "release";
    self->Append(std::move(request));
    if (destructor)
        wl_resource_destroy(resource);
    return 0;
}

void RequestRecorder::Append(Request request)
{
    {
        // The lock ends before the write, so that a reader woken by the counter finds the request
        // in the log and need not wait for the mutex.
        const std::lock_guard lock(m_logMutex);
        m_log.push_back(std::move(request));
    }
    const std::uint64_t one = 1;
    const ssize_t written = write(m_requestsFd, &one, sizeof one);
    (void)written; // a counter at its limit is readable all the same
}

RequestLog RequestRecorder::Log() const
{
    // Returns a copy, which later requests do not change; the buffers' pixels are shared, not
    // copied.
    const std::lock_guard lock(m_logMutex);
    return RequestLog(m_log);
}
