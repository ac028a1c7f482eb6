// SkinControl: the base of the windowless controls a skinned window hosts. A control has
// no window handle: it registers a record in its host window's control table, and the
// window hit-tests it, routes messages to HandleMessage and paints it.
//
// Property operations are combined get/set: a given value is stored, then the current
// value is returned. The operations Disabled, TipText and Tag stand for the fields of the
// same names; code of a control class reads them as Disabled(), TipText() and Tag().
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "ui/model/control_ref.h"
#include "ui/model/hosted_control.h"

class SkinControl : public HostedControl {
 public:
  SkinControl() = default;
  // A copy has the original's settings but is not registered: the window's record names
  // the original only.
  SkinControl(const SkinControl& other);
  SkinControl& operator=(const SkinControl& other);
  // A control that goes while its window still lists it unregisters itself first (without
  // its own WM_DESTROY: the object is half gone by then).
  ~SkinControl() override;

  // Adds the control to the window's control table, on top of the others; nothing is
  // drawn. A control that is registered already, or a window that is not skinned, leaves
  // it unregistered.
  void Register(HWND host, const RectF& bounds, int kind, std::optional<int> visible = std::nullopt,
                int pressable = 0, std::optional<int> cursorId = std::nullopt);
  int GetWindowIndex() const { return WindowIndex; }
  RectF GetBounds() const { return Bounds; }
  int GetId() const { return ControlId; }

  // A given value is stored and the control redrawn.
  int Disabled(std::optional<int> value = std::nullopt);
  // Each moves the control with only that coordinate given (and redraws it); each returns
  // the coordinate truncated toward zero. Coordinates are 96-DPI design values, as Register
  // and Move take them; GetBounds gives the pixels at the window's DPI.
  int Left(std::optional<float> value = std::nullopt);
  int Top(std::optional<float> value = std::nullopt);
  int Width(std::optional<float> value = std::nullopt);
  int Height(std::optional<float> value = std::nullopt);
  // Shows (MsgShown, then a paint) or hides (MsgHidden, then the area is redrawn) the
  // control; hiding a hidden control does nothing. Returns the record's visible flag, 0 for
  // a control that is not registered.
  int Visible(std::optional<int> value = std::nullopt);
  // Moves and/or resizes the control; a negative width or height becomes 0. With redraw
  // (the default) the old and the new area are refreshed, unless the window is busy.
  void Move(std::optional<float> left, std::optional<float> top = std::nullopt,
            std::optional<float> width = std::nullopt, std::optional<float> height = std::nullopt,
            std::optional<int> redraw = std::nullopt);
  // Places the control's top-left corner at client pixels (x, y), keeping its size, and
  // records (designX, designY) as the design position they stand for: for layouts computed in
  // pixels (anchored to the window's right edge), whose caller knows the design position.
  // Taking it from the caller rather than from the pixels keeps it the same at every DPI.
  void MoveInPixels(float x, float y, float designX, float designY, std::optional<int> redraw = std::nullopt);
  // Repaints and shows the control's current state.
  void Redraw();
  // 1 (the default): top-most; any other position: bottom-most above the caption buttons.
  void SetZOrder(std::optional<int> position = std::nullopt);
  // Stores a copy of the tip; with showNow non-zero it is shown at once.
  std::string TipText(std::optional<std::string> text = std::nullopt, std::optional<int> showNow = std::nullopt);
  // True when the window's focus control is this one.
  bool IsFocused() const;
  // The record's pressable flag; 0 for a control that is not registered.
  int Pressable(std::optional<int> value = std::nullopt);
  // Unregisters the control: its bounds become empty, it gets WM_DESTROY, its area is
  // repainted. Returns 1 when it was removed, and 1 for a control that was not registered.
  int Destroy();
  // The system cursor shown over the control; no redraw.
  int Cursor(std::optional<int> value = std::nullopt);
  std::string Tag(std::optional<std::string> text = std::nullopt);
  bool IsRegistered() const { return WindowIndex > 0 && ControlId > 0; }
  // The reference of this control in its window; empty while it is not registered.
  ControlRef Self() const;
  // While 0, only forced messages reach the control; no redraw. Switching it off ends a
  // fade that is running (its ticks would no longer reach the control).
  int Live(std::optional<int> value = std::nullopt);
  void Freeze() { Live(0); }
  void Thaw() { LiveFlag = 1; }
  // One hook per message number: a second routine for the same number replaces the first.
  void SetEventHandler(UINT message, ControlHook routine);
  // Shows `text` in the host window's tooltip: any tip showing is popped first, and the
  // control's tool is added to the tooltip the first time. An empty text only pops.
  void ShowTip(const std::string& text) override;

 protected:
  // Ends the control's fade, if it has one running, when it stops receiving messages. The
  // controls that fade override it; the others keep their timers.
  virtual void EndFade() {}

 private:
  // Gives the control's tool in the window's tooltip the control's current rectangle, once
  // the tool exists.
  void MoveTool();
  // The rest of a move once the record holds the new bounds: the tool and the redraw.
  void FinishMove(const ControlRef& self, std::optional<int> redraw);
  // The design rectangle of the record; the pixel bounds while the control is not registered.
  RectF DesignValue() const;

  // The tool id the control's tip was registered with in the window's tooltip; 0 until the
  // first tip after registration.
  int ToolId = 0;
};
