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
#include <vector>

#include "ui/controls/skin_caption_button.h"
#include "ui/controls/skin_picture.h"
#include "ui/model/window_state.h"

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
  // True while this object skins `window`. Application routines may destroy the window
  // (or detach it) from inside any call out; code that goes on afterwards asks this first.
  bool IsAttachedTo(HWND window) const;

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT FinishMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                        std::optional<LRESULT> result = std::nullopt);
  void HandleSize(HWND window, int width, int height);
  void HandleTimer(HWND window, WPARAM timerId, LPARAM lParam);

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

  // The caption buttons in creation order (close first, then right to left) and the
  // control lying on the window icon.
  std::vector<std::unique_ptr<SkinCaptionButton>> CaptionButtons;
  SkinPicture IconControl;

 private:
  unsigned RepaintGeneration = 0;  // counts repaints, so a repaint sees that a later one ran

  void CreateCaptionButtons(HWND window, int margin);
  void RaiseControlEvent(const ControlEventRoutine& routine, HWND window, int controlIndex);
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
