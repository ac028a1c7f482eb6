// HostedControl: what a skinned window knows of one of its windowless controls. The
// window hit-tests the control's record, reads the fields below and talks to the control
// only through HandleMessage and ShowTip; everything else a control can do is the
// business of the control classes built on top of this.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/model/geometry.h"

// Control kinds, carried in the control record and with every control event. The keyboard
// routing also knows two kinds no control of this library has: an edit box, which takes the
// editing and caret keys as characters, and a tabbed panel, which takes Ctrl+Tab.
enum ControlKind : int { CaptionButton = 1, Button = 2, Label = 3, Picture = 4, EditBox = 9, TabbedPanel = 13 };

// Bit 0 of a control record's Visible: shown, painted, hit-tested, receives messages.
inline constexpr int kVisibleBit = 1;

// How a control shows what it drew (the `present` argument of every control message).
enum PresentMode : int {
  PresentInFrame = 0,  // draw into the frame surface only: the caller shows a larger area at the end
  PresentNow = 1,      // draw and show the result on the screen
};

// Whether a message reaches a control that is hidden or whose delivery is switched off.
enum Delivery : int {
  DeliverIfLive = 0,
  DeliverForced = 1,  // bit 0: delivered whatever the control's state
};

// The lParam of WM_PAINT sent to a control: why it is painted.
enum PaintCause : LPARAM {
  PaintNormal = -1,     // its current look
  PaintGripTaken = 0,   // a resize grip took the mouse from it
  PaintMouseLeft = 1,   // the mouse left it
  PaintFocusLost = 2,   // it lost the keyboard focus
};

// Control messages of the library's own.
inline constexpr UINT MsgClick = 444660;
inline constexpr UINT MsgHidden = 444662;
inline constexpr UINT MsgShown = 444663;
inline constexpr UINT MsgCtrlTab = 444664;

inline constexpr int kArrowCursor = 32512;

// A per-control message hook: (window index, control index, wParam, lParam, present).
using ControlHook = std::function<void(int, int, WPARAM, LPARAM, int)>;

class HostedControl {
 public:
  HostedControl() = default;
  HostedControl(const HostedControl&) = default;
  HostedControl& operator=(const HostedControl&) = default;
  virtual ~HostedControl() = default;

  // The message handler every control class provides; `present` is a PresentMode.
  virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int windowIndex,
                                int controlIndex, int present) = 0;
  // Shows `text` in the host window's tooltip.
  virtual void ShowTip(const std::string& text) = 0;

  // What assistive technology is told about the control (the window's IAccessible asks).
  // Name: the text a reader speaks, empty for none. Role: a ROLE_SYSTEM_* value (default
  // graphic). Shortcut: the key that clicks it, such as "Alt+S"; empty for none.
  virtual std::string AccessibleName() const { return {}; }
  virtual long AccessibleRole() const { return 0x28; }  // ROLE_SYSTEM_GRAPHIC
  virtual std::string AccessibleShortcut() const { return {}; }

  int Disabled = 0;     // drawn disabled, never pressed, focused or clicked
  int WindowIndex = 0;  // host window's index in WindowTable; 0 when not registered
  int ControlId = 0;    // unique within the host window; 0 when not registered
  std::uint64_t Serial = 0;  // the serial of its registration; 0 when not registered
  std::string TipText;
  int CursorId = kArrowCursor;
  std::string Tag;
  RectF Bounds{};       // the control's own copy of its record's bounds
  std::vector<std::pair<UINT, ControlHook>> EventTable;
  int LiveFlag = 0;     // 0: only forced messages are delivered
};
