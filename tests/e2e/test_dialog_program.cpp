// A small program on the real display for the end-to-end test: a dialog with
// a label, an edit box, a default button that shows the box's text in a
// second label, a drop-down list whose list reaches below the window, a File
// menu with Exit, and the platform's close box, Alt+F4 and system menu. A
// timer ticks once a second, as a clock would.
//
// On exit it writes what the user left in the window to stdout:
//   text=<the edit box's text, UTF-8>
//   shown=<the text the button last showed, UTF-8>
//   choice=<the item chosen in the list, or nothing>
// With --dump-frames DIR it writes the dialog's pixels, frame included, to
// DIR/frame.png each time they go to the screen.

#include "platform/dialog/dialog_template.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/cwinapp.h"
#include "platform/paint/icon.h"
#include "platform/paint/png_file.h"
#include "app/run_on_display.h"
#include "platform/win/icons.h"
#include "platform/win/menu.h"
#include "platform/win/paint.h"
#include "platform/win/resources.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/text/windows1252.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT IDD_TEST = 100;
constexpr UINT IDR_MENU = 101;
constexpr UINT IDI_TEST = 102;
constexpr int IDC_TEXT = 1000;
constexpr int IDC_SHOW = 1001;
constexpr int IDC_SHOWN = 1002;
constexpr int IDC_TICKS = 1003;
constexpr int IDC_CHOICE = 1004;
constexpr UINT ID_FILE_EXIT = 32771;
constexpr UINT_PTR kTickTimer = 1;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

constexpr DialogItemTemplate kItems[] = {
    {0, 0, kChild | WS_GROUP | SS_LEFT, 7, 9, 30, 8, -1, "Static", "&Text:"},
    {0, 0, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 40, 7, 120, 14, IDC_TEXT, "Edit", ""},
    {0, 0, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 165, 7, 50, 14, IDC_SHOW, "Button", "&Show"},
    {0, 0, kChild | WS_GROUP | SS_LEFT, 7, 28, 150, 8, IDC_SHOWN, "Static", ""},
    {0, 0, kChild | WS_GROUP | SS_LEFT, 7, 40, 150, 8, IDC_TICKS, "Static", ""},
    {0, 0, kChild | WS_GROUP | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 165, 26, 50, 90, IDC_CHOICE, "ComboBox",
     ""},
};

constexpr char kTitle[] = "Quantaro E2E";

constexpr DialogTemplate kDialog{
    .style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | DS_SETFONT,
    .cDlgItems = static_cast<WORD>(std::size(kItems)),
    .cx = 222,
    .cy = 54,
    .menu = IDR_MENU,
    .title = kTitle,
    .items = kItems,
};

constexpr MenuTemplateItem kMenuItems[] = {
    {MF_POPUP | MF_END, 0, "&File"},
    {MF_END, ID_FILE_EXIT, "E&xit"},
};
constexpr MenuTemplate kMenu{0, 0, kMenuItems, std::size(kMenuItems)};

// A 32x32 picture for the window manager: a red disc on white.
const Icon& TestIcon()
{
    static const Icon icon = [] {
        std::array<std::string, 32> rows;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                rows[static_cast<std::size_t>(y)] += (x - 16) * (x - 16) + (y - 16) * (y - 16) < 144 ? '9' : 'F';
        const std::array<std::string_view, 32> views = [&] {
            std::array<std::string_view, 32> v;
            for (std::size_t i = 0; i < v.size(); ++i)
                v[i] = rows[i];
            return v;
        }();
        return Icon::FromRows(views);
    }();
    return icon;
}

const ResourceModule kResources{
    .loadString = [](UINT) { return std::string_view(); },
    .findDialog = [](UINT id) { return id == IDD_TEST ? &kDialog : nullptr; },
    .findMenu = [](UINT id) { return id == IDR_MENU ? &kMenu : nullptr; },
    .findIcon = [](UINT id) { return id == IDI_TEST ? &TestIcon() : nullptr; },
};

class CTestDlg : public CDialog {
public:
    CTestDlg() : CDialog(IDD_TEST) {}

    std::string m_text;
    std::string m_shown;
    std::string m_choice;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetIcon(LoadIcon(ProgramInstance(), MAKEINTRESOURCE(IDI_TEST)), TRUE);
        SetTimer(kTickTimer, 1000, nullptr);
        for (const char* item : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta"})
            GetDlgItem(IDC_CHOICE)->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return TRUE;
    }
    BOOL DestroyWindow() override
    {
        KillTimer(kTickTimer);
        m_text = GetDlgItem(IDC_TEXT)->GetWindowText().str();
        if (const auto choice = GetDlgItem(IDC_CHOICE)->SendMessage(CB_GETCURSEL); choice != CB_ERR) {
            char item[64] = {};
            GetDlgItem(IDC_CHOICE)->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(choice), reinterpret_cast<LPARAM>(item));
            m_choice = item;
        }
        return CDialog::DestroyWindow();
    }
    void OnShow()
    {
        m_shown = GetDlgItem(IDC_TEXT)->GetWindowText().str();
        SetDlgItemText(IDC_SHOWN, m_shown);
    }
    void OnExit() { EndDialog(IDOK); }
    void OnTimer(UINT_PTR)
    {
        ++m_ticks;
        SetDlgItemText(IDC_TICKS, std::to_string(m_ticks) + " s");
    }

    DECLARE_MESSAGE_MAP()

private:
    int m_ticks = 0;
};

BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
    ON_BN_CLICKED(IDC_SHOW, &CTestDlg::OnShow)
    ON_COMMAND(ID_FILE_EXIT, &CTestDlg::OnExit)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        CTestDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        std::printf("text=%s\nshown=%s\nchoice=%s\n", Windows1252ToUtf8(dlg.m_text).c_str(),
                    Windows1252ToUtf8(dlg.m_shown).c_str(), Windows1252ToUtf8(dlg.m_choice).c_str());
        return FALSE;
    }
};

CTestApp theApp;

} // namespace

int main(int argc, char** argv)
{
    SetResourceModule(&kResources);
    const std::string dumpDirectory = argc > 2 && std::strcmp(argv[1], "--dump-frames") == 0 ? argv[2] : "";
    DisplayRunOptions options;
    if (!dumpDirectory.empty()) {
        options.onPresent = [dumpDirectory](HWND hwnd, const Framebuffer& pixels) {
            if (GetWindowText(hwnd) != kTitle)
                return;
            // Renamed into place, so that a reader never sees half a file.
            const std::string path = dumpDirectory + "/frame.png";
            if (WritePng(pixels, path + ".new"))
                std::rename((path + ".new").c_str(), path.c_str());
        };
    }
    return RunOnDisplay(argc, argv, options);
}
