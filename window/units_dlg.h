#pragma once

#include "conversion/convert.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/controls.h"

#include <cstdint>
#include <optional>

// What the converter needs of the program: the About operation, which the
// Help menu's About and the system menu's item run. The program supplies
// it (ShowAboutBox, app/about_dlg.h), so that the converter names nothing
// of the layer above it.
using AboutOperation = void (*)();

// The converter's main window: the controller of the form IDD_MAIN, and
// the owner of all of the converter's state.
class CUnitsDlg : public CDialog {
public:
    explicit CUnitsDlg(AboutOperation about, CWnd* parent = nullptr);
    ~CUnitsDlg() override = default;

    BOOL DestroyWindow() override;
    void DoDataExchange(CExchangeContext* context) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    // Dialog data, in declaration order.
    CToolTipCtrl m_ToolTip;
    CEdit m_ResultEdit;
    CEdit m_ValueEdit;
    CComboBox m_ToUnitCombo;
    CComboBox m_FromUnitCombo;
    std::int32_t m_nCategory = -1;
    float m_fValue = 0.0f;
    double m_dResult = 0.0;
    HICON m_hIcon;
    std::uint32_t m_nTimer = 1;

protected:
    // Enter: the form has no default button, so Enter is the OK command,
    // which neither converts nor closes.
    void OnOK() override {}

    void OnSysCommand(UINT id, LPARAM lParam);
    void OnDestroy();
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnHelpAbout();
    void OnExit();
    void OnCategoryClicked();
    void OnTimer(UINT_PTR id);
    void OnDropdownFromUnit();
    void OnDropdownToUnit();
    void OnCalculate();
    void OnSetfocusValue();
    void OnSelchangeToUnit() {}
    void OnSelchangeFromUnit() {}
    void OnChangeValue();

    DECLARE_MESSAGE_MAP()

private:
    AboutOperation m_about;
    void SetupToolTips();
    // The category whose button is checked now, read from the buttons.
    std::optional<UnitCategory> CheckedCategory() const;
};
