#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/static_control.h"
#include "platform/controls/tooltip.h"
#include "platform/dialog/dialog.h"
#include "platform/paint/display_scale.h"
#include "platform/paint/font_cache.h"
#include "platform/win/cursor.h"
#include "platform/win/text_metrics.h"
#include "platform/win/window.h"

namespace {

int DialogFontTextWidth(std::string_view text)
{
    return FontCache::DialogFont().TextWidth(text, TextFlags::NoPrefix);
}

SIZE TemplateFontBaseUnits(const DialogFont& font)
{
    const FontRequest request{.family = std::string(font.typeface),
                              .points = font.pointSize,
                              .dpi = DisplayScale::Dpi(),
                              .bold = font.weight >= 600};
    const Size units = FontCache::Get(request).DialogBaseUnits();
    return {units.width, units.height};
}

// Dialog units, the edit box's width rule, caret positions and tip sizes
// are all measured with the fonts that painting draws with, so that what a
// control decides about its text agrees with what it shows.
void InstallFontMeasures()
{
    SetTextWidthMeasure(DialogFontTextWidth);
    SetDialogFontMeasure(TemplateFontBaseUnits);
}

} // namespace

void RegisterStandardClasses()
{
    InstallFontMeasures();
    RegisterWindowClass(kDialogClassName, DefDlgProc);
    RegisterWindowClass(kButtonClassName, ButtonWndProc, CS_DBLCLKS);
    RegisterWindowClass(kStaticClassName, StaticWndProc);
    RegisterWindowClass(kEditClassName, EditWndProc, CS_DBLCLKS, LoadCursor(nullptr, MAKEINTRESOURCE(IDC_IBEAM)));
    RegisterWindowClass(kComboBoxClassName, ComboBoxWndProc, CS_DBLCLKS);
    RegisterWindowClass(kComboListClassName, ComboListWndProc);
    RegisterWindowClass(kToolTipClassName, ToolTipWndProc);
}
