#pragma once

#include "conversion/convert.h"
#include "platform/framework/controls.h"

#include <optional>

// Empties a unit list and fills it with the labels of the category's units in
// catalogue order, with no selection; with no category the list stays empty.
void FillUnitList(CComboBox& list, std::optional<UnitCategory> category);
