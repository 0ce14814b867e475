// Selection: the item chosen among a drop-down list's items, as the list
// and its combo box both offer it. One item is always chosen, or none yet.

#include "platform/accessibility/atspi_interfaces.h"

bool HandleAtspiSelection(AtspiCall& c)
{
    DBusWriter w;
    const std::optional<AccessibleId> chosen = ChosenListItem(c.id);
    const int selected = chosen ? chosen->child - 1 : -1;
    const int count = static_cast<int>(AccessibleChildren({c.id.window}).size());
    std::int32_t index = 0;
    if (c.Is("GetSelectedChild", "i") && c.args.Int32(index)) {
        c.Reference(w, index == 0 ? chosen : std::nullopt);
        c.Answer("(so)", std::move(w));
    } else if (c.Is("IsChildSelected", "i") && c.args.Int32(index)) {
        w.Boolean(index == selected);
        c.Answer("b", std::move(w));
    } else if (c.Is("SelectChild", "i") && c.args.Int32(index)) {
        // The item is named only once the index is known to be one: a
        // reader may send any number, the largest too.
        const bool inRange = index >= 0 && index < count;
        const bool can = inRange && c.Later([window = c.id.window, index] {
            DoAccessibleAction(AccessibleId{window, kObjectListItems, index + 1}, 0);
        });
        w.Boolean(can);
        c.Answer("b", std::move(w));
    } else if (c.message.member == "SelectAll" || c.message.member == "ClearSelection" ||
               c.message.member == "DeselectSelectedChild" || c.message.member == "DeselectChild") {
        // One item is always chosen, or none yet.
        w.Boolean(false);
        c.Answer("b", std::move(w));
    } else {
        return false;
    }
    return true;
}
