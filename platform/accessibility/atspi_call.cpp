// What every handler of an interface shares: the answer, references to
// our objects, the locale, and which interfaces an object has.

#include "platform/accessibility/atspi_call.h"

#include "platform/accessibility/atspi_names.h"

#include <clocale>
#include <utility>

std::vector<std::string> AtspiInterfacesOf(const AccessibleId& id)
{
    std::vector<std::string> interfaces{std::string(kAtspiAccessible)};
    if (id.IsApplication()) {
        interfaces.emplace_back(kAtspiApplication);
        return interfaces;
    }
    interfaces.emplace_back(kAtspiComponent);
    if (!AccessibleActions(id).empty())
        interfaces.emplace_back(kAtspiAction);
    if (const std::optional<AccessibleText> text = AccessibleTextOf(id)) {
        interfaces.emplace_back(kAtspiText);
        if (text->editable)
            interfaces.emplace_back(kAtspiEditableText);
    }
    // A combo box chooses among its list's items as the list does.
    if (const AccessibleRole role = DescribeAccessible(id).role;
        role == AccessibleRole::List || role == AccessibleRole::ComboBox)
        interfaces.emplace_back(kAtspiSelection);
    return interfaces;
}

void WriteAtspiReference(DBusWriter& w, std::string_view busName, const std::optional<AccessibleId>& id)
{
    w.BeginStruct();
    if (id) {
        w.String(busName);
        w.ObjectPath(AtspiPathOf(*id));
    } else {
        w.String("");
        w.ObjectPath(kAtspiNullPath);
    }
}

void AtspiCall::Answer(const std::string& signature, DBusWriter&& body) const
{
    if (!message.WantsReply())
        return;
    DBusMessage reply = DBusMessage::ReturnFor(message);
    reply.SetBody(signature, std::move(body));
    send(std::move(reply));
}

std::string AtspiLocale()
{
    const char* locale = std::setlocale(LC_MESSAGES, nullptr);
    return locale && std::string_view(locale) != "C" ? locale : "en_US";
}
