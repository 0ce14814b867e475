// Dialog creation from a template, the dialog window class, the modal run
// and placement. The keyboard interface is in dialog_keyboard.cpp.
//
//   1. Units, the default button's look, a layout at a new density
//   2. Dialog units
//   3. Creation and placement
//   4. The modal run
//   5. The dialog class, its end and its procedure

#include "platform/dialog/dialog.h"

#include "platform/dialog/dialog_data.h"
#include "platform/paint/display_scale.h"
#include "platform/paint/font_cache.h"
#include "platform/win/display_dpi.h"
#include "platform/win/host.h"
#include "platform/win/icons.h"
#include "platform/win/layer_state.h"
#include "platform/win/menu.h"
#include "platform/win/resources.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

#include <algorithm>

// ---- 1. Units, the default button's look, a layout at a new density -----------------

namespace {

// Measures at the current display density, so the same font gives other units after a density
// change; WM_DPICHANGED measures again for that reason. Weights from 600 up count as bold.
SIZE DefaultFontMeasure(const DialogFont& font)
{
    const FontRequest request{.family = std::string(font.typeface),
                              .points = font.pointSize,
                              .dpi = DisplayScale::Dpi(),
                              .bold = font.weight >= 600};
    const Size units = FontCache::Get(request).DialogBaseUnits();
    return {units.width, units.height};
}

// Holds the measure behind all dialog units. SetDialogFontMeasure replaces it, and a null argument
// brings this default back.
struct DialogLayerState : LayerState {
    FontMeasure fontMeasure = DefaultFontMeasure;
};

DialogLayerState& DialogState() { return ThreadLayerState<DialogLayerState>(); }

int MulDiv(int value, int numerator, int denominator)
{
    // The product is widened so it cannot overflow, then rounded to nearest with halves away from
    // zero: 7 * 6 / 4 is 10.5 and gives 11, and -7 gives -11. The denominator must be positive;
    // callers pass 4 and 8.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

RECT MapWithUnits(SIZE units, RECT r)
{
    // Edges are mapped, not sizes, so controls that touch in the template still touch in pixels.
    // With 6 pixel wide units, x 7 and width 21 map to edges 11 and 42, and a neighbour at 28
    // starts at 42 too.
    return {MulDiv(r.left, units.cx, 4), MulDiv(r.top, units.cy, 8), MulDiv(r.right, units.cx, 4),
            MulDiv(r.bottom, units.cy, 8)};
}

bool IsPushButton(HWND control)
{
    return (SendMessage(control, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The push button that has the focus looks like the default button; with
// the focus elsewhere, the dialog's own default button does.
void ShowDefaultLook(HWND dialog, HWND focus, int defaultId)
{
    // Only styles change here. The dialog's own default stays in defaultId, so the look can return
    // to it when the focus leaves the push buttons.
    const HWND looksDefault = focus && GetParent(focus) == dialog && IsPushButton(focus)
                                  ? focus
                                  : (defaultId ? GetDlgItem(dialog, defaultId) : nullptr);
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsPushButton(c))
            continue;
        const DWORD type = GetStyle(c) & BS_TYPEMASK;
        const DWORD wanted = c == looksDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if (type != wanted)
            SendMessage(c, BM_SETSTYLE, wanted, TRUE);
    }
}

int Scaled(int value, int to, int from) { return MulDiv(value, to, from); }

// The dialog at a new density, as it would be made at it: its size and
// every control's place from the template in the units of the template's
// font at that density. A size the user gave the window more or less than
// the template's is kept, grown or shrunk with the density, and so is the
// place of a control that the template did not make.
void LayOutAnew(HWND dialog, DialogData& data, int dpi, RECT suggested)
{
    const SIZE oldUnits = data.baseUnits;
    const int oldDpi = data.dpi;
    data.baseUnits = GetDialogBaseUnits(data.font);
    data.dpi = dpi;

    const RECT oldClient = MapWithUnits(oldUnits, data.templateRect);
    const RECT newClient = MapWithUnits(data.baseUnits, data.templateRect);
    // The suggested rectangle holds the client area as it was, scaled.
    const RECT inset = NonClientInsetsOfWindow(dialog);
    const int extraWidth =
        suggested.Width() - inset.left - inset.right - Scaled(oldClient.Width(), dpi, oldDpi);
    const int extraHeight =
        suggested.Height() - inset.top - inset.bottom - Scaled(oldClient.Height(), dpi, oldDpi);
    MoveWindow(dialog, suggested.left, suggested.top, newClient.Width() + extraWidth + inset.left + inset.right,
               newClient.Height() + extraHeight + inset.top + inset.bottom, TRUE);

    std::vector<HWND> children;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    for (const HWND c : children) {
        if (!IsWindow(c))
            continue;
        const auto item = std::find_if(data.templateItems.begin(), data.templateItems.end(),
                                       [c](const auto& entry) { return entry.first == c; });
        RECT r;
        if (item != data.templateItems.end()) {
            r = MapWithUnits(data.baseUnits, item->second);
        } else {
            GetWindowRect(c, &r);
            POINT topLeft{r.left, r.top};
            ScreenToClient(dialog, &topLeft);
            r = {Scaled(topLeft.x, dpi, oldDpi), Scaled(topLeft.y, dpi, oldDpi),
                 Scaled(topLeft.x + r.Width(), dpi, oldDpi), Scaled(topLeft.y + r.Height(), dpi, oldDpi)};
        }
        MoveWindow(c, r.left, r.top, r.Width(), r.Height(), TRUE);
    }
}

int FindDefaultButtonId(HWND dialog)
{
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            return GetDlgCtrlID(c);
    return 0;
}

} // namespace

// ---- 2. Dialog units ----------------------------------------------------------------

SIZE GetDialogBaseUnits(const DialogFont& font) { return DialogState().fontMeasure(font); }

void SetDialogFontMeasure(FontMeasure measure) { DialogState().fontMeasure = measure ? measure : DefaultFontMeasure; }

BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    const DialogData* data = DialogDataOf(dialog);
    if (!data)
        return FALSE;
    *rect = MapWithUnits(data->baseUnits, *rect);
    return TRUE;
}

// ---- 3. Creation and placement ------------------------------------------------------

HWND CreateDialogIndirectParam(const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param)
{
    const SIZE units = GetDialogBaseUnits(t.font);
    const RECT client = MapWithUnits(units, {t.x, t.y, t.x + t.cx, t.y + t.cy});
    DWORD exStyle = t.exStyle;
    if (t.style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    const HMENU menu = t.menu ? LoadMenuResource(t.menu) : nullptr;
    const RECT inset = NonClientInsets(t.style, exStyle, menu != nullptr);
    POINT origin{client.left, client.top};
    if (owner && !(t.style & DS_ABSALIGN))
        ClientToScreen(owner, &origin);

    const std::string_view className = t.windowClass.empty() ? kDialogClassName : t.windowClass;
    const HWND dialog =
        CreateWindowEx(exStyle, className, t.title, t.style & ~WS_VISIBLE, origin.x, origin.y,
                       client.Width() + inset.left + inset.right, client.Height() + inset.top + inset.bottom,
                       owner, reinterpret_cast<std::uintptr_t>(menu));
    if (!dialog)
        return nullptr;
    DialogData* data = DialogDataOf(dialog);
    if (!data) {
        DestroyWindow(dialog);
        return nullptr;
    }
    data->proc = proc;
    data->baseUnits = units;
    data->fontFace = t.font.typeface;
    data->font = t.font;
    data->font.typeface = data->fontFace;
    data->templateRect = {t.x, t.y, t.x + t.cx, t.y + t.cy};
    data->dpi = DisplayScale::Dpi();

    for (const DialogItemTemplate& item : t.items) {
        const RECT r = MapWithUnits(units, {item.x, item.y, item.x + item.cx, item.y + item.cy});
        const HWND control = CreateWindowEx(item.exStyle, item.windowClass, item.text, item.style | WS_CHILD,
                                            r.left, r.top, r.Width(), r.Height(), dialog,
                                            static_cast<std::uintptr_t>(static_cast<unsigned>(item.id)));
        if (!control) {
            DestroyWindow(dialog);
            return nullptr;
        }
        data->templateItems.push_back({control, {item.x, item.y, item.x + item.cx, item.y + item.cy}});
        if (item.textOrdinal)
            SendMessage(control, STM_SETICON,
                        reinterpret_cast<WPARAM>(LoadIcon(ProgramInstance(), MAKEINTRESOURCE(item.textOrdinal))), 0);
    }
    data->defaultId = FindDefaultButtonId(dialog);
    // The density in use may be too dense for a window of this size.
    if (!(t.style & WS_CHILD))
        FitDensityToWorkArea();

    const HWND firstTab = GetNextDlgTabItem(dialog, nullptr, FALSE);
    ClearMovedOrShown(dialog);
    const LRESULT focusDefault =
        SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), param);
    if (!IsWindow(dialog))
        return nullptr;
    if (focusDefault && firstTab && IsWindow(firstTab))
        SetDialogFocus(firstTab);
    if (!WasMovedOrShown(dialog))
        CenterWindow(dialog);
    if (t.style & WS_VISIBLE)
        ShowWindow(dialog, SW_SHOW);
    return dialog;
}

void CenterWindow(HWND hwnd)
{
    RECT window;
    if (!GetWindowRect(hwnd, &window))
        return;
    const RECT work = CurrentHost().WorkArea();
    RECT reference = work;
    const HWND owner = GetWindow(hwnd, GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &reference);
    const int width = window.Width();
    const int height = window.Height();
    int left = (reference.left + reference.right) / 2 - width / 2;
    int top = (reference.top + reference.bottom) / 2 - height / 2;
    // The upper limit is applied first, so a window larger than the work area keeps its left and
    // top edges in view. In a work area from 0 to 800, width 300 and a wanted left of 650 give
    // 500; width 1000 gives 0.
    left = std::max(work.left, std::min(left, work.right - width));
    top = std::max(work.top, std::min(top, work.bottom - height));
    MoveWindow(hwnd, left, top, width, height, FALSE);
}

// ---- 4. The modal run ---------------------------------------------------------------

INT_PTR RunModal(HWND owner, const ModalRun& run)
{
    owner = owner ? GetAncestorTopLevel(owner) : nullptr;
    // An owner that was already disabled, say by an outer modal run, must stay so afterwards; only
    // the run that disabled it enables it again.
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner)
        EnableWindow(owner, FALSE);
    const HWND dialog = run.create(owner);
    // Stays -1 if no dialog was made, or if its data is gone by the end of the loop.
    INT_PTR result = -1;
    if (dialog) {
        MSG msg;
        // Tested before each message, so a dialog ended during WM_INITDIALOG never pumps at all.
        while (IsWindow(dialog) && !IsDialogEnded(dialog)) {
            // A dialog made without WS_VISIBLE appears once the queue is empty, after its pending
            // messages have been handled.
            if (!PeekMessage(&msg, PM_NOREMOVE) && !IsWindowVisible(dialog))
                ShowWindow(dialog, SW_SHOW);
            if (PumpMessage(msg, run.filter, run.filterContext) == PumpResult::Quit)
                break;
        }
        // Read before the dialog is destroyed, since the data belongs to the window.
        if (const DialogData* data = DialogDataOf(dialog))
            result = data->result;
    }
    // The owner takes input again before the dialog goes, so that hiding
    // the dialog hands the activation back to it.
    if (disableOwner)
        EnableWindow(owner, TRUE);
    if (dialog && IsWindow(dialog)) {
        ShowWindow(dialog, SW_HIDE);
        run.destroy(dialog);
    }
    return result;
}

INT_PTR DialogBoxIndirectParam(const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param)
{
    HWND dialog = nullptr;
    ModalRun run;
    run.create = [&](HWND topOwner) { return dialog = CreateDialogIndirectParam(t, topOwner, proc, param); };
    // The dialog's keyboard interface sees its messages first.
    run.filter = [](MSG& msg, void* made) { return IsDialogMessage(*static_cast<HWND*>(made), &msg) != FALSE; };
    // The filter gets the address of the local, which the create callback fills before the loop
    // starts. The local outlives the run because RunModal returns first.
    run.filterContext = &dialog;
    return RunModal(owner, run);
}

// ---- 5. The dialog class, its end and its procedure ---------------------------------

void RegisterDialogClass()
{
    RegisterWindowClass(kDialogClassName, DefDlgProc);
    SetDialogMessageHandler(&IsDialogMessage);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogData* data = DialogDataOf(dialog);
    if (!data)
        return FALSE;
    // Only marks the dialog; RunModal sees the flag, leaves its loop and destroys the window. A
    // second call replaces the result.
    data->ended = true;
    data->result = result;
    return TRUE;
}

bool IsDialogEnded(HWND dialog)
{
    const DialogData* data = DialogDataOf(dialog);
    // A window without data counts as ended, so the modal loop cannot wait for one that is gone.
    return !data || data->ended;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        SetWindowExtra(dialog, std::make_unique<DialogData>());
        return TRUE;
    }
    DialogData* data = DialogDataOf(dialog);
    if (data && data->proc) {
        data->msgResult = 0;
        const INT_PTR handled = data->proc(dialog, message, wParam, lParam);
        if (message == WM_INITDIALOG || message == WM_QUERYDRAGICON)
            return handled;
        data = DialogDataOf(dialog);
        if (handled)
            return data ? data->msgResult : 0;
    }
    if (!data)
        return DefWindowProc(dialog, message, wParam, lParam);

    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus))
                data->focusSave = focus;
        } else if (!IsIconic(dialog)) {
            HWND target = data->focusSave;
            if (!target || !IsWindow(target) || !IsWindowEnabled(target) || !IsChild(dialog, target))
                target = GetNextDlgTabItem(dialog, nullptr, FALSE);
            if (target)
                SetFocus(target);
        }
        return 0;
    case WM_CLOSE: {
        const HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID:
        return data->defaultId ? static_cast<LRESULT>(MAKEWPARAM(static_cast<unsigned>(data->defaultId), DC_HASDEFID))
                               : 0;
    case DM_SETDEFID:
        data->defaultId = static_cast<int>(wParam);
        ShowDefaultLook(dialog, GetFocus(), data->defaultId);
        return TRUE;
    case DM_FOCUSMOVED:
        ShowDefaultLook(dialog, reinterpret_cast<HWND>(wParam), data->defaultId);
        return 0;
    case WM_NEXTDLGCTL: {
        const HWND target = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target && IsChild(dialog, target))
            SetDialogFocus(target);
        return 0;
    }
    case WM_INITDIALOG:
        return TRUE;
    case WM_DPICHANGED:
        LayOutAnew(dialog, *data, static_cast<int>(wParam), *reinterpret_cast<const RECT*>(lParam));
        return TRUE;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}
