// CUnitsDlg: initialisation, the commands and notifications of the form,
// painting of the minimized window and shutdown. The tooltips and the clock
// are in units_dlg_tips.cpp.

#include "window/units_dlg.h"

#include "exchange/data_exchange.h"
#include "exchange/number_text.h"
#include "platform/framework/cstring.h"
#include "platform/win/icons.h"
#include "platform/win/menu.h"
#include "platform/win/metrics.h"
#include "platform/win/paint.h"
#include "platform/win/resources.h"
#include "resources/resource_ids.h"
#include "window/fill_unit_list.h"

// Routes the form's messages to handlers that move data between the controls and the members
// through UpdateData: TRUE saves the controls into the members, FALSE loads the members into the
// controls. Both directions run DoDataExchange. A change of the value box saves at once, and
// Calculate saves, converts and loads. The unit lists stay outside the exchanged data: a category
// click empties them, and opening one fills it for the button checked at that moment.
BEGIN_MESSAGE_MAP(CUnitsDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_COMMAND(ID_HELP_ABOUT, &CUnitsDlg::OnHelpAbout)
    ON_COMMAND(ID_FILE_EXIT, &CUnitsDlg::OnExit)
    ON_BN_CLICKED(IDC_EXIT, &CUnitsDlg::OnExit)
    ON_BN_CLICKED(IDC_AREA, &CUnitsDlg::OnCategoryClicked)
    ON_WM_TIMER()
    ON_CBN_DROPDOWN(IDC_FROM_UNIT, &CUnitsDlg::OnDropdownFromUnit)
    ON_BN_CLICKED(IDC_DISTANCE, &CUnitsDlg::OnCategoryClicked)
    ON_BN_CLICKED(IDC_SPEED, &CUnitsDlg::OnCategoryClicked)
    ON_BN_CLICKED(IDC_TEMPERATURE, &CUnitsDlg::OnCategoryClicked)
    ON_BN_CLICKED(IDC_TIME, &CUnitsDlg::OnCategoryClicked)
    ON_BN_CLICKED(IDC_VOLUME, &CUnitsDlg::OnCategoryClicked)
    ON_BN_CLICKED(IDC_WEIGHT, &CUnitsDlg::OnCategoryClicked)
    ON_CBN_DROPDOWN(IDC_TO_UNIT, &CUnitsDlg::OnDropdownToUnit)
    ON_BN_CLICKED(IDC_CALCULATE, &CUnitsDlg::OnCalculate)
    ON_EN_SETFOCUS(IDC_VALUE, &CUnitsDlg::OnSetfocusValue)
    ON_CBN_SELCHANGE(IDC_TO_UNIT, &CUnitsDlg::OnSelchangeToUnit)
    ON_CBN_SELCHANGE(IDC_FROM_UNIT, &CUnitsDlg::OnSelchangeFromUnit)
    ON_EN_CHANGE(IDC_VALUE, &CUnitsDlg::OnChangeValue)
END_MESSAGE_MAP()

CUnitsDlg::CUnitsDlg(AboutOperation about, CWnd* parent)
    : CDialog(IDD_MAIN, parent), m_hIcon(LoadIcon(ProgramInstance(), MAKEINTRESOURCE(IDI_APP))), m_about(about)
{
}

// The order matters, because a failed step on a save ends the exchange and leaves the later
// members as they were. With "abc" in the value box, both m_fValue and m_dResult keep their old
// numbers.
void CUnitsDlg::DoDataExchange(CExchangeContext* context)
{
    CDialog::DoDataExchange(context);
    BindControl(context, IDC_RESULT, m_ResultEdit);
    BindControl(context, IDC_VALUE, m_ValueEdit);
    BindControl(context, IDC_TO_UNIT, m_ToUnitCombo);
    BindControl(context, IDC_FROM_UNIT, m_FromUnitCombo);
    ExchangeRadioGroup(context, IDC_AREA, m_nCategory);
    ExchangeFloatText(context, IDC_VALUE, m_fValue);
    // Runs after the value has been stored, so a number out of range is reported but stays in the
    // member: "-5" leaves m_fValue at -5.
    ValidateFloatRange(context, m_fValue, VALUE_RANGE_MIN, VALUE_RANGE_MAX);
    ExchangeDoubleText(context, IDC_RESULT, m_dResult);
}

BOOL CUnitsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    if (const HMENU systemMenu = GetSystemMenu(m_hWnd, FALSE)) {
        CString about;
        about.LoadString(IDS_SYS_ABOUT);
        // The separator is added only together with a label, so the menu never ends in a bare
        // line.
        if (!about.IsEmpty()) {
            AppendMenu(systemMenu, MF_SEPARATOR, 0, "");
            AppendMenu(systemMenu, MF_STRING, IDM_SYS_ABOUT, about);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_dResult = 0.0;
    // Zero stands for the first button of the group, so the load below checks Area.
    m_nCategory = 0;
    m_fValue = 0.0f;

    // The returned id is kept for KillTimer in DestroyWindow. The first tick comes a second later,
    // and until then the clock is empty.
    m_nTimer = static_cast<std::uint32_t>(SetTimer(m_nTimer, 1000, nullptr));
    SetupToolTips();
    UpdateData(FALSE);
    // The platform gives the focus to the first tab stop, the original-unit list.
    return TRUE;
}

void CUnitsDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    if ((id & 0xFFF0) == IDM_SYS_ABOUT)
        m_about();
    else
        CDialog::OnSysCommand(id, lParam);
}

void CUnitsDlg::OnDestroy() { CDialog::OnDestroy(); }

void CUnitsDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(m_hWnd, &ps);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const int iconWidth = GetSystemMetrics(SM_CXICON);
    const int iconHeight = GetSystemMetrics(SM_CYICON);
    RECT client;
    GetClientRect(&client);
    // Integer division truncates toward zero, also for a client area
    // smaller than the icon.
    const int x = (client.Width() - iconWidth + 1) / 2;
    // With a 32-pixel icon, a client 36 high gives 5 / 2 = 2, and one 30 high gives -1 / 2 = 0.
    const int y = (client.Height() - iconHeight + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
    EndPaint(m_hWnd, &ps);
}

HCURSOR CUnitsDlg::OnQueryDragIcon() { return m_hIcon; }

void CUnitsDlg::OnHelpAbout() { m_about(); }

void CUnitsDlg::OnExit()
{
    // One, not zero: zero is outside the range the closing exchange accepts.
    m_fValue = 1.0f;
    // Overwrites whatever is in the value box with "1", so a rejected text there cannot fail the
    // closing exchange. An infinite m_dResult still fails it at the result box, and the window
    // stays open.
    UpdateData(FALSE);
    // The base class is named because this class overrides OnOK to do nothing, which is what Enter
    // gets.
    CDialog::OnOK();
}

// Shared by all the category buttons. Emptying the lists drops both selections, so a unit index
// from the old category is not applied to the new one.
void CUnitsDlg::OnCategoryClicked()
{
    m_FromUnitCombo.ResetContent();
    m_ToUnitCombo.ResetContent();
}

// Asks the buttons because m_nCategory is refreshed only by a save, and a click on a category does
// none. The subtraction needs the enumerators in the order of the button ids, with IDC_AREA giving
// 0.
std::optional<UnitCategory> CUnitsDlg::CheckedCategory() const
{
    const int id = GetCheckedRadioButton(IDC_AREA, IDC_WEIGHT);
    if (id == 0)
        return std::nullopt;
    return static_cast<UnitCategory>(id - IDC_AREA);
}

void CUnitsDlg::OnDropdownFromUnit() { FillUnitList(m_FromUnitCombo, CheckedCategory()); }

void CUnitsDlg::OnDropdownToUnit() { FillUnitList(m_ToUnitCombo, CheckedCategory()); }

void CUnitsDlg::OnCalculate()
{
    // A failed exchange has told the user already; the conversion goes on
    // with whatever the members hold.
    UpdateData(TRUE);
    const std::int32_t toIndex = m_ToUnitCombo.GetCurSel();
    const std::int32_t fromIndex = m_FromUnitCombo.GetCurSel();
    // With no result, m_dResult keeps its earlier number and the load shows that again.
    if (const std::optional<double> result = ConvertUnits(CheckedCategory(), fromIndex, toIndex, m_fValue))
        m_dResult = *result;
    // Also rewrites the value box from m_fValue, which replaces a rejected text and rounds long
    // numbers: 1234567 is shown as 1.23457e+006, and the next save reads 1234570.
    UpdateData(FALSE);
}

void CUnitsDlg::OnSetfocusValue()
{
    m_ValueEdit.SetSel(0, -1);
    m_ValueEdit.SendMessage(EM_SCROLLCARET);
}

// Runs for each keystroke too, so typing "0.5" reports the range at the "0".
void CUnitsDlg::OnChangeValue() { UpdateData(TRUE); }

BOOL CUnitsDlg::PreTranslateMessage(MSG* msg)
{
    m_ToolTip.RelayEvent(msg);
    // Escape never reaches a control and never cancels the dialog.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

BOOL CUnitsDlg::DestroyWindow()
{
    // Done first, while the window that owns the timer still exists.
    KillTimer(m_nTimer);
    return CDialog::DestroyWindow();
}
