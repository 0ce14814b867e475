#pragma once

#include "platform/framework/cdialog.h"

// The About box: product, maker and contact details. It holds no data and
// changes nothing; a new one is made for each opening.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    void DoDataExchange(CExchangeContext* context) override;
    DECLARE_MESSAGE_MAP()
};

// The About operation: runs a CAboutDlg modally over the main window.
void ShowAboutBox();
