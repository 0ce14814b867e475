#include "window/fill_unit_list.h"

#include "conversion/unit_catalogue.h"
#include "platform/framework/cstring.h"

void FillUnitList(CComboBox& list, std::optional<UnitCategory> category)
{
    list.ResetContent();
    if (!category)
        return;
    for (const std::uint16_t id : UnitCatalogue(*category)) {
        // A label that does not load is skipped; those after it move up.
        CString label;
        if (label.LoadString(id) && label.GetLength() > 0)
            list.AddString(label);
    }
}
