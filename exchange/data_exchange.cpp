/*
 * Moves values between a dialog's controls and a form's members, in the direction given by
 * m_bSave. Each exchange gets its window from the context, which must come first, and then reads
 * or writes it. Float and double boxes share one routine, told apart by precision. Bad input shows
 * a message before FailExchange ends the exchange.
 */
#include "exchange/data_exchange.h"

#include "exchange/number_text.h"
#include "platform/dialog/dialog_group.h"
#include "platform/framework/cwinapp.h"
#include "platform/framework/exceptions.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

#include <string>

namespace {

// A box's text as an exchange reads it: at most this many characters.
std::string ReadText(HWND control, std::size_t limit)
{
    // WM_GETTEXT counts the terminating null in the size it is given, but not in the length it
    // returns; hence the extra character here and the resize below.
    std::string buffer(limit + 1, '\0');
    const LRESULT n = SendMessage(control, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<std::size_t>(std::max<LRESULT>(n, 0)));
    return buffer;
}

constexpr std::size_t kCompareLimit = 255;

} // namespace

void BindControl(CExchangeContext* context, int id, CWnd& member)
{
    // The exchange runs many times over a dialog's life, but the window may be subclassed only
    // once.
    if (member.m_hWnd)
        return;
    if (!member.SubclassWindow(context->PrepareControl(id)))
        throw CNotSupportedException();
}

void ExchangeRadioGroup(CExchangeContext* context, int firstId, int& index)
{
    const HWND first = context->PrepareControl(firstId);
    // Stays -1 if no button turns out to be checked.
    if (context->m_bSave)
        index = -1;
    int number = 0;
    for (const HWND button : DialogGroupOf(first)) {
        // Other controls in the group are passed over without being counted: in radio, label,
        // radio, the second radio has index 1.
        if (!(SendMessage(button, WM_GETDLGCODE) & DLGC_RADIOBUTTON))
            continue;
        if (context->m_bSave) {
            if (SendMessage(button, BM_GETCHECK) != 0)
                index = number;
        } else {
            // Each button is set, not just the chosen one, so an index of -1 clears the whole
            // group.
            SendMessage(button, BM_SETCHECK, number == index ? BST_CHECKED : BST_UNCHECKED);
        }
        ++number;
    }
}

void ExchangeNumberText(CExchangeContext* context, int id, void* value, int precision)
{
    const HWND box = context->PrepareEditControl(id);
    // The precision is the only clue to the pointee's type; a mismatch would read or write the
    // wrong number of bytes.
    const bool isFloat = precision == VALUE_PRECISION;
    if (context->m_bSave) {
        const std::optional<double> number = ParseNumberText(ReadText(box, NUMBER_TEXT_MAX));
        // The member keeps its old value on this path. The dereference of `number` below relies on
        // FailExchange not returning.
        if (!number) {
            ShowExchangeMessage(LookupString(IDP_ENTER_NUMBER));
            context->FailExchange();
        }
        if (isFloat)
            *static_cast<float*>(value) = NarrowToFloat(*number);
        else
            *static_cast<double*>(value) = *number;
        return;
    }
    const double shown = isFloat ? static_cast<double>(*static_cast<const float*>(value)) : *static_cast<const double*>(value);
    SetTextIfChanged(box, FormatNumberText(shown, precision));
}

void ExchangeFloatText(CExchangeContext* context, int id, float& value)
{
    ExchangeNumberText(context, id, &value, VALUE_PRECISION);
}

void ExchangeDoubleText(CExchangeContext* context, int id, double& value)
{
    ExchangeNumberText(context, id, &value, RESULT_PRECISION);
}

void ValidateFloatRange(CExchangeContext* context, float& value, float minimum, float maximum)
{
    // Both bounds are inclusive, and a NaN fails both comparisons, so it counts as out of range.
    const bool inRange = minimum <= value && value <= maximum;
    if (inRange || !context->m_bSave)
        return;
    ShowExchangeMessage(BuildRangeMessage());
    context->FailExchange();
}

void SetTextIfChanged(HWND control, std::string_view text)
{
    if (ReadText(control, kCompareLimit) == text)
        return;
    SetWindowText(control, text);
}

void ShowExchangeMessage(std::string_view text) { AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }
