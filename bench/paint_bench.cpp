// Painting a dialog with every control: all of it from scratch, as when the
// window first shows, and after a change of one control, as the program
// repaints most of the time. The surfaces are those of the headless host.

#include "platform/controls/standard_classes.h"
#include "platform/headless/headless_host.h"
#include "platform/win/paint.h"
#include "tests/platform/every_control_dialog.h"

#include <benchmark/benchmark.h>

namespace {

using namespace every_control;

// The dialog filled in and painted once, so that fonts and glyphs are ready.
class PaintedDialog {
public:
    PaintedDialog()
    {
        RegisterStandardClasses();
        SetResourceModule(&kResources);
        m_dialog = CreateDialogIndirectParam(Template(), nullptr, DialogProc, 0);
        FillIn(m_dialog);
        m_host.PumpUntilIdle(m_dialog);
        UpdateAllWindows();
    }
    ~PaintedDialog()
    {
        ResetWindowing();
        SetResourceModule(nullptr);
    }
    PaintedDialog(const PaintedDialog&) = delete;
    PaintedDialog& operator=(const PaintedDialog&) = delete;

    HWND Dialog() const { return m_dialog; }
    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }

private:
    HeadlessHost m_host;
    HWND m_dialog = nullptr;
};

void RepaintEverything(benchmark::State& state)
{
    const PaintedDialog dialog;
    for (auto _ : state) {
        InvalidateRect(dialog.Dialog(), nullptr, TRUE);
        UpdateAllWindows();
        benchmark::DoNotOptimize(WindowSurface(dialog.Dialog()));
    }
}
BENCHMARK(RepaintEverything)->Name("paint_all/every_control");

void RepaintACheckMark(benchmark::State& state)
{
    const PaintedDialog dialog;
    const HWND speed = dialog.Item(IDC_SPEED);
    bool checked = false;
    for (auto _ : state) {
        checked = !checked;
        SendMessage(speed, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
        UpdateAllWindows();
        benchmark::DoNotOptimize(WindowSurface(dialog.Dialog()));
    }
}
BENCHMARK(RepaintACheckMark)->Name("paint_one/check_mark");

} // namespace
