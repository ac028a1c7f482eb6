// WindowState: the fields of a skinned window that the renderers and the controls read
// and write. The window object (SkinWindow) builds on it with its operations; the data
// lives here so that drawing code and controls can stand below the window procedure.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/engine/gdip_image.h"
#include "ui/engine/win32_owners.h"
#include "ui/model/hosted_control.h"
#include "ui/model/input_targets.h"

// Window timer of the fade-in of a freshly painted frame.
inline constexpr UINT_PTR FadeTimerId = 444660;
// wParam of the WM_LBUTTONDOWN that re-sends a double click.
inline constexpr WPARAM DblClickMarker = 10086;
// Private window messages.
inline constexpr UINT SKM_SETACCELERATOR = 0x2800;
inline constexpr UINT SKM_GETPICTURE = 0x2801;
inline constexpr UINT SKM_GETTHEMECOLOUR = 0x2802;
// WM_DPICHANGED (Windows 8.1), which Windows XP's headers do not name.
inline constexpr UINT WM_DPICHANGED_MESSAGE = 0x02E0;

// CaptionFlags bits besides the caption-button types.
inline constexpr int CaptionIcon = 1;
inline constexpr int CaptionTitle = 2;
inline constexpr int CaptionFlagsAsGiven = 0x400;

// Caption button types: the CaptionFlags bit of each button.
enum CaptionButtonType : int {
  CaptionClose = 4,
  CaptionMaximise = 8,
  CaptionMinimise = 16,
  CaptionMenu = 32,
  CaptionSkin = 64,
  CaptionChat = 128,
  CaptionSettings = 256,
};

inline constexpr const char* kSkinWindowProperty = "addr_wnd";

// Application routines. Those returning a result stop the library's own processing of the
// input when they return anything but -1.
using MessageRoutine = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
using ControlEventRoutine = std::function<void(HWND, int controlId, HostedControl* control, int kind)>;
using ResizedRoutine = std::function<void(HWND, int width, int height)>;
using KeyRoutine = std::function<LRESULT(HWND, int controlId, WPARAM key, LPARAM lParam)>;
using PaintedRoutine = std::function<void(HWND, GpGraphics*, HDC, int width, int height)>;

struct Accelerator {
  int Key = 0;  // character code; only its low byte counts
  int ControlId = 0;
};

struct WindowSizeRecord {
  int Width = 0;
  int Height = 0;
};

struct WindowState {
  WindowState() = default;
  WindowState(const WindowState&) = delete;
  WindowState& operator=(const WindowState&) = delete;
  virtual ~WindowState() = default;

  WNDPROC OldWndProc = nullptr;  // the procedure before the skin; null while not attached
  int WindowIndex = 0;           // index of the window's record in WindowTable; 0 when none
  ControlSlot FocusControl{*this};
  ControlSlot HoverControl{*this};
  ControlSlot PressedControl{*this};
  int Busy = 0;                  // a full repaint, the fade-in or an effect is running
  std::uint32_t ThemeColour = 0;  // 0x00BBGGRR
  int Pressing = 0;
  int FrameStyle = 0;            // 1 picture-shaped, 0 square corners, other: rounded
  int ShowFocusFrame = 0;
  WindowOwner TooltipWindow;
  int FadeLevel = 0;
  int CaptionFlags = 0;
  GdipImage BackgroundImage;
  WindowSizeRecord WindowSize;
  HMENU SystemMenu = nullptr;
  std::vector<Accelerator> Accelerators;
  std::optional<RECT> NineSliceRect;
  int CloseEffect = 0;
  int FixedSize = 0;
  int NoDrag = 0;
  int BlendPictureEdges = 0;
  ControlEventRoutine OnMouseEnter;
  ControlEventRoutine OnMouseLeave;
  ControlEventRoutine OnLButtonDown;
  ControlEventRoutine OnLButtonUp;
  ControlEventRoutine OnClick;
  ControlEventRoutine OnRButtonDown;
  ControlEventRoutine OnRButtonUp;
  ControlEventRoutine OnDoubleClick;
  ResizedRoutine OnResized;
  KeyRoutine OnKeyDown;
  PaintedRoutine OnBackgroundPainted;
  MessageRoutine OnMessage;
  ControlEventRoutine OnGotFocus;
  ControlEventRoutine OnLostFocus;
  KeyRoutine OnKeyUp;
  KeyRoutine OnChar;
  PaintedRoutine OnFramePainted;
  int MouseTracking = 0;
};
