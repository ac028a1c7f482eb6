// The shared data model of skinned windows: the table of windows, each with its control
// table, and the accessors through which controls and renderers reach them. Window and
// control indices are 1-based; 0 means none.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "ui/engine/dpi_scale.h"
#include "ui/model/accessible_changes.h"
#include "ui/model/base_layer.h"
#include "ui/model/control_look.h"
#include "ui/model/geometry.h"
#include "ui/model/hosted_control.h"
#include "ui/model/serials.h"
#include "ui/model/surface.h"
#include "ui/model/window_state.h"

struct ControlRecord {
  HWND HostWindow = nullptr;
  RectF Bounds{};              // client pixels: DesignBounds scaled to the window's DPI
  RectF DesignBounds{};        // the same rectangle at 96 DPI, as the control was given it
  int ControlId = 0;           // unique within the window
  SerialNumber Serial = 0;     // this registration's, never given to another one
  long Ordinal = 0;            // 1 for the skin's first registration, 2 for the next, ...
  HostedControl* Control = nullptr;  // receives HandleMessage and ShowTip; passed to events
  int Kind = 0;                // ControlKind
  int Visible = 1;             // bit 0: shown, painted, hit-tested, receives messages
  int Pressable = 0;           // a press captures the mouse and focuses; Tab can reach it
  std::vector<ControlLook> Looks;  // its last looks over the base layer, oldest first
};

// A running control timer: its id, the control it was started for (its id and the serial
// of its registration), and its period.
struct ControlTimer {
  UINT_PTR Id = 0;
  int ControlId = 0;
  UINT Interval = 0;
  SerialNumber ControlSerial = 0;
};

struct WindowRecord {
  RECT WindowRect{};           // screen rectangle, refreshed on move and size
  int Dpi = kDesignDpi;        // taken when the skin is attached, then only from WM_DPICHANGED
  WNDPROC WindowProc = nullptr;  // the library procedure installed on the window
  WindowState* Owner = nullptr;  // the window object the record belongs to
  int AnimateControls = 0;
  int StretchPicture = 0;
  int LayerAlpha = 0;          // -1: not layered; else layered with this background opacity
  HWND Hwnd = nullptr;
  SerialNumber Serial = 0;     // the skin's: each Create or Attach takes a new one
  long Registrations = 0;      // controls registered under this skin so far
  WindowDcOwner WindowDc;      // GetDC of the window for its whole skinned life
  Surface PresentSurface;      // source of layered updates (layered windows, or after a fade)
  Surface BackgroundSurface;   // background colour, picture and icon
  Surface FrameSurface;        // maximal track size; every frame is composed here
  BaseLayer Base;              // the frame below the controls, composed once per key
  std::vector<std::unique_ptr<ControlRecord>> ControlTable;  // paint order
  std::vector<ControlTimer> ControlTimers;  // the controls' running timers
  HDC LastPresented = nullptr;  // the surface the window last showed; null: another one
  AccessibleChangeSink* AccessibleChanges = nullptr;  // the window's accessible object, once made
};

// Every skinned window of the process, in attach order.
extern std::vector<std::unique_ptr<WindowRecord>> WindowTable;

int WindowIndexOf(HWND window);
bool IsValidIndex(int windowIndex, int controlIndex, bool checkControl);
WindowState* SkinOf(int windowIndex);
int FindControl(int windowIndex, int controlId);
HostedControl* ControlOf(int windowIndex, int controlIndex);
// The smallest positive id no control of the window uses.
int NextControlId(HWND window);
// The record of a valid window / control index.
WindowRecord& RecordOf(int windowIndex);
// The record of a window index, or none when the index is not valid.
WindowRecord* FindRecord(int windowIndex);
ControlRecord& ControlRecordOf(int windowIndex, int controlIndex);
// The DPI of the window's record; the design DPI for an index that is not valid.
int DpiOf(int windowIndex);
// Recomputes every control's pixel bounds (the record's and the control's copy) from its
// design rectangle at the record's DPI.
void ScaleControlBounds(WindowRecord& window);

// The current indices of the registration `serial` of `window`; false (and 0, 0) when it
// is gone.
bool FindRegistration(HWND window, SerialNumber serial, int* windowIndex, int* controlIndex);

// Delivers one message to one control: its HandleMessage, then its hook for the message,
// with the indices the control has after its handler (no hook when the control went).
// `present` is a PresentMode, `force` a Delivery: unless it is forced, hidden controls and
// controls whose delivery is switched off get nothing. Returns the handler's result, or 0
// when nothing was delivered.
LRESULT SendToControl(int windowIndex, int controlIndex, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                      int present, int force);
