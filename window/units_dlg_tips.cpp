// The tooltips of the twelve input controls and the clock.

#include "platform/framework/ctime.h"
#include "resources/resource_ids.h"
#include "window/units_dlg.h"

namespace {

struct Tool {
    int control;
    UINT text;
};

// Registered in this order.
constexpr Tool kTools[] = {
    {IDC_CALCULATE, IDS_TIP_CALCULATE},
    {IDC_VALUE, IDS_TIP_VALUE},
    {IDC_RESULT, IDS_TIP_RESULT},
    {IDC_FROM_UNIT, IDS_TIP_FROM_UNIT},
    {IDC_TO_UNIT, IDS_TIP_TO_UNIT},
    {IDC_AREA, IDS_TIP_AREA},
    {IDC_DISTANCE, IDS_TIP_DISTANCE},
    {IDC_SPEED, IDS_TIP_SPEED},
    {IDC_TEMPERATURE, IDS_TIP_TEMPERATURE},
    {IDC_TIME, IDS_TIP_TIME},
    {IDC_VOLUME, IDS_TIP_VOLUME},
    {IDC_WEIGHT, IDS_TIP_WEIGHT},
};

} // namespace

void CUnitsDlg::SetupToolTips()
{
    // If the tip window cannot be made, the dialog works without tips.
    m_ToolTip.Create(this);
    for (const Tool& tool : kTools)
        m_ToolTip.AddTool(GetDlgItem(tool.control), tool.text);
    m_ToolTip.Activate(TRUE);
}

void CUnitsDlg::OnTimer(UINT_PTR)
{
    // Every timer message of the window is a clock tick. "%X" in the "C"
    // locale: 24-hour hours, minutes and seconds, two digits each.
    SetDlgItemText(IDC_CLOCK, CTime::GetCurrentTime().Format("%X"));
    CDialog::OnTimer(0);
}
