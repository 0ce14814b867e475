#pragma once

#include "platform/dialog/dialog_template.h"

// IDD_MAIN, the converter's form, and IDD_ABOUT, the About box.
extern const DialogTemplate kMainDialog;
extern const DialogTemplate kAboutDialog;
