/*
 * Implements the windowless control base. Register appends a record to the host window's control
 * table and keeps the window index, id and serial. The property operations then find that record
 * again through Self and Resolve. A record holds both 96-DPI design bounds and pixel bounds, while
 * the control keeps its own copy of the pixels in Bounds, which FinishMove refreshes after a move.
 * Sent messages, hooks, tooltip notifications and accessibility listeners can remove or reorder
 * records, so each step after such a call resolves the control again before touching its record. A
 * copy never takes over the original's registration.
 */
#include "ui/controls/skin_control.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/controls/unregister_control.h"
#include "ui/model/accessible_changes.h"
#include "ui/model/control_ref.h"
#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/render/frame_composition.h"
#include "ui/render/rect_conversions.h"

namespace {

// A coordinate truncated toward zero (clamped to the int range; NaN is 0).
int Truncated(float value) { return RectFToIntRect(MakeRectF(value, 0, 0, 0)).Left; }

}  // namespace

RectF SkinControl::DesignValue() const {
  // An unregistered control (Serial 0) gets an empty reference here, so it falls back to Bounds,
  // which hold pixels rather than design values.
  const ResolvedControl found = Resolve(Self());
  return found ? found.Control->DesignBounds : Bounds;
}

ControlRef SkinControl::Self() const {
  const WindowRecord* window = FindRecord(WindowIndex);
  // The reference is empty when the window index names no record or the control was never
  // registered. Otherwise it is the window, id and serial triple that Resolve matches.
  return window && Serial != 0 ? ControlRef{window->Hwnd, ControlId, Serial} : ControlRef{};
}

// All registration fields are cleared, ToolId included, so the copy's destructor unregisters
// nothing and its first tip adds a tool of its own.
SkinControl::SkinControl(const SkinControl& other) : HostedControl(other) {
  WindowIndex = 0;
  ControlId = 0;
  Serial = 0;
  LiveFlag = 0;
  ToolId = 0;
}

SkinControl& SkinControl::operator=(const SkinControl& other) {
  if (this == &other) return *this;
  // The four registration fields are saved before the base assignment overwrites them. ToolId is
  // left untouched, so the tool stays that of this object's registration.
  const int windowIndex = WindowIndex;
  const int controlId = ControlId;
  const SerialNumber serial = Serial;
  const int live = LiveFlag;
  HostedControl::operator=(other);
  // This object keeps its own registration.
  WindowIndex = windowIndex;
  ControlId = controlId;
  Serial = serial;
  LiveFlag = live;
  return *this;
}

SkinControl::~SkinControl() {
  if (ControlId == 0) return;
  // LiveFlag drops to 0 before unregistering, so only forced messages can reach the half-destroyed
  // object.
  LiveFlag = 0;
  UnregisterControl(WindowIndex, ControlId);
}

void SkinControl::Register(HWND host, const RectF& bounds, int kind, std::optional<int> visible, int pressable,
                           std::optional<int> cursorId) {
  if (ControlId != 0) return;
  const int id = NextControlId(host);
  const int windowIndex = WindowIndexOf(host);
  // Bounds is scaled before the skinned check, so it is set even when no record is added.
  Bounds = ScaleRectF(bounds, DpiOf(windowIndex));
  if (windowIndex > 0) {
    auto record = std::make_unique<ControlRecord>();
    record->HostWindow = host;
    record->Bounds = Bounds;
    record->DesignBounds = bounds;
    record->ControlId = id;
    record->Serial = NewControlSerial();
    // Registrations only grows, so ordinals keep rising after controls are removed.
    record->Ordinal = ++WindowTable[windowIndex - 1]->Registrations;
    record->Control = this;
    record->Kind = kind;
    record->Visible = visible.value_or(1);
    record->Pressable = pressable;
    // Appending makes the record top-most; SetZOrder's default position also appends.
    WindowTable[windowIndex - 1]->ControlTable.push_back(std::move(record));
    WindowIndex = windowIndex;
    ControlId = id;
    Serial = WindowTable[windowIndex - 1]->ControlTable.back()->Serial;
  }
  // These resets run whether or not a record was added. ToolId 0 makes the next ShowTip add a
  // fresh tool.
  LiveFlag = 1;
  HostedControl::TipText.clear();
  ToolId = 0;
  CursorId = cursorId.value_or(kArrowCursor);
  AccessibleStateChanged(WindowIndex);
}

int SkinControl::Disabled(std::optional<int> value) {
  if (value) {
    HostedControl::Disabled = *value;
    Redraw();
    AccessibleStateChanged(WindowIndex);
  }
  return HostedControl::Disabled;
}

int SkinControl::Left(std::optional<float> value) {
  if (value) Move(value, std::nullopt);
  return Truncated(DesignValue().X);
}

int SkinControl::Top(std::optional<float> value) {
  if (value) Move(std::nullopt, value);
  return Truncated(DesignValue().Y);
}

int SkinControl::Width(std::optional<float> value) {
  if (value) Move(std::nullopt, std::nullopt, value);
  return Truncated(DesignValue().Width);
}

int SkinControl::Height(std::optional<float> value) {
  if (value) Move(std::nullopt, std::nullopt, std::nullopt, value);
  return Truncated(DesignValue().Height);
}

int SkinControl::Visible(std::optional<int> value) {
  const ControlRef self = Self();
  ResolvedControl found = Resolve(self);
  if (!found) return 0;
  if (value) {
    // Hiding a hidden control returns before any message or redraw. Showing a shown control still
    // sends MsgShown and paints it.
    if (*value == 0 && found.Control->Visible == 0) return 0;
    found.Control->Visible = *value;
    // The hooks may take the control away or move it in the table.
    if (*value != 0) {
      SendForced(self, MsgShown);
      if (!Resolve(self)) return 0;
      PaintControl(self);
    } else {
      SendForced(self, MsgHidden);
      if (!Resolve(self)) return 0;
      // Bounds, the control's own pixel copy, is the area the window recomposes without the
      // control.
      RedrawRect(WindowIndex, Bounds, PresentNow);
    }
    if (!Resolve(self)) return 0;
    AccessibleStateChanged(WindowIndex);
    // Looked up last: a listener told of the change may have changed the table too.
    found = Resolve(self);
    if (!found) return 0;
  }
  return found.Control->Visible;
}

void SkinControl::Move(std::optional<float> left, std::optional<float> top, std::optional<float> width,
                       std::optional<float> height, std::optional<int> redraw) {
  const ControlRef self = Self();
  ControlRecord* record = Resolve(self).Control;
  if (!record) return;
  RectF design = record->DesignBounds;
  if (left) design.X = *left;
  if (top) design.Y = *top;
  if (width) design.Width = *width;
  if (height) design.Height = *height;
  // A negative size is clamped, so a width of -5 is stored as 0 in the design rectangle and in the
  // scaled pixels.
  if (FloatLess(design.Width, 0.0f)) design.Width = 0.0f;
  if (FloatLess(design.Height, 0.0f)) design.Height = 0.0f;
  record->DesignBounds = design;
  // Here the pixels are always derived from the design rectangle, whereas MoveInPixels sets the
  // two sides separately.
  record->Bounds = ScaleRectF(design, DpiOf(WindowIndex));
  FinishMove(self, redraw);
}

void SkinControl::MoveInPixels(float x, float y, float designX, float designY, std::optional<int> redraw) {
  const ControlRef self = Self();
  ControlRecord* record = Resolve(self).Control;
  if (!record) return;
  // Only X and Y change, so the width and height of both rectangles stay as they were.
  record->Bounds.X = x;
  record->Bounds.Y = y;
  record->DesignBounds.X = designX;
  record->DesignBounds.Y = designY;
  FinishMove(self, redraw);
}

void SkinControl::FinishMove(const ControlRef& self, std::optional<int> redraw) {
  // The old area is read from Bounds before FinishMove overwrites it with the record's new pixels.
  const RectF oldArea = Bounds;
  ControlRecord* record = Resolve(self).Control;
  Bounds = record->Bounds;
  MoveTool();
  // With redraw 0, Bounds and the tooltip rectangle are still updated.
  if (redraw.value_or(1) == 0) return;
  // The tooltip's notifications reach the window's routines: the record is looked up again.
  const ResolvedControl moved = Resolve(self);
  if (!moved) return;
  record = moved.Control;
  WindowRecord& window = *moved.Window;
  // While the owner is busy nothing is drawn, but the new bounds are already stored.
  if (window.Owner->Busy != 0) return;
  if (record->Visible != 0) {
    // The old area is recomposed without the control, which then paints itself anew.
    record->Visible = 0;
    RedrawRect(window, oldArea, PresentNow);
    record = Resolve(self).Control;
    if (!record) return;
    record->Visible = 1;
    PaintControl(self);
  } else {
    RedrawRect(window, oldArea, PresentNow);
  }
}

void SkinControl::Redraw() {
  if (LiveFlag == 0 || WindowIndex <= 0) return;
  PaintControl(Self());
}

void SkinControl::SetZOrder(std::optional<int> position) {
  const ResolvedControl found = Resolve(Self());
  if (!found) return;
  WindowRecord& window = *found.Window;
  auto& table = window.ControlTable;
  // Focus, hover and press name their controls by id: they follow them.
  std::unique_ptr<ControlRecord> record = std::move(table[found.ControlIndex - 1]);
  table.erase(table.begin() + (found.ControlIndex - 1));
  auto at = table.end();
  // Any position other than 1 inserts before the first entry that is not a caption button. For
  // example, moving b in [caption, caption, a, b] erases it to give [caption, caption, a], then
  // inserts it before a, giving [caption, caption, b, a].
  if (position.value_or(1) != 1) {
    at = std::find_if(table.begin(), table.end(),
                      [](const std::unique_ptr<ControlRecord>& r) { return r->Kind != ControlKind::CaptionButton; });
  }
  table.insert(at, std::move(record));
  RekeyControlTimers(window, WindowIndex);
  Redraw();
}

std::string SkinControl::TipText(std::optional<std::string> text, std::optional<int> showNow) {
  if (text) HostedControl::TipText = *text;
  // A showNow without a text shows the stored tip again.
  if (showNow.value_or(0) != 0) ShowTip(HostedControl::TipText);
  return HostedControl::TipText;
}

bool SkinControl::IsFocused() const {
  const WindowState* skin = SkinOf(WindowIndex);
  // Serials are compared, so a control that is not registered (Serial 0) is never reported as
  // focused.
  return skin && Serial != 0 && skin->FocusControl.Serial() == Serial;
}

int SkinControl::Pressable(std::optional<int> value) {
  ControlRecord* record = Resolve(Self()).Control;
  if (!record) return 0;
  if (value) record->Pressable = *value;
  return record->Pressable;
}

int SkinControl::Destroy() {
  // An unregistered control returns 1 without sending an accessibility change.
  if (ControlId == 0) return 1;
  Bounds = MakeRectF(0, 0, 0, 0);
  const int windowIndex = WindowIndex;
  const int removed = UnregisterControl(WindowIndex, ControlId);
  AccessibleStateChanged(windowIndex);
  return removed;
}

int SkinControl::Cursor(std::optional<int> value) {
  if (value) CursorId = *value;
  return CursorId;
}

std::string SkinControl::Tag(std::optional<std::string> text) {
  if (text) HostedControl::Tag = *text;
  return HostedControl::Tag;
}

int SkinControl::Live(std::optional<int> value) {
  if (value) {
    // A fade ends only on the switch from live to frozen. Freezing a frozen control or setting any
    // non-zero value does not end it; Thaw sets the flag directly.
    const bool frozen = LiveFlag != 0 && *value == 0;
    LiveFlag = *value;
    if (frozen) EndFade();
  }
  return LiveFlag;
}

void SkinControl::SetEventHandler(UINT message, ControlHook routine) {
  // There is one entry per message number, so the first match is the only one.
  for (auto& entry : EventTable) {
    if (entry.first == message) {
      entry.second = std::move(routine);
      return;
    }
  }
  EventTable.emplace_back(message, std::move(routine));
}

void SkinControl::MoveTool() {
  // Before the first tip there is no tool in the tooltip to move.
  if (ToolId == 0) return;
  const WindowState* skin = SkinOf(WindowIndex);
  if (!skin || !skin->TooltipWindow) return;
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.hwnd = RecordOf(WindowIndex).Hwnd;
  tool.uId = static_cast<UINT_PTR>(ToolId);
  tool.rect = RectFToRect(Bounds);
  SendMessageA(skin->TooltipWindow, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void SkinControl::ShowTip(const std::string& text) {
  const WindowState* skin = SkinOf(WindowIndex);
  if (!skin || !skin->TooltipWindow) return;
  const HWND tooltip = skin->TooltipWindow;
  const ControlRef self = Self();
  // Popping first hides any tip already showing before this text is set.
  SendMessageA(tooltip, TTM_POP, 0, 0);
  // The tooltip's notifications reach the window's routines: the control may be gone.
  if (text.empty() || !Resolve(self)) return;

  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  // TTF_SUBCLASS lets the tooltip watch the window's mouse messages itself, so none need relaying.
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = self.Window;
  // The tool id is the control id; ToolId remembers it so MoveTool addresses the same tool later.
  tool.uId = static_cast<UINT_PTR>(ControlId);
  if (ToolId == 0) {
    // The first tip since registration adds the control's tool; moves of the control
    // carry its rectangle along (MoveTool).
    SetWindowPos(tooltip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    tool.rect = RectFToRect(Bounds);
    SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    // The initial delay is set to 500 ms, and a maximum width of 1024 pixels lets long tips wrap
    // onto several lines.
    SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(500, 0));
    SendMessageA(tooltip, TTM_SETMAXTIPWIDTH, 0, 1024);
    ToolId = ControlId;
  }
  std::string copy = text;
  // lpszText is a non-const pointer, so the text is copied into a local that outlives the send.
  tool.lpszText = copy.data();
  SendMessageA(tooltip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}
