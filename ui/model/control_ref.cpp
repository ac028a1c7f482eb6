#include "ui/model/control_ref.h"

ResolvedWindow ResolveWindow(HWND window) {
  for (std::size_t i = 0; i < WindowTable.size(); ++i) {
    if (WindowTable[i]->Hwnd == window) return {WindowTable[i].get(), static_cast<int>(i) + 1};
  }
  return {};
}

ResolvedControl Resolve(const ControlRef& control) {
  const ResolvedWindow found = ResolveWindow(control.Window);
  if (!found.Window) return {};
  auto& table = found.Window->ControlTable;
  for (std::size_t i = 0; control.ControlId != 0 && i < table.size(); ++i) {
    if (table[i]->ControlId == control.ControlId) {
      return {found.Window, table[i].get(), found.WindowIndex, static_cast<int>(i) + 1};
    }
  }
  return {found.Window, nullptr, found.WindowIndex, 0};
}

ControlRef ControlAt(int windowIndex, int controlIndex) {
  if (!IsValidIndex(windowIndex, controlIndex, true)) return {};
  const WindowRecord& window = RecordOf(windowIndex);
  return {window.Hwnd, window.ControlTable[controlIndex - 1]->ControlId};
}

ControlRef ControlOfWindow(int windowIndex, int controlId) {
  const WindowRecord* window = FindRecord(windowIndex);
  return window ? ControlRef{window->Hwnd, controlId} : ControlRef{};
}

LRESULT SendToControl(const ControlRef& to, UINT message, WPARAM wParam, LPARAM lParam, int present, int delivery) {
  const ResolvedControl target = Resolve(to);
  if (!target) return 0;
  return SendToControl(target.WindowIndex, target.ControlIndex, target.Window->Hwnd, message, wParam, lParam, present,
                       delivery);
}

LRESULT SendForced(const ControlRef& to, UINT message) {
  return SendToControl(to, message, WPARAM{}, LPARAM{}, PresentNow, DeliverForced);
}

LRESULT PaintControl(const ControlRef& control, PaintCause cause, int present) {
  return SendToControl(control, WM_PAINT, WPARAM{}, cause, present);
}
