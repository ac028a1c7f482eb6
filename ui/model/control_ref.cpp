/*
 * Turns references and index pairs into the records they name now, and back. ResolveWindow finds a
 * window by a linear scan of WindowTable by HWND. Resolve then scans that window's ControlTable
 * for the registration serial. Both report positions 1-based, as the control protocol does. The
 * send helpers resolve at the moment of sending, so a message to a control that has since gone is
 * dropped and returns 0.
 */
#include "ui/model/control_ref.h"

ResolvedWindow ResolveWindow(HWND window) {
  for (std::size_t i = 0; i < WindowTable.size(); ++i) {
    // The index handed out is the table position plus one: the first record is window 1.
    if (WindowTable[i]->Hwnd == window) return {WindowTable[i].get(), static_cast<int>(i) + 1};
  }
  return {};
}

WindowRecord* ResolveSkin(HWND window, SerialNumber serial) {
  WindowRecord* record = ResolveWindow(window).Window;
  // A zero serial never matches, so an empty serial gives null even for a skinned window.
  return record && serial != 0 && record->Serial == serial ? record : nullptr;
}

ResolvedControl Resolve(const ControlRef& control) {
  const ResolvedWindow found = ResolveWindow(control.Window);
  if (!found.Window) return {};
  auto& table = found.Window->ControlTable;
  // With serial 0 the loop never runs, so an empty reference resolves to its window only.
  for (std::size_t i = 0; control.Serial != 0 && i < table.size(); ++i) {
    if (table[i]->Serial == control.Serial) {
      return {found.Window, table[i].get(), found.WindowIndex, static_cast<int>(i) + 1};
    }
  }
  // The window is still skinned but the registration is gone, so the record and index are given
  // while the result tests false.
  return {found.Window, nullptr, found.WindowIndex, 0};
}

ControlRef RefTo(const ControlRecord& control) { return {control.HostWindow, control.ControlId, control.Serial}; }

ControlRef ControlAt(int windowIndex, int controlIndex) {
  if (!IsValidIndex(windowIndex, controlIndex, true)) return {};
  // Indices are 1-based, hence the minus one into the table.
  return RefTo(*RecordOf(windowIndex).ControlTable[controlIndex - 1]);
}

ControlRef ControlOfWindow(int windowIndex, int controlId) {
  const WindowRecord* window = FindRecord(windowIndex);
  if (!window) return {};
  for (const auto& control : window->ControlTable) {
    // Id 0 never matches, so asking for id 0 always falls through to the window-only reference.
    if (controlId != 0 && control->ControlId == controlId) return RefTo(*control);
  }
  // Serial 0 makes this reference test false, though it still names the window and the id asked
  // for.
  return {window->Hwnd, controlId, 0};
}

ControlRef ControlWithId(HWND window, int controlId) {
  return ControlOfWindow(ResolveWindow(window).WindowIndex, controlId);
}

LRESULT SendToControl(const ControlRef& to, UINT message, WPARAM wParam, LPARAM lParam, int present, int delivery) {
  const ResolvedControl target = Resolve(to);
  if (!target) return 0;
  // The indices passed on are those the control has at this moment, not those it had when the
  // reference was taken.
  return SendToControl(target.WindowIndex, target.ControlIndex, target.Window->Hwnd, message, wParam, lParam, present,
                       delivery);
}

LRESULT SendForced(const ControlRef& to, UINT message) {
  return SendToControl(to, message, WPARAM{}, LPARAM{}, PresentNow, DeliverForced);
}

LRESULT PaintControl(const ControlRef& control, PaintCause cause, int present) {
  return SendToControl(control, WM_PAINT, WPARAM{}, cause, present);
}
