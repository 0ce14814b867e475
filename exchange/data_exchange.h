#pragma once

// The items of a form's data exchange, which a dialog's DoDataExchange lists
// in order. In the save direction (context->m_bSave) they read the controls
// into the members and validate; a failure tells the user, returns the focus
// to the box and abandons the rest of the exchange. In the load direction
// they write the members into the controls and cannot fail.

#include "platform/framework/cwnd.h"
#include "platform/framework/exchange_context.h"

#include <string_view>

// Attaches `member` to control `id` in the first exchange; later exchanges
// leave it as it is.
void BindControl(CExchangeContext* context, int id, CWnd& member);

// The index of the checked radio button of the group that starts at
// `firstId`, -1 for none.
void ExchangeRadioGroup(CExchangeContext* context, int firstId, int& index);

// A number box. The precision says what `value` points at: exactly 6 means a
// 32-bit float, any other precision a 64-bit double.
void ExchangeNumberText(CExchangeContext* context, int id, void* value, int precision);
void ExchangeFloatText(CExchangeContext* context, int id, float& value);
void ExchangeDoubleText(CExchangeContext* context, int id, double& value);

// Checks the value as it now stands; out of range in the save direction is
// a failure (the value keeps the new number).
void ValidateFloatRange(CExchangeContext* context, float& value, float minimum, float maximum);

// Writes `text` into the control only if it differs from the control's text,
// so that an unchanged box keeps its caret and selection and gets no
// change notification.
void SetTextIfChanged(HWND control, std::string_view text);

// The message box of a failed exchange: the warning icon, one OK button,
// the application name as caption, owned by the main window.
void ShowExchangeMessage(std::string_view text);
