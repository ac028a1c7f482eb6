// How the message box answers its clicks and keys, and what it does as it closes.
#include <oleacc.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/message_box/message_box_objects.h"
#include "app/message_box/message_box_routines.h"
#include "ui/model/control_ref.h"

namespace {

// The box whose dialog start was announced and whose end was not yet.
HWND AnnouncedBox = nullptr;

}  // namespace

void AnnounceMessageBox(HWND box) {
  AnnouncedBox = box;
  NotifyWinEvent(EVENT_SYSTEM_DIALOGSTART, box, OBJID_WINDOW, CHILDID_SELF);
}

void EndMessageBox(HWND box) {
  // The box's own owner: the label that carries it may belong to an earlier box still.
  if (HWND owner = GetWindow(box, GW_OWNER); owner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (AnnouncedBox == box) {
    AnnouncedBox = nullptr;
    NotifyWinEvent(EVENT_SYSTEM_DIALOGEND, box, OBJID_WINDOW, CHILDID_SELF);
  }
  RemovePropA(box, kMessageBoxIconProperty);
}

LRESULT OnMessageBoxMessage(HWND box, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE || message == WM_DESTROY) EndMessageBox(box);
  return -1;
}

void ReenableMessageBoxOwner() {
  const std::string tag = MessageBoxLabel ? MessageBoxLabel->Tag() : std::string();
  const auto value = static_cast<std::uintptr_t>(std::strtoull(tag.c_str(), nullptr, 10));
  HWND owner = reinterpret_cast<HWND>(value);
  if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
}

void OnMessageBoxClick(HWND box, int controlId, HostedControl*, int kind) {
  if (kind == ControlKind::CaptionButton) {
    // The close button posts WM_CLOSE itself.
    ReenableMessageBoxOwner();
    return;
  }
  if (kind != ControlKind::Button) return;
  const ResolvedControl button = Resolve(ControlWithId(box, controlId));
  if (button && !button.Control->Control->Tag.empty()) {
    MessageBoxResult = static_cast<int>(std::strtol(button.Control->Control->Tag.c_str(), nullptr, 10));
  }
  RemovePropA(box, kMessageBoxIconProperty);
  ReenableMessageBoxOwner();
  PostMessageA(box, WM_CLOSE, 0, 0);
}

LRESULT OnMessageBoxKeyDown(HWND box, int, WPARAM key, LPARAM) {
  if (key != VK_ESCAPE) return -1;
  ReenableMessageBoxOwner();
  PostMessageA(box, WM_CLOSE, 0, 0);
  return 0;
}
