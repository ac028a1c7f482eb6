#include "app/message_box/message_box.h"

#include <oleacc.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/message_box/message_box_metrics.h"
#include "app/message_box/message_box_objects.h"
#include "app/message_box/message_box_routines.h"
#include "ui/engine/display_dpi.h"
#include "ui/engine/dpi_scale.h"
#include "ui/engine/engine_globals.h"
#include "ui/engine/scope_exit.h"
#include "ui/engine/skin_class.h"
#include "ui/engine/text_codec.h"
#include "ui/model/window_model.h"
#include "ui/render/colour.h"
#include "ui/render/text_drawing.h"

BOOL(WINAPI* MessageBoxBeepCall)(UINT) = MessageBeep;

namespace {

constexpr const char* kDefaultCaption = "提示：";
constexpr std::uint32_t kBoxThemeColour = 0xFF8800;
constexpr int kBoxCaptionFlags = 6;
constexpr int kBoxLayerAlpha = 170;
constexpr DWORD kBoxStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD kBoxExStyle = WS_EX_APPWINDOW | WS_EX_TOPMOST;
constexpr int kCancelCode = 1;
constexpr int kLabelAlpha = 210;
constexpr int kLabelFormatFlags = 0x800;  // StringFormatFlagsMeasureTrailingSpaces: long lines wrap

// The box's globals serve one box at a time: a box asked for while one is open is refused.
bool BoxOpen = false;

// The DPI a box of `owner` is made at: a skinned owner's own, else the system's for the
// owner, else the screen's.
int OwnerDpi(HWND owner) {
  if (!owner) return ScreenDpi();
  if (const int index = WindowIndexOf(owner); index > 0) return DpiOf(index);
  return WindowDpi(owner);
}

// The work area of the owner's monitor (the primary one without an owner).
RECT OwnerWorkArea(HWND owner) {
  HMONITOR monitor = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)
                           : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor && GetMonitorInfoA(monitor, &info)) return info.rcWork;
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// Where a box of design size width x height goes: its pixel size at `dpi`, centred on the
// work area of its owner's monitor.
RECT PlaceBox(HWND owner, int width, int height, int dpi) {
  const RECT area = OwnerWorkArea(owner);
  const int w = ScaleToDpi(width, dpi);
  const int h = ScaleToDpi(height, dpi);
  const int left = area.left + CentredMessageBoxOrigin(area.right - area.left, w);
  const int top = area.top + CentredMessageBoxOrigin(area.bottom - area.top, h);
  return {left, top, left + w, top + h};
}

void MoveToOwnerCentre(HWND box, HWND owner, int width, int height, int dpi) {
  const RECT at = PlaceBox(owner, width, height, dpi);
  MoveWindow(box, at.left, at.top, at.right - at.left, at.bottom - at.top, FALSE);
}

void CopyOwnerIcon(HWND owner, HWND box) {
  auto icon = reinterpret_cast<HICON>(SendMessageA(owner, WM_GETICON, ICON_SMALL, 0));
  if (!icon) icon = reinterpret_cast<HICON>(SendMessageA(owner, WM_GETICON, ICON_BIG, 0));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(owner, GCLP_HICON));
  SendMessageA(box, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

// Grows and re-centres the box for its text; the text area follows.
// The text is measured with the 96-DPI font: the geometry stays in design values.
void SizeToText(HWND box, HWND owner, const std::string& text, bool hasIcon, MessageBoxGeometry& geometry, int dpi) {
  const WindowRecord* record = FindRecord(MessageBoxSkin->WindowIndex);
  if (!record) return;
  RectF measured = MakeRectF(0, 0, 0, 0);
  MeasureText(record->FrameSurface.Graphics, AnsiToWide(text, CP_ACP), DefaultFont, nullptr, MakeRectF(0, 0, 0, 0),
              measured);
  if (GrowMessageBoxWidth(geometry, hasIcon, measured.Width)) {
    MoveToOwnerCentre(box, owner, geometry.Width, geometry.Height, dpi);
    if (!IsWindow(box)) return;
  }
  if (GrowMessageBoxHeight(geometry, measured.Height)) {
    MoveToOwnerCentre(box, owner, geometry.Width, geometry.Height, dpi);
    if (!IsWindow(box)) return;
  }
  LowerShortMessageBoxText(geometry, measured.Height);
}

// The owner's frame style as its skin has it; a window that is not skinned counts as 0.
int OwnerFrameStyle(HWND owner) {
  const WindowState* skin = SkinOf(WindowIndexOf(owner));
  return skin ? skin->FrameStyle : 0;
}

// The box takes over its owner's picture (a copy of its own) and theme colour. An owner
// with a colour but no picture gives the plain theme-colour background.
void TakeOverOwnerLook(HWND owner) {
  auto* picture = reinterpret_cast<GpImage*>(SendMessageA(owner, SKM_GETPICTURE, 0, 0));
  const auto colour = static_cast<std::uint32_t>(SendMessageA(owner, SKM_GETTHEMECOLOUR, 0, 0));
  if (!picture && colour == 0) return;
  const int frameStyle = OwnerFrameStyle(owner);
  if (frameStyle == 1) return;

  MessageBoxBackdrop.Dispose();
  UINT width = 0;
  UINT height = 0;
  PixelFormat format = 0;
  GpBitmap* copy = nullptr;
  if (picture && GdipGetImageWidth(picture, &width) == Ok && GdipGetImageHeight(picture, &height) == Ok &&
      GdipGetImagePixelFormat(picture, &format) == Ok &&
      GdipCloneBitmapArea(0, 0, static_cast<REAL>(width), static_cast<REAL>(height), format,
                          static_cast<GpBitmap*>(picture), &copy) == Ok) {
    MessageBoxBackdrop.SetHandle(copy);
  }
  if (MessageBoxBackdrop.GetHandle()) {
    MessageBoxSkin->BackgroundImageHandle(MessageBoxBackdrop.GetHandle());
    // The box's skin owns the copy from here and disposes of it when the box goes.
    MessageBoxBackdrop.SetHandle(nullptr);
  }
  MessageBoxSkin->SetFrameStyle(frameStyle, 0);
  MessageBoxSkin->Repaint(std::nullopt, static_cast<int>(colour), false);
}

void CreateButtons(HWND box, int buttonSet, int width, int height) {
  const auto set = MessageBoxButtonSet(buttonSet);
  SkinButton* buttons[] = {MessageBoxButton1.get(), MessageBoxButton2.get(), MessageBoxButton3.get()};
  for (std::size_t i = 0; i < set.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    buttons[i]->Create(box, set[i].Caption, MessageBoxButtonX(width, n), MessageBoxButtonY(height),
                       kMessageBoxButtonWidth, kMessageBoxButtonHeight);
    buttons[i]->Tag(std::to_string(set[i].Code));
    if (!IsWindow(box)) return;
  }
}

void CreateLabel(HWND box, HWND owner, const std::string& text, const RectF& area) {
  const IntRect at = RectFToIntRect(area);
  MessageBoxLabel->Create(box, text, at.Left, at.Top, at.Right - at.Left, at.Bottom - at.Top,
                          {.TextColour = ColourToArgb(0, kLabelAlpha), .Alignment = AlignNear,
                           .FormatFlags = kLabelFormatFlags});
  MessageBoxLabel->Tag(std::to_string(reinterpret_cast<std::uintptr_t>(owner)));
}

// Runs until the box window is gone. A quit request ends the loop early and is posted
// again, so that the program's own loop ends too.
void RunModalLoop(HWND box) {
  MSG message;
  while (IsWindow(box)) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (got == -1) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace

int SkinMessageBox(HWND owner, const std::string& text, const MessageBoxOptions& options) {
  if (BoxOpen) return kCancelCode;
  BoxOpen = true;
  const ScopeExit boxClosed{[] { BoxOpen = false; }};

  const int buttonSet = options.ButtonSet.value_or(0);
  const std::string caption = options.Caption.value_or(kDefaultCaption);
  const int iconKind = options.IconKind.value_or(0);
  const int beep = options.Beep.value_or(1);
  const bool hasIcon = iconKind != 0;

  MessageBoxResult = kCancelCode;
  MessageBoxGeometry geometry = InitialMessageBoxGeometry(hasIcon);

  // The box is made at its owner's DPI, centred on the work area of the owner's monitor; its
  // geometry stays in 96-DPI design values.
  const int dpi = OwnerDpi(owner);
  const RECT place = PlaceBox(owner, geometry.Width, geometry.Height, dpi);
  HWND box = CreateWindowExA(kBoxExStyle, kSkinHostClass, caption.c_str(), kBoxStyle, place.left, place.top,
                             place.right - place.left, place.bottom - place.top, owner, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  if (!box) return kCancelCode;

  // Every way out below ends here: the box is gone and its owner takes input again. A box
  // that closed by itself has ended already (EndMessageBox at its WM_CLOSE or WM_DESTROY).
  auto finish = [&] {
    if (IsWindow(box)) {
      if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
      EndMessageBox(box);
      DestroyWindow(box);
    }
    if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
    return MessageBoxResult;
  };

  if (owner) CopyOwnerIcon(owner, box);
  SetPropA(box, kMessageBoxIconProperty, reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(iconKind)));

  MessageBoxSkin->SetOnBackgroundPainted(PaintMessageBoxPanel);
  MessageBoxSkin->SetOnResized(LayoutMessageBoxButtons);
  MessageBoxSkin->Create(box, {.ThemeColour = kBoxThemeColour, .CaptionFlags = kBoxCaptionFlags,
                               .LayerAlpha = kBoxLayerAlpha, .AnimateControls = 0, .FixedSize = 1, .Dpi = dpi});
  MessageBoxSkin->ClientRole = ROLE_SYSTEM_DIALOG;
  MessageBoxSkin->SetOnClick(OnMessageBoxClick);
  MessageBoxSkin->SetOnKeyDown(OnMessageBoxKeyDown);
  MessageBoxSkin->SetOnMessage(OnMessageBoxMessage);

  if (MessageBoxSkin->IsAttachedTo(box)) SizeToText(box, owner, text, hasIcon, geometry, dpi);
  if (!IsWindow(box)) return finish();
  if (owner) TakeOverOwnerLook(owner);
  if (!IsWindow(box)) return finish();

  CreateButtons(box, buttonSet, geometry.Width, geometry.Height);
  if (!IsWindow(box)) return finish();
  CreateLabel(box, owner, text, geometry.TextArea);
  if (!IsWindow(box)) return finish();

  if (options.Created) {
    options.Created(box, geometry.Width, geometry.Height);
    if (!IsWindow(box)) return finish();
  }
  if (iconKind != 0 && beep != 0) MessageBoxBeepCall(static_cast<UINT>(iconKind));
  MessageBoxSkin->SetFocusControl(MessageBoxButton1->GetId());

  ShowWindow(box, SW_SHOWNORMAL);
  if (owner) EnableWindow(owner, FALSE);
  if (IsWindow(box)) AnnounceMessageBox(box);
  RunModalLoop(box);
  return finish();
}
