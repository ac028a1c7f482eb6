// This file holds Chinese text; it is compiled with
// -finput-charset=UTF-8 -fexec-charset=GBK so the literals are GBK bytes.
#include "app/main_window.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/app_globals.h"
#include "app/background_picker.h"
#include "app/message_box/message_box.h"
#include "app/repair/elevated_repair.h"
#include "app/repair/linker_config_repair.h"
#include "app/repair_message.h"
#include "res/resource_ids.h"
#include "ui/engine/embedded_resource.h"
#include "ui/engine/scope_exit.h"
#include "ui/window/skin_window.h"

namespace {

// Icon, title, close, minimise and the skin button.
constexpr int kMainCaptionFlags = CaptionIcon | CaptionTitle | CaptionClose | CaptionMinimise | CaptionSkin;
static_assert(kMainCaptionFlags == 87);
constexpr int kMainLayerAlpha = 150;
constexpr int kMainCloseEffect = 2;

constexpr const char* kRepairCaption = "一键定位";
constexpr const char* kRepairTip = "轻轻一点 问题解决";
constexpr const char* kInfoText = "一秒解决问题 让问题不再是问题 程序不再更新。";
constexpr const char* kInfoTip = "点击上方按钮，修复易语言静态编译的链接器设置";

// True while a click is being handled. Its message box or dialog disables the main window,
// but messages posted to the window still arrive, and both use objects there is only one of.
bool HandlingClick = false;

// True while the picture dialog is open; CloseHeldBack: a close of the main window came
// meanwhile. The dialog is a window the main window owns: destroying the main window would
// destroy the dialog from under itself, even from inside a box of its own (a file that does
// not exist), which the dialog does not survive. The close therefore waits for the dialog.
bool ChoosingPicture = false;
bool CloseHeldBack = false;
// True while the repair runs, until its outcome is shown. A close that comes meanwhile (from
// another process, while the program started elevated still writes) waits until the box of
// the outcome has been shown and dismissed: otherwise the outcome would never be told.
bool Repairing = false;
// The procedure under MainWindowGuard: the skin's.
WNDPROC SkinnedMainProcedure = nullptr;

// The main window's outermost procedure: holds back WM_CLOSE (a task list's "end task"
// sends it at any time) while the picture dialog is open, before the skin plays its close
// effect; everything else goes on to the skin.
LRESULT CALLBACK MainWindowGuard(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE && (ChoosingPicture || Repairing)) {
    CloseHeldBack = true;
    return 0;
  }
  // The session may not end while the program started elevated writes link.ini.
  if (message == WM_QUERYENDSESSION && IsWaitingForElevatedRepair()) return FALSE;
  return CallWindowProcA(SkinnedMainProcedure, window, message, wParam, lParam);
}

void RepairAndReport() {
  RepairOutcome outcome = RepairOutcome::RepairFailed;
  {
    Repairing = true;
    CloseHeldBack = false;
    const ScopeExit repaired{[] { Repairing = false; }};
    const RepairResult result = LinkerConfigRepair(MainWindowHandle);
    RememberRepair(result);
    outcome = result.Outcome;
  }
  // A close while the box is up closes at once, the box with it: the outcome was shown.
  const RepairMessage message = RepairMessageFor(outcome);
  MessageBoxOptions options;
  options.ButtonSet = 0;
  if (message.Caption) options.Caption = message.Caption;
  options.IconKind = static_cast<int>(message.IconKind);
  SkinMessageBox(MainWindowHandle, message.Text, options);
  PostQuitKeptDuringWait();
  if (CloseHeldBack && IsWindow(MainWindowHandle)) {
    // The outcome has been shown: the close that waited for it goes ahead.
    CloseHeldBack = false;
    PostMessageA(MainWindowHandle, WM_CLOSE, 0, 0);
  }
}

void ChooseBackgroundPicture() {
  std::optional<std::string> path;
  {
    ChoosingPicture = true;
    CloseHeldBack = false;
    const ScopeExit dialogClosed{[] { ChoosingPicture = false; }};
    path = ChoosePictureFile(MainWindowHandle);
  }
  if (CloseHeldBack) {
    // The dialog is gone: the close that waited for it goes ahead, the picture is not used.
    CloseHeldBack = false;
    PostMessageA(MainWindowHandle, WM_CLOSE, 0, 0);
    return;
  }
  if (!path) return;
  BackgroundPicture = ReadPictureFile(*path);
  // The window may have gone while the dialog was open.
  if (!MainSkin->IsAttachedTo(MainWindowHandle)) return;
  // No theme colour: it is taken from the new picture (kept when the picture cannot be read).
  MainSkin->Repaint(std::span<const std::uint8_t>(BackgroundPicture));
}

}  // namespace

void OnMainWindowCreated(HWND window) {
  MainWindowHandle = window;
  MainSkin->Create(window, {.Picture = EmbeddedResourceBytes(IDR_BACKGROUND_JPG),
                            .CaptionFlags = kMainCaptionFlags,
                            .LayerAlpha = kMainLayerAlpha,
                            .StretchPicture = 1,
                            .FixedSize = 1});
  MainSkin->SetOnClick(OnMainWindowClick);
  MainSkin->SetCloseEffect(kMainCloseEffect);
  // From here on the picture shows at its natural size, its right and bottom cut off.
  MainSkin->SetStretchPicture(0);

  RepairButton->Create(window, kRepairCaption, 17, 32, 256, 136);
  RepairButton->TipText(kRepairTip, 1);

  InfoLabel->Create(window, kInfoText, 11, 176, 264, 24);
  InfoLabel->AutoContrast(1);
  InfoLabel->TipText(kInfoTip, 1);

  // Into the frame only: the label picks its contrasting colour there.
  MainSkin->RedrawControls(std::nullopt, false);

  SkinnedMainProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainWindowGuard)));
}

void OnMainWindowClick(HWND, int controlId, HostedControl*, int kind) {
  if (HandlingClick || controlId == 0) return;
  HandlingClick = true;
  const ScopeExit clickHandled{[] { HandlingClick = false; }};
  if (kind == ControlKind::Button && controlId == RepairButton->GetId()) {
    RepairAndReport();
  } else if (kind == ControlKind::CaptionButton && MainSkin->CaptionButtonKind(controlId) == CaptionSkin) {
    ChooseBackgroundPicture();
  }
}
