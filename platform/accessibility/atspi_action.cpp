// Action: what can be done with an object (press, open, choose), with the
// keys that do it, done once the caller has its answer.

#include "platform/accessibility/atspi_interfaces.h"

#include <string>
#include <vector>

bool HandleAtspiAction(AtspiCall& c)
{
    DBusWriter w;
    const std::vector<AccessibleAction> actions = AccessibleActions(c.id);
    const AccessibleInfo info = DescribeAccessible(c.id);
    // "mnemonic;sequence;shortcut", the parts there are.
    const std::string keys = info.shortcut.empty() ? info.mnemonic : info.mnemonic + ";;" + info.shortcut;
    std::int32_t index = 0;
    const auto in = [&] { return index >= 0 && static_cast<std::size_t>(index) < actions.size(); };
    if ((c.Is("GetName", "i") || c.Is("GetLocalizedName", "i") || c.Is("GetDescription", "i") ||
         c.Is("GetKeyBinding", "i")) &&
        c.args.Int32(index)) {
        std::string text;
        if (in()) {
            const AccessibleAction& a = actions[static_cast<std::size_t>(index)];
            const std::string& member = c.message.member;
            text = member == "GetName" ? a.name
                 : member == "GetLocalizedName" ? a.localizedName
                 : member == "GetDescription" ? a.description
                                              : keys;
        }
        w.String(text);
        c.Answer("s", std::move(w));
    } else if (c.Is("GetActions", "")) {
        const auto array = w.BeginArray(8);
        for (const AccessibleAction& a : actions) {
            w.BeginStruct();
            w.String(a.localizedName);
            w.String(a.description);
            w.String(keys);
        }
        w.EndArray(array);
        c.Answer("a(sss)", std::move(w));
    } else if (c.Is("DoAction", "i") && c.args.Int32(index)) {
        const AccessibleId target = c.id;
        const bool can = in() && info.states.Has(AccessibleState::Sensitive) &&
                         c.Later([target, index] { DoAccessibleAction(target, index); });
        w.Boolean(can);
        c.Answer("b", std::move(w));
    } else {
        return false;
    }
    return true;
}
