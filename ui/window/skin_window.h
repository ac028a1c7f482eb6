// SkinWindow: takes over an existing top-level window. The window loses its system frame,
// is painted entirely from off-screen surfaces (optionally as a layered window with
// per-pixel alpha) and hosts windowless drawn controls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ui/controls/skin_caption_button.h"
#include "ui/controls/skin_picture.h"
#include "ui/model/control_ref.h"
#include "ui/model/window_state.h"
#include "ui/window/accessible_connection.h"

// What Create takes besides the window; absent values take their defaults.
struct SkinOptions {
  std::optional<std::span<const std::uint8_t>> Picture;  // an image file in memory
  std::optional<std::uint32_t> ThemeColour;              // 0x00BBGGRR; absent: sampled from the picture
  std::optional<int> CaptionFlags;                       // absent: icon, title, close + the window's boxes
  int LayerAlpha = -1;
  int StretchPicture = 0;
  int FrameStyle = 5;
  int AnimateControls = 1;
  int FixedSize = 0;
  int NoDrag = 0;
  int BlendPictureEdges = 1;
  std::optional<RECT> NineSliceRect;  // kept only for a picture-shaped window (FrameStyle 1)
  std::optional<int> Dpi;  // absent: the DPI the system gives the window (a box takes its owner's)
};

class SkinWindow : public WindowState {
 public:
  SkinWindow() = default;
  // Undoes the skin of a window that is still skinned by this object, then releases the
  // member objects.
  ~SkinWindow() override;

  // Skins `window`; returns the tooltip window.
  HWND Create(HWND window, const SkinOptions& options = {});
  void Attach(HWND window, int stretchPicture, int animateControls, int layerAlpha);
  // Points the window property "addr_wnd" at this object and makes it the owner of its
  // record; returns the procedure to install.
  WNDPROC BindWindow(HWND window);
  // Undoes the skin when the window is destroyed: controls, record, surfaces.
  void Detach(HWND window);
  // True while this object skins `window`.
  bool IsAttachedTo(HWND window) const;

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT FinishMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                        std::optional<LRESULT> result = std::nullopt);
  void HandleSize(HWND window, int width, int height);
  void HandleTimer(HWND window, WPARAM timerId, LPARAM lParam);
  // WM_DPICHANGED: a new DPI (not zero, not the one the window has) rescales every control
  // from its design rectangle, gives the window the suggested rectangle (no smaller than the
  // minimum track size at the new DPI) and presents the frame rebuilt at the new size. The
  // resize routine (SetOnResized) is not run for that change of size: the window's design size
  // is the same, and every control stays at its design rectangle.
  void HandleDpiChanged(HWND window, int dpi, const RECT* suggested);
  // The minimum track size in pixels at the window's DPI.
  POINT MinimumTrackSize() const;
  // A change of the user's settings (WM_SETTINGCHANGE, WM_SYSCOLORCHANGE, WM_THEMECHANGED):
  // the display preferences are asked again, and the frame is rebuilt at once when the
  // change can alter its look (high contrast, system colours, transparency, the theme).
  void HandleDisplaySettingChange(UINT message, WPARAM wParam, LPARAM lParam);

  // Input routing (mouse, keys, accelerators, wheel, borders).
  int RouteMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* hitControl);
  void HandleKeyDown(HWND window, WPARAM key, LPARAM lParam);
  void HandleKeyUp(HWND window, WPARAM key, LPARAM lParam);
  void HandleChar(HWND window, WPARAM character, LPARAM lParam);
  void HandleSysKeyDown(HWND window, WPARAM key, LPARAM lParam);
  LRESULT SetAccelerator(WPARAM controlId, LPARAM key);
  void HandleMouseWheel(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Resize grips along the edges; 1 when a grip used the message.
  int HandleBorder(HWND window, UINT message, LPARAM lParam);
  // The mouse capture went to `newCapture` (another window, or none): a press in progress ends
  // without a click.
  void HandleCaptureChanged(HWND window, HWND newCapture);

  // Rebuilds and shows the whole frame. Returns 0 when the window is not attached.
  int Repaint(std::optional<std::span<const std::uint8_t>> picture = std::nullopt,
              std::optional<int> themeColour = std::nullopt, bool deferred = false);
  // With a handle, the background image takes it over (the handle held before is not
  // released here); returns the handle held now.
  GpImage* BackgroundImageHandle(std::optional<GpImage*> handle = std::nullopt);
  // Draws the title into the frame surface.
  void DrawTitle(const std::string& title, bool restoreBackground, bool present);

  // Window properties. Each optional value is stored when given; the current value is
  // returned.
  // Places the caption buttons right-aligned along the top edge for frame margin `margin`.
  void LayoutCaptionButtons(int margin);
  void Unskin();
  // Repaints the control `controlId`, or every visible control, with `present` (default 0).
  void RedrawControls(std::optional<int> controlId = std::nullopt, std::optional<bool> present = std::nullopt);
  // Changes only a layered window's background opacity (then repaints).
  int SetLayerAlpha(std::optional<int> value = std::nullopt);
  int SetStretchPicture(std::optional<int> value = std::nullopt);
  int SetFrameStyle(std::optional<int> value = std::nullopt, std::optional<int> repaint = std::nullopt);
  // What SetCaptionButton changes: 1 disabled (an int), 2 the tip text, 3 the rectangle.
  using CaptionButtonValue = std::variant<int, std::string, RectF>;
  int SetCaptionButton(int kind, int what, const CaptionButtonValue& value);
  // The CaptionFlags bit the caption button with `controlId` was made for; 0 for any other id.
  int CaptionButtonKind(int controlId) const;
  // 1 means fixed size (FixedSize as stored).
  int SetResizable(std::optional<int> value = std::nullopt);
  // 1 means the window can be dragged.
  int SetNoDrag(std::optional<int> value = std::nullopt);
  // Moves the keyboard focus to a pressable, enabled control; raises no event.
  void SetFocusControl(int controlId);

  // What moved the focus between controls; it decides what the move does besides.
  enum class FocusCause {
    Press,            // a press on the control: focus events, the mouse message paints it
    Tab,              // the Tab key: focus events, the focus frame, the control repainted
    Program,          // SetFocusControl: both controls redrawn into the frame only, no events
    WindowLostFocus,  // the window lost the keyboard focus: the control only loses its look
  };
  // Moves the focus from the focus control to `to` (none for WindowLostFocus). False when a
  // call out took the window away, or, for a press, the pressed control.
  bool MoveFocus(HWND window, const ControlRef& to, FocusCause cause);
  void SetCloseEffect(int value);
  // Shows the window, fading it in with effect 1.
  void ShowWithEffect(int effect);
  int SetAnimateControls(std::optional<int> value = std::nullopt);

  // Event routines; each replaces the one set before (SetOnMessage without one clears it).
  void SetOnMessage(std::optional<MessageRoutine> routine = std::nullopt);
  void SetOnBackgroundPainted(PaintedRoutine routine) { OnBackgroundPainted = std::move(routine); }
  void SetOnFramePainted(PaintedRoutine routine) { OnFramePainted = std::move(routine); }
  void SetOnResized(ResizedRoutine routine) { OnResized = std::move(routine); }
  void SetOnMouseLeave(ControlEventRoutine routine) { OnMouseLeave = std::move(routine); }
  void SetOnMouseEnter(ControlEventRoutine routine) { OnMouseEnter = std::move(routine); }
  void SetOnLButtonDown(ControlEventRoutine routine) { OnLButtonDown = std::move(routine); }
  void SetOnLButtonUp(ControlEventRoutine routine) { OnLButtonUp = std::move(routine); }
  void SetOnClick(ControlEventRoutine routine) { OnClick = std::move(routine); }
  void SetOnDoubleClick(ControlEventRoutine routine) { OnDoubleClick = std::move(routine); }
  void SetOnRButtonDown(ControlEventRoutine routine) { OnRButtonDown = std::move(routine); }
  void SetOnRButtonUp(ControlEventRoutine routine) { OnRButtonUp = std::move(routine); }
  void SetOnKeyDown(KeyRoutine routine) { OnKeyDown = std::move(routine); }
  void SetOnKeyUp(KeyRoutine routine) { OnKeyUp = std::move(routine); }
  void SetOnChar(KeyRoutine routine) { OnChar = std::move(routine); }
  void SetOnGotFocus(ControlEventRoutine routine) { OnGotFocus = std::move(routine); }
  void SetOnLostFocus(ControlEventRoutine routine) { OnLostFocus = std::move(routine); }

  // The caption buttons in creation order (close first, then right to left) and the
  // control lying on the window icon.
  std::vector<std::unique_ptr<SkinCaptionButton>> CaptionButtons;
  SkinPicture IconControl;

  // What assistive technology is told. ClientRole: the role of the client area, 0 for an
  // ordinary window's (a message box says it is a dialog). Accessible: the window's object,
  // once a client asked for it. ReportedFocusId: the control registration (its serial) whose focus was last reported.
  // HasKeyboardFocus follows WM_SETFOCUS and WM_KILLFOCUS, WindowEnabled follows WM_ENABLE.
  long ClientRole = 0;
  AccessibleConnection* Accessible = nullptr;
  SerialNumber ReportedFocusId = 0;
  bool HasKeyboardFocus = false;
  bool WindowEnabled = true;

 private:
  unsigned RepaintGeneration = 0;  // counts repaints, so a repaint sees that a later one ran
  std::optional<int> AttachDpi;    // the DPI Create was given for the next Attach
  bool ChangingDpi = false;        // the size changes for a new DPI: the controls keep their design places

  void CreateCaptionButtons(HWND window, int margin);
  // The window's width in design pixels: its pixel width at its DPI, rounded to the nearest
  // whole design pixel (the same for every DPI of 96 and above).
  int DesignWidth() const;
  // The frame rebuild of Repaint, once any new picture is in: theme colour, background,
  // icon, title, caption buttons, controls, border and shadow, then shows the frame (or
  // starts the fade-in when deferred).
  void RebuildFrame(HWND window, std::optional<int> themeColour, bool deferred);
  // The same, every layer built again from the background, as a window whose application
  // draws in its paint routines needs it.
  void RebuildFrameFromBackground(HWND window, std::optional<int> themeColour, bool deferred);
  // Offers a key to the application's routine, then (unless it took it) to the focus control.
  void SendKeyToFocusControl(HWND window, const KeyRoutine& handler, UINT message, WPARAM key, LPARAM lParam);
  // Calls a control-event routine with the control's id, reference and kind, if the control
  // is still there. The routine is taken by value: it may replace itself (or any other
  // routine) while it runs.
  void RaiseControlEvent(ControlEventRoutine routine, HWND window, const ControlRef& control);
  // Gives `window` the keyboard focus, telling the window that had it first. False when a
  // call out took the window away.
  bool TakeKeyboardFocus(HWND window);
  // The click of Enter/Space and of an accelerator: MsgClick to the control, the click
  // event, then a repaint of the control. False when a call out took the window away.
  bool ClickByKey(HWND window, const ControlRef& control);
  void ShowSystemMenu(HWND window, LPARAM lParam);
};

// The procedure installed on every skinned window: finds the window's SkinWindow through
// the property "addr_wnd"; a window without it gets default handling.
LRESULT CALLBACK SkinWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Where a window that was subclassed again after us keeps, once its skin is gone, the
// procedure our own passes its messages on to.
inline constexpr const char* kPreviousProcedureProperty = "Morvane.PreviousProc";

// Adds `bits` to the window's style (or extended style) unless one of them is set.
void AddWindowStyle(HWND window, LONG_PTR bits, bool extended);
