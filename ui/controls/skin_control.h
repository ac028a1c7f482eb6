// SkinControl: the base of the windowless controls a skinned window hosts. A control has
// no window handle: it registers a record in its host window's control table, and the
// window hit-tests it, routes messages to HandleMessage and paints it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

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

  // Adds the control to the window's control table; nothing is drawn. A control that is
  // registered already, or a window that is not skinned, leaves it unregistered.
  void Register(HWND host, const RectF& bounds, int kind, std::optional<int> visible = std::nullopt,
                int pressable = 0, std::optional<int> cursorId = std::nullopt);
  // Unregisters the control; returns 1 when it was registered.
  int Destroy();

  int GetWindowIndex() const { return WindowIndex; }
  int GetId() const { return ControlId; }
  RectF GetBounds() const { return Bounds; }
  bool IsRegistered() const { return WindowIndex > 0 && ControlId > 0; }

  // Moves and/or resizes the control; with redraw, the old and the new area are refreshed.
  void Move(std::optional<float> left, std::optional<float> top, std::optional<float> width = std::nullopt,
            std::optional<float> height = std::nullopt, int redraw = 1);
  // Repaints and shows the control's current state.
  void Redraw();

  int Live(std::optional<int> value = std::nullopt);
  void Freeze() { LiveFlag = 0; }
  void Thaw() { LiveFlag = 1; }
  void SetEventHandler(UINT message, ControlHook routine);

  // Shows `text` in the host window's tooltip.
  void ShowTip(const std::string& text) override;
};
