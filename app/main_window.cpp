// This file holds Chinese text; it is compiled with
// -finput-charset=UTF-8 -fexec-charset=GBK so the literals are GBK bytes.
#include "app/main_window.h"

#include <shellapi.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/app_globals.h"
#include "app/background_picker.h"
#include "app/ide_choice.h"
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
// The tip of the repair button once the user named an IDE: the folder follows.
constexpr const char* kSelectedTip = "轻轻一点 修复这里的易语言：";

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
  if (message == WM_DROPFILES) {
    OfferIde(DroppedPaths(reinterpret_cast<HDROP>(wParam)));
    return 0;
  }
  return CallWindowProcA(SkinnedMainProcedure, window, message, wParam, lParam);
}

void RepairAndReport() {
  RepairResult result;
  {
    Repairing = true;
    CloseHeldBack = false;
    const ScopeExit repaired{[] { Repairing = false; }};
    result = SelectedIdeDirectory ? RepairIdeDirectory(*SelectedIdeDirectory, MainWindowHandle)
                                  : LinkerConfigRepair(MainWindowHandle);
    RememberRepair(result);
  }
  // A close while the box is up closes at once, the box with it: the outcome was shown.
  const RepairMessage message = RepairMessageFor(result.Outcome);
  MessageBoxOptions options;
  options.ButtonSet = 0;
  if (message.Caption) options.Caption = message.Caption;
  options.IconKind = static_cast<int>(message.IconKind);
  SkinMessageBox(MainWindowHandle, RepairReportText(result), options);
  PostQuitKeptDuringWait();
  if (CloseHeldBack && IsWindow(MainWindowHandle)) {
    // The outcome has been shown: the close that waited for it goes ahead.
    CloseHeldBack = false;
    PostMessageA(MainWindowHandle, WM_CLOSE, 0, 0);
  }
}

// Tells in a box why the folder or file the user named is not taken for an IDE.
void TellRefusedIde(const IdeChoice& choice) {
  const RepairMessage failed = RepairMessageFor(RepairOutcome::RepairFailed);
  MessageBoxOptions options;
  options.ButtonSet = 0;
  options.Caption = failed.Caption;
  options.IconKind = static_cast<int>(failed.IconKind);
  SkinMessageBox(MainWindowHandle, RefusedIdeText(choice.Cause, choice.CausePath), options);
  PostQuitKeptDuringWait();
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
  // The user may name an IDE that the registry does not: its folder dropped from Explorer.
  DragAcceptFiles(window, TRUE);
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

void OfferIde(const std::vector<std::wstring>& paths) {
  // Nothing named (a drop whose list cannot be read) asks nothing of the user.
  if (paths.empty() || HandlingClick || !MainSkin->IsAttachedTo(MainWindowHandle)) return;
  HandlingClick = true;
  const ScopeExit offerHandled{[] { HandlingClick = false; }};
  const IdeChoice choice = ChooseIdeAmong(paths);
  if (!choice.Directory) {
    TellRefusedIde(choice);
    return;
  }
  SelectedIdeDirectory = *choice.Directory;
  // The tip is also the button's accessible description: a screen reader tells the folder.
  RepairButton->TipText(std::string(kSelectedTip) + *choice.Directory, 1);
}

std::vector<std::wstring> DroppedPaths(HDROP drop) {
  std::vector<std::wstring> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT index = 0; index < count && paths.size() < kMaxIdeCandidates; ++index) {
    const UINT length = DragQueryFileW(drop, index, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    const UINT copied = DragQueryFileW(drop, index, path.data(), length + 1);
    path.resize(copied <= length ? copied : 0);
    paths.push_back(std::move(path));
  }
  DragFinish(drop);
  return paths;
}
