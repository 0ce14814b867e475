// The properties of our objects (org.freedesktop.DBus.Properties): Get,
// GetAll of an interface, and the one that the registry sets, the
// application's number.

#include "platform/accessibility/atspi_interfaces.h"

#include <map>
#include <string>
#include <vector>

namespace {

bool WriteProperty(const AtspiCall& c, const AtspiApplication& application, std::string_view interface,
                   std::string_view name, DBusWriter& w)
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
    const AccessibleId& id = c.id;
    if (interface == kAtspiAccessible) {
        const AccessibleInfo info = DescribeAccessible(id);
        if (name == "Name")
            return string(id.IsApplication() ? application.name : info.name);
        if (name == "Description")
            return string(info.description);
        if (name == "Locale")
            return string(AtspiLocale());
        if (name == "AccessibleId" || name == "HelpText")
            return string("");
        if (name == "ChildCount")
            return integer(static_cast<int>(AccessibleChildren(id).size()));
        if (name == "Parent") {
            w.BeginVariant("(so)");
            if (id.IsApplication()) {
                w.BeginStruct();
                w.String(application.desktopName);
                w.ObjectPath(application.desktopPath);
            } else {
                c.Reference(w, AccessibleParent(id));
            }
            return true;
        }
    } else if (interface == kAtspiApplication && id.IsApplication()) {
        if (name == "ToolkitName")
            return string("Quantaro");
        if (name == "Version")
            return string(QUANTARO_PLATFORM_VERSION);
        if (name == "AtspiVersion")
            return string("2.1");
        if (name == "Id")
            return integer(application.id);
    } else if (interface == kAtspiAction && name == "NActions") {
        return integer(static_cast<int>(AccessibleActions(id).size()));
    } else if (interface == kAtspiText) {
        const std::optional<AccessibleText> text = AccessibleTextOf(id);
        if (text && name == "CharacterCount")
            return integer(static_cast<int>(text->text.size()));
        if (text && name == "CaretOffset")
            return integer(static_cast<int>(text->caret));
    } else if (interface == kAtspiSelection && name == "NSelectedChildren") {
        return integer(ChosenListItem(id) ? 1 : 0);
    }
    return false;
}

} // namespace

bool HandleAtspiProperties(AtspiCall& c, AtspiApplication& application)
{
    static const std::map<std::string_view, std::vector<std::string_view>> kNames = {
        {kAtspiAccessible, {"Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId", "HelpText"}},
        {kAtspiApplication, {"ToolkitName", "Version", "AtspiVersion", "Id"}},
        {kAtspiAction, {"NActions"}},
        {kAtspiText, {"CharacterCount", "CaretOffset"}},
        {kAtspiSelection, {"NSelectedChildren"}},
    };
    std::string interface, name;
    if (c.Is("Get", "ss") && c.args.String(interface) && c.args.String(name)) {
        DBusWriter w;
        if (!WriteProperty(c, application, interface, name, w))
            return false;
        c.Answer("v", std::move(w));
        return true;
    }
    if (c.Is("GetAll", "s") && c.args.String(interface)) {
        DBusWriter w;
        const auto all = w.BeginArray(8);
        if (const auto found = kNames.find(interface); found != kNames.end()) {
            for (const std::string_view property : found->second) {
                // Only the properties this object has: tried aside first.
                DBusWriter trial;
                if (!WriteProperty(c, application, interface, property, trial))
                    continue;
                w.BeginStruct();
                w.String(property);
                WriteProperty(c, application, interface, property, w);
            }
        }
        w.EndArray(all);
        c.Answer("a{sv}", std::move(w));
        return true;
    }
    // The registry gives the application its number when it embeds it.
    std::string type;
    std::int32_t id = 0;
    if (c.Is("Set", "ssv") && c.args.String(interface) && c.args.String(name) && c.args.BeginVariant(type) &&
        interface == kAtspiApplication && name == "Id" && type == "i" && c.args.Int32(id)) {
        application.id = id;
        c.Answer("", DBusWriter());
        return true;
    }
    return false;
}
