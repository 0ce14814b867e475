#pragma once

#include "platform/win/resources.h"

// The program's resources by number: strings, dialog templates, the menu
// and the icon group.
const ResourceModule& ProgramResources();
