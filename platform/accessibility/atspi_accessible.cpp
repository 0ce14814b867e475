// The interfaces that every object has, Accessible (its place in the tree,
// role, states, relations) and, for the application object alone,
// Application.

#include "platform/accessibility/atspi_interfaces.h"

#include "platform/accessibility/atspi_names.h"

#include <utility>
#include <vector>

bool HandleAtspiAccessible(AtspiCall& c, const StatesRead& statesRead)
{
    DBusWriter w;
    const AccessibleId& id = c.id;
    std::int32_t index = 0;
    if (c.Is("GetChildAtIndex", "i") && c.args.Int32(index)) {
        const std::vector<AccessibleId> children = AccessibleChildren(id);
        if (index < 0 || static_cast<std::size_t>(index) >= children.size())
            c.Reference(w, std::nullopt);
        else
            c.Reference(w, children[static_cast<std::size_t>(index)]);
        c.Answer("(so)", std::move(w));
    } else if (c.Is("GetChildren", "")) {
        const auto array = w.BeginArray(8);
        for (const AccessibleId& child : AccessibleChildren(id))
            c.Reference(w, child);
        w.EndArray(array);
        c.Answer("a(so)", std::move(w));
    } else if (c.Is("GetIndexInParent", "")) {
        w.Int32(AccessibleIndexInParent(id));
        c.Answer("i", std::move(w));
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
                c.Reference(w, target);
            w.EndArray(array);
        };
        for (const auto& [type, target] : {std::pair{kLabelFor, info.labelFor}, std::pair{kLabelledBy, info.labelledBy}})
            if (target)
                relation(type, std::vector{target});
        if (!info.memberOf.empty())
            relation(kMemberOf, info.memberOf);
        w.EndArray(relations);
        c.Answer("a(ua(so))", std::move(w));
    } else if (c.Is("GetRole", "")) {
        w.Uint32(AtspiRole(DescribeAccessible(id).role));
        c.Answer("u", std::move(w));
    } else if (c.Is("GetRoleName", "") || c.Is("GetLocalizedRoleName", "")) {
        w.String(AtspiRoleName(DescribeAccessible(id).role));
        c.Answer("s", std::move(w));
    } else if (c.Is("GetState", "")) {
        const AccessibleStates states = DescribeAccessible(id).states;
        if (!id.IsApplication() && id.object == OBJID_CLIENT && id.child == CHILDID_SELF)
            statesRead(id.window, states);
        const AtspiStateSet set = AtspiStates(states);
        const auto array = w.BeginArray(4);
        w.Uint32(set.low);
        w.Uint32(set.high);
        w.EndArray(array);
        c.Answer("au", std::move(w));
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
        c.Answer("a{ss}", std::move(w));
    } else if (c.Is("GetApplication", "")) {
        c.Reference(w, AccessibleId{});
        c.Answer("(so)", std::move(w));
    } else if (c.Is("GetInterfaces", "")) {
        const auto array = w.BeginArray(4);
        for (const std::string& name : AtspiInterfacesOf(id))
            w.String(name);
        w.EndArray(array);
        c.Answer("as", std::move(w));
    } else {
        return false;
    }
    return true;
}

bool HandleAtspiApplication(AtspiCall& c)
{
    DBusWriter w;
    std::uint32_t category = 0;
    if (c.Is("GetLocale", "u") && c.args.Uint32(category)) {
        w.String(AtspiLocale());
        c.Answer("s", std::move(w));
        return true;
    }
    // Readers talk to us over the bus; we offer no connection of our own.
    if (c.Is("GetApplicationBusAddress", "")) {
        w.String("");
        c.Answer("s", std::move(w));
        return true;
    }
    return false;
}
