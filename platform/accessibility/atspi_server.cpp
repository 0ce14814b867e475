// The answers to method calls on our objects: which object a path names,
// the properties, and the interfaces Accessible, Application and
// Component. Action, Selection and the text interfaces are in
// atspi_interfaces.cpp, the events in atspi_events.cpp.

#include "platform/accessibility/atspi_server.h"

#include "platform/accessibility/atspi_call.h"
#include "platform/accessibility/atspi_coordinates.h"
#include "platform/accessibility/atspi_names.h"


#include <algorithm>
#include <clocale>
#include <map>
#include <utility>

namespace {

constexpr std::string_view kAccessible = "org.a11y.atspi.Accessible";
constexpr std::string_view kApplication = "org.a11y.atspi.Application";
constexpr std::string_view kComponent = "org.a11y.atspi.Component";
constexpr std::string_view kAction = "org.a11y.atspi.Action";
constexpr std::string_view kText = "org.a11y.atspi.Text";
constexpr std::string_view kEditableText = "org.a11y.atspi.EditableText";
constexpr std::string_view kSelection = "org.a11y.atspi.Selection";

std::string Locale()
{
    const char* locale = std::setlocale(LC_MESSAGES, nullptr);
    return locale && std::string_view(locale) != "C" ? locale : "en_US";
}

} // namespace

AtspiServer::AtspiServer(std::string busName, std::string applicationName, Send send, Defer defer)
    : m_busName(std::move(busName)), m_applicationName(std::move(applicationName)), m_send(std::move(send)),
      m_defer(std::move(defer))
{
    // The readers learn of changes when the program goes idle, when every
    // window that changed is whole again.
    m_events.emplace([this](DWORD event, const AccessibleId& id) { Event(event, id); });
    for (const AccessibleId& top : AccessibleChildren({}))
        m_announced.push_back(top.window);
}

AtspiServer::~AtspiServer() = default;

void AtspiServer::SetDesktop(std::string busName, std::string path)
{
    m_desktopName = std::move(busName);
    m_desktopPath = std::move(path);
    // The readers know the program from now on: they hear of the window
    // that is active already, and its focused control, as if it had just
    // become active, whatever they were told before.
    m_active = nullptr;
    if (const std::optional<AccessibleId> active = ActiveAccessible())
        Activated(active->window);
}

void AtspiServer::Answer(const DBusMessage& call, const std::string& signature, DBusWriter&& body)
{
    if (!call.WantsReply())
        return;
    DBusMessage reply = DBusMessage::ReturnFor(call);
    reply.SetBody(signature, std::move(body));
    m_send(std::move(reply));
}

void AtspiServer::WriteReference(DBusWriter& w, const std::optional<AccessibleId>& id) const
{
    w.BeginStruct();
    if (id) {
        w.String(m_busName);
        w.ObjectPath(AtspiPathOf(*id));
    } else {
        w.String("");
        w.ObjectPath(kAtspiNullPath);
    }
}

void AtspiServer::Handle(const DBusMessage& message)
{
    // The bulk cache: empty, so that readers ask each object for what they
    // need when they need it, and find it as it is then.
    if (message.path == "/org/a11y/atspi/cache" && message.member == "GetItems" && message.signature.empty()) {
        DBusWriter w;
        w.EndArray(w.BeginArray(8));
        Answer(message, "a((so)(so)(so)iiassusau)", std::move(w));
        return;
    }
    const std::optional<AccessibleId> id = AccessibleOfAtspiPath(message.path);
    if (!id || !AccessibleExists(*id)) {
        if (message.WantsReply())
            m_send(DBusMessage::ErrorFor(message, "org.freedesktop.DBus.Error.UnknownObject",
                                         "No such object: " + message.path));
        return;
    }
    Call c{message, *id, message.Body()};
    const std::vector<std::string> interfaces = InterfacesOf(*id);
    const bool known = message.interface == kDBusProperties ||
                       std::find(interfaces.begin(), interfaces.end(), message.interface) != interfaces.end();
    bool handled = false;
    if (known) {
        if (message.interface == kDBusProperties)
            handled = HandleProperties(c);
        else if (message.interface == kAccessible)
            handled = HandleAccessible(c);
        else if (message.interface == kApplication)
            handled = HandleApplication(c);
        else if (message.interface == kComponent)
            handled = HandleComponent(c);
        else if (message.interface == kAction)
            handled = HandleAction(c);
        else if (message.interface == kText)
            handled = HandleText(c);
        else if (message.interface == kEditableText)
            handled = HandleEditableText(c);
        else if (message.interface == kSelection)
            handled = HandleSelection(c);
    }
    if (!handled && message.WantsReply()) {
        // Unknown methods include the bulk cache, which readers then do
        // without, asking for what they need when they need it.
        m_send(DBusMessage::ErrorFor(message, c.badArguments ? "org.freedesktop.DBus.Error.InvalidArgs"
                                                             : "org.freedesktop.DBus.Error.UnknownMethod",
                                     "Not answered: " + message.interface + "." + message.member + "(" +
                                         message.signature + ")"));
    }
}

std::vector<std::string> AtspiServer::InterfacesOf(const AccessibleId& id) const
{
    std::vector<std::string> interfaces{std::string(kAccessible)};
    if (id.IsApplication()) {
        interfaces.emplace_back(kApplication);
        return interfaces;
    }
    interfaces.emplace_back(kComponent);
    if (!AccessibleActions(id).empty())
        interfaces.emplace_back(kAction);
    if (const std::optional<AccessibleText> text = AccessibleTextOf(id)) {
        interfaces.emplace_back(kText);
        if (text->editable)
            interfaces.emplace_back(kEditableText);
    }
    // A combo box chooses among its list's items as the list does.
    if (const AccessibleRole role = DescribeAccessible(id).role;
        role == AccessibleRole::List || role == AccessibleRole::ComboBox)
        interfaces.emplace_back(kSelection);
    return interfaces;
}

// ---- properties -------------------------------------------------------------------

bool AtspiServer::WriteProperty(const AccessibleId& id, std::string_view interface, std::string_view name,
                                DBusWriter& w)
{
    const auto string = [&](std::string_view value) {
        w.BeginVariant("s");
        w.String(value);
        return true;
    };
    const auto integer = [&](int value) {
        w.BeginVariant("i");
        w.Int32(value);
        return true;
    };
    if (interface == kAccessible) {
        const AccessibleInfo info = DescribeAccessible(id);
        if (name == "Name")
            return string(id.IsApplication() ? m_applicationName : info.name);
        if (name == "Description")
            return string(info.description);
        if (name == "Locale")
            return string(Locale());
        if (name == "AccessibleId" || name == "HelpText")
            return string("");
        if (name == "ChildCount")
            return integer(static_cast<int>(AccessibleChildren(id).size()));
        if (name == "Parent") {
            w.BeginVariant("(so)");
            if (id.IsApplication()) {
                w.BeginStruct();
                w.String(m_desktopName);
                w.ObjectPath(m_desktopPath);
            } else {
                WriteReference(w, AccessibleParent(id));
            }
            return true;
        }
    } else if (interface == kApplication && id.IsApplication()) {
        if (name == "ToolkitName")
            return string("Quantaro");
        if (name == "Version")
            return string(QUANTARO_PLATFORM_VERSION);
        if (name == "AtspiVersion")
            return string("2.1");
        if (name == "Id")
            return integer(m_applicationId);
    } else if (interface == kAction && name == "NActions") {
        return integer(static_cast<int>(AccessibleActions(id).size()));
    } else if (interface == kText) {
        const std::optional<AccessibleText> text = AccessibleTextOf(id);
        if (text && name == "CharacterCount")
            return integer(static_cast<int>(text->text.size()));
        if (text && name == "CaretOffset")
            return integer(static_cast<int>(text->caret));
    } else if (interface == kSelection && name == "NSelectedChildren") {
        return integer(ChosenListItem(id) ? 1 : 0);
    }
    return false;
}

bool AtspiServer::HandleProperties(Call& c)
{
    static const std::map<std::string_view, std::vector<std::string_view>> kNames = {
        {kAccessible, {"Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId", "HelpText"}},
        {kApplication, {"ToolkitName", "Version", "AtspiVersion", "Id"}},
        {kAction, {"NActions"}},
        {kText, {"CharacterCount", "CaretOffset"}},
        {kSelection, {"NSelectedChildren"}},
    };
    std::string interface, name;
    if (c.Is("Get", "ss") && c.args.String(interface) && c.args.String(name)) {
        DBusWriter w;
        if (!WriteProperty(c.id, interface, name, w))
            return false;
        Answer(c.message, "v", std::move(w));
        return true;
    }
    if (c.Is("GetAll", "s") && c.args.String(interface)) {
        DBusWriter w;
        const auto all = w.BeginArray(8);
        if (const auto found = kNames.find(interface); found != kNames.end()) {
            for (const std::string_view property : found->second) {
                // Only the properties this object has: tried aside first.
                DBusWriter trial;
                if (!WriteProperty(c.id, interface, property, trial))
                    continue;
                w.BeginStruct();
                w.String(property);
                WriteProperty(c.id, interface, property, w);
            }
        }
        w.EndArray(all);
        Answer(c.message, "a{sv}", std::move(w));
        return true;
    }
    // The registry gives the application its number when it embeds it.
    std::string type;
    std::int32_t id = 0;
    if (c.Is("Set", "ssv") && c.args.String(interface) && c.args.String(name) && c.args.BeginVariant(type) &&
        interface == kApplication && name == "Id" && type == "i" && c.args.Int32(id)) {
        m_applicationId = id;
        Answer(c.message, "", DBusWriter());
        return true;
    }
    return false;
}

// ---- Accessible and Application ----------------------------------------------------

bool AtspiServer::HandleAccessible(Call& c)
{
    DBusWriter w;
    const AccessibleId& id = c.id;
    std::int32_t index = 0;
    if (c.Is("GetChildAtIndex", "i") && c.args.Int32(index)) {
        const std::vector<AccessibleId> children = AccessibleChildren(id);
        if (index < 0 || static_cast<std::size_t>(index) >= children.size())
            WriteReference(w, std::nullopt);
        else
            WriteReference(w, children[static_cast<std::size_t>(index)]);
        Answer(c.message, "(so)", std::move(w));
    } else if (c.Is("GetChildren", "")) {
        const auto array = w.BeginArray(8);
        for (const AccessibleId& child : AccessibleChildren(id))
            WriteReference(w, child);
        w.EndArray(array);
        Answer(c.message, "a(so)", std::move(w));
    } else if (c.Is("GetIndexInParent", "")) {
        w.Int32(AccessibleIndexInParent(id));
        Answer(c.message, "i", std::move(w));
    } else if (c.Is("GetRelationSet", "")) {
        // Labels and what they label, and the group a radio button is in.
        enum : std::uint32_t { kLabelFor = 1, kLabelledBy = 2, kMemberOf = 5 };
        const AccessibleInfo info = DescribeAccessible(id);
        const auto relations = w.BeginArray(8);
        const auto relation = [&](std::uint32_t type, const auto& targets) {
            w.BeginStruct();
            w.Uint32(type);
            const auto array = w.BeginArray(8);
            for (const auto& target : targets)
                WriteReference(w, target);
            w.EndArray(array);
        };
        for (const auto& [type, target] : {std::pair{kLabelFor, info.labelFor}, std::pair{kLabelledBy, info.labelledBy}})
            if (target)
                relation(type, std::vector{target});
        if (!info.memberOf.empty())
            relation(kMemberOf, info.memberOf);
        w.EndArray(relations);
        Answer(c.message, "a(ua(so))", std::move(w));
    } else if (c.Is("GetRole", "")) {
        w.Uint32(AtspiRole(DescribeAccessible(id).role));
        Answer(c.message, "u", std::move(w));
    } else if (c.Is("GetRoleName", "") || c.Is("GetLocalizedRoleName", "")) {
        w.String(AtspiRoleName(DescribeAccessible(id).role));
        Answer(c.message, "s", std::move(w));
    } else if (c.Is("GetState", "")) {
        const AccessibleStates states = DescribeAccessible(id).states;
        if (!id.IsApplication() && id.object == OBJID_CLIENT && id.child == CHILDID_SELF)
            m_states[id.window] = states;
        const AtspiStateSet set = AtspiStates(states);
        const auto array = w.BeginArray(4);
        w.Uint32(set.low);
        w.Uint32(set.high);
        w.EndArray(array);
        Answer(c.message, "au", std::move(w));
    } else if (c.Is("GetAttributes", "")) {
        // The key that reaches the object, as ARIA's keyshortcuts names it:
        // a box or a label has no action whose key binding could say it.
        const std::string key = DescribeAccessible(id).mnemonic;
        const auto array = w.BeginArray(8);
        if (!key.empty()) {
            w.BeginStruct();
            w.String("keyshortcuts");
            w.String(key);
        }
        w.EndArray(array);
        Answer(c.message, "a{ss}", std::move(w));
    } else if (c.Is("GetApplication", "")) {
        WriteReference(w, AccessibleId{});
        Answer(c.message, "(so)", std::move(w));
    } else if (c.Is("GetInterfaces", "")) {
        const auto array = w.BeginArray(4);
        for (const std::string& name : InterfacesOf(id))
            w.String(name);
        w.EndArray(array);
        Answer(c.message, "as", std::move(w));
    } else {
        return false;
    }
    return true;
}

bool AtspiServer::HandleApplication(Call& c)
{
    DBusWriter w;
    std::uint32_t category = 0;
    if (c.Is("GetLocale", "u") && c.args.Uint32(category)) {
        w.String(Locale());
        Answer(c.message, "s", std::move(w));
        return true;
    }
    // Readers talk to us over the bus; we offer no connection of our own.
    if (c.Is("GetApplicationBusAddress", "")) {
        w.String("");
        Answer(c.message, "s", std::move(w));
        return true;
    }
    return false;
}

// ---- Component -----------------------------------------------------------------------

bool AtspiServer::HandleComponent(Call& c)
{
    DBusWriter w;
    const AccessibleInfo info = DescribeAccessible(c.id);
    std::int32_t x = 0, y = 0;
    std::uint32_t type = 0;
    if (c.Is("GetExtents", "u") && c.args.Uint32(type)) {
        // An object that is not on the screen has no place on it.
        const RECT r = info.bounds == RECT{} ? RECT{} : ToAtspiCoordinates(c.id, type, info.bounds);
        w.BeginStruct();
        w.Int32(r.left);
        w.Int32(r.top);
        w.Int32(r.Width());
        w.Int32(r.Height());
        Answer(c.message, "(iiii)", std::move(w));
    } else if (c.Is("GetPosition", "u") && c.args.Uint32(type)) {
        const RECT r = info.bounds == RECT{} ? RECT{} : ToAtspiCoordinates(c.id, type, info.bounds);
        w.Int32(r.left);
        w.Int32(r.top);
        Answer(c.message, "ii", std::move(w));
    } else if (c.Is("GetSize", "")) {
        w.Int32(info.bounds.Width());
        w.Int32(info.bounds.Height());
        Answer(c.message, "ii", std::move(w));
    } else if ((c.Is("Contains", "iiu") || c.Is("GetAccessibleAtPoint", "iiu")) && c.args.Int32(x) &&
               c.args.Int32(y) && c.args.Uint32(type)) {
        const POINT screen = FromAtspiCoordinates(c.id, type, x, y);
        if (c.message.member == "Contains") {
            w.Boolean(info.bounds.Contains(screen));
            Answer(c.message, "b", std::move(w));
            return true;
        }
        std::optional<AccessibleId> found = AccessibleAtPoint(screen);
        // Only what lies inside this object.
        for (std::optional<AccessibleId> up = found; up && found; up = AccessibleParent(*up))
            if (*up == c.id)
                break;
            else if (up->IsApplication())
                found.reset();
        WriteReference(w, found);
        Answer(c.message, "(so)", std::move(w));
    } else if (c.Is("GetLayer", "")) {
        // Windows, widgets and, over them, popups.
        enum : std::uint32_t { kWidget = 3, kPopup = 5, kWindowLayer = 7 };
        const bool topLevel = IsAccessibleTopLevel(c.id);
        const bool popup = info.role == AccessibleRole::PopupMenu || info.role == AccessibleRole::ToolTip;
        w.Uint32(popup ? kPopup : topLevel ? kWindowLayer : kWidget);
        Answer(c.message, "u", std::move(w));
    } else if (c.Is("GetMDIZOrder", "")) {
        w.Int16(-1);
        Answer(c.message, "n", std::move(w));
    } else if (c.Is("GrabFocus", "")) {
        const bool can = c.id.IsApplication() ? false
                                              : (info.states.Has(AccessibleState::Focusable) ||
                                                 IsAccessibleTopLevel(c.id));
        const AccessibleId target = c.id;
        w.Boolean(can && m_defer([target] { FocusAccessible(target); }));
        Answer(c.message, "b", std::move(w));
    } else if (c.Is("GetAlpha", "")) {
        w.Double(1.0);
        Answer(c.message, "d", std::move(w));
    } else if (c.message.member == "SetExtents" || c.message.member == "SetPosition" ||
               c.message.member == "SetSize" || c.message.member == "ScrollTo" ||
               c.message.member == "ScrollToPoint") {
        // The user places the windows; nothing here scrolls.
        w.Boolean(false);
        Answer(c.message, "b", std::move(w));
    } else {
        return false;
    }
    return true;
}
