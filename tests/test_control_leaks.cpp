// Every kind of drawn control, created and destroyed many times while it fades, animates
// and shows its tip, leaves no GDI object, USER object or GDI+ memory behind; nor does a
// window destroyed while a screen reader holds its accessible object.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "tests/support/accessible_client.h"
#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_caption_button.h"
#include "ui/controls/skin_label.h"
#include "ui/controls/skin_picture.h"
#include "ui/engine/handle_owner.h"
#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/window/skin_window.h"

namespace {

// Blocks this program's own code holds from the C++ heap. The system's libraries allocate
// elsewhere, so this counts what our code keeps, apart from what Wine keeps.
std::atomic<long> LiveAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size != 0 ? size : 1);
  if (!block) throw std::bad_alloc();
  ++LiveAllocations;
  return block;
}
void operator delete(void* block) noexcept {
  if (!block) return;
  --LiveAllocations;
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace {

// A memory DC is deleted as a DC, any other GDI object as an object.
struct DeleteGdiObject {
  void operator()(HGDIOBJ object) const {
    if (GetObjectType(object) == OBJ_MEMDC) {
      DeleteDC(static_cast<HDC>(object));
    } else {
      DeleteObject(object);
    }
  }
};

int UserObjectCount() { return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)); }

// Whether this run holds freed memory back on purpose (a heap checker, the stale-state mode).
bool HeapHeldBack() {
  const char* checked = std::getenv("MORVANE_HEAP_CHECK");
  const char* poisoned = std::getenv("MORVANE_POISON_STALE_STATE");
  return (checked && std::string(checked) == "1") || (poisoned && std::string(poisoned) == "1");
}

// Committed memory of the process: GDI+ objects (fonts, images, bitmaps) live there.
std::size_t CommittedBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PagefileUsage;
}

class ControlLeakTest : public testing::Test {
 protected:
  void SetUp() override { EnsureEngineStarted(); }
};

}  // namespace

// The measure the leak tests rest on: each object of a known allocation counts once, in
// either build, and deleting it uncounts it.
TEST_F(ControlLeakTest, TheGdiCountSeesEachObjectOfAKnownAllocation) {
  constexpr int kEach = 16;
  const struct {
    const char* kind;
    std::function<HGDIOBJ()> create;
  } kinds[] = {
      {"brush", [] { return static_cast<HGDIOBJ>(CreateSolidBrush(RGB(1, 2, 3))); }},
      {"pen", [] { return static_cast<HGDIOBJ>(CreatePen(PS_SOLID, 2, RGB(4, 5, 6))); }},
      {"region", [] { return static_cast<HGDIOBJ>(CreateRectRgn(0, 0, 7, 8)); }},
      {"bitmap", [] { return static_cast<HGDIOBJ>(CreateBitmap(9, 10, 1, 32, nullptr)); }},
      {"font", [] { return static_cast<HGDIOBJ>(CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial")); }},
      {"memory DC", [] { return static_cast<HGDIOBJ>(CreateCompatibleDC(nullptr)); }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    const int before = GdiObjectCount();
    ASSERT_GT(before, 0);
    std::vector<HandleOwner<HGDIOBJ, DeleteGdiObject>> objects;
    for (int i = 0; i < kEach; ++i) {
      objects.emplace_back(kind.create());
      ASSERT_NE(objects.back().Get(), nullptr);
    }
    EXPECT_EQ(GdiObjectCount(), before + kEach);
    objects.clear();
    EXPECT_EQ(GdiObjectCount(), before);
  }
}

TEST_F(ControlLeakTest, FiveHundredControlsOfEachKindLeaveNothingBehind) {
  SkinWindow skin;
  TestHostWindow host(289, 206, WS_POPUP | WS_MINIMIZEBOX);
  skin.Create(host, {.ThemeColour = 0x00705030, .CaptionFlags = 0, .LayerAlpha = 150, .FixedSize = 1});
  const std::vector<std::uint8_t> gif = ReadSourceFile("tests/data/three_frames.gif");
  ASSERT_FALSE(gif.empty());
  const int w = skin.WindowIndex;
  auto index = [&](const SkinControl& control) { return FindControl(w, control.GetId()); };
  // Hovered (its fade starts), its tip shown, one tick of its timer, then gone: half of
  // them through Destroy, half by deleting the object while still registered.
  auto exercise = [&](SkinControl& control, int round) {
    const int c = index(control);
    SendToControl(w, c, host, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50), 1, 0);
    control.TipText("提示", 1);
    SendMessageA(host, WM_TIMER, ControlTimerId(w, c), 0);
    if (round % 2) control.Destroy();
  };
  struct Kind {
    const char* name;
    std::function<void(int round)> cycle;
  };
  const Kind kinds[] = {
      {"button with its own font",
       [&](int round) {
         auto button = std::make_unique<SkinButton>();
         button->Create(host, "&一键定位", 20, 20, 120, 60, {.FontSize = 14.0f});
         exercise(*button, round);
       }},
      {"label with its own font and a gradient",
       [&](int round) {
         auto label = std::make_unique<SkinLabel>();
         label->Create(host, "一秒解决问题", 20, 100, 200, 24,
                       {.GradientMode = 1, .GradientStart = 0x80FFFFFF, .GradientEnd = 0x400000FF, .FontSize = 13.0f});
         label->AutoContrast(1);
         exercise(*label, round);
       }},
      {"caption button",
       [&](int round) {
         auto button = std::make_unique<SkinCaptionButton>();
         button->Create(host, 200, 6, 28, 19, CaptionSkin);
         exercise(*button, round);
       }},
      {"animated picture",
       [&](int round) {
         auto picture = std::make_unique<SkinPicture>();
         picture->CreateFromBytes(host, 150, 120, 40, 40, gif, 1, 1, 1);
         exercise(*picture, round);
       }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    for (int round = 0; round < 5; ++round) kind.cycle(round);  // the system's caches settle
    PumpMessages();
    const int gdi = GdiObjectCount();
    const int user = UserObjectCount();
    const std::size_t memory = CommittedBytes();
    for (int round = 0; round < 500; ++round) kind.cycle(round);
    PumpMessages();
    EXPECT_LE(GdiObjectCount(), gdi + 8) << "one object per control would add 500";
    EXPECT_LE(UserObjectCount(), user + 8);
    // Wine's heap checker holds freed blocks back, and the stale-state mode keeps the last
    // few thousand records it moved away: both grow the heap by design. The plain runs (the
    // 32-bit suite) bound it.
    // The heap commits memory in steps of 64 KB, and one step may fall inside the measured
    // rounds (seen in the 32-bit build: exactly 64 KB); anything kept per control, 500 times
    // over, is far more.
    if (!HeapHeldBack()) {
      EXPECT_LT(CommittedBytes(), memory + 100 * 1024)
          << "a GDI+ font per control adds some 56 KB, an image more; the heap itself grows by one 64 KB step at most";
    }
    EXPECT_TRUE(RecordOf(w).ControlTable.empty());
    EXPECT_TRUE(RecordOf(w).ControlTimers.empty());
    EXPECT_EQ(SendMessageA(skin.TooltipWindow, TTM_GETTOOLCOUNT, 0, 0), 0);
  }
}

TEST_F(ControlLeakTest, WindowsCutOffWhileAScreenReaderHoldsTheirObjectLeaveNothingBehind) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // A window skinned, read, listened to, and cut off under the client's hands: its skin
  // undone, or the window destroyed. Every later call fails, and the client's release
  // frees the object. What is counted is what our code keeps: Wine keeps some 4 KB of
  // every window ever created and 2 KB of every object it marshalled, which would drown
  // a leaked object of a few hundred bytes in the committed memory.
  TestHostWindow host;
  auto cycle = [&host](bool destroyWindow) -> testing::AssertionResult {
    std::unique_ptr<TestHostWindow> own = destroyWindow ? std::make_unique<TestHostWindow>() : nullptr;
    const HWND window = own ? own->Handle() : host.Handle();
    SkinWindow skin;
    skin.Create(window, {.ThemeColour = 0x00705030});
    SkinButton button;
    button.Create(window, "&一键定位", 20, 40, 120, 60);
    SkinLabel label;
    label.Create(window, "一秒解决问题", 20, 110, 200, 24);
    IAccessible* object = AccessibleOf(window);
    if (!object) return testing::AssertionFailure() << "no object";
    if (FindChild(object, L"一键定位").Id == 0) return testing::AssertionFailure() << "the button is not listed";
    label.Text(std::string("已修复"));  // a change reported to the client
    if (own) {
      own->Destroy();
    } else {
      skin.Detach(window);
    }
    long count = -1;
    BSTR name = nullptr;
    VARIANT hit;
    if (object->get_accChildCount(&count) != CO_E_OBJNOTCONNECTED ||
        object->get_accName(Child(1), &name) != CO_E_OBJNOTCONNECTED || name != nullptr ||
        object->accHitTest(60, 60, &hit) != CO_E_OBJNOTCONNECTED ||
        object->accDoDefaultAction(Child(1)) != CO_E_OBJNOTCONNECTED) {
      return testing::AssertionFailure() << "a call on a cut-off object did not fail cleanly";
    }
    const ULONG left = object->Release();
    if (left != 0) return testing::AssertionFailure() << left << " references left";
    return testing::AssertionSuccess();
  };
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(cycle(true));
    ASSERT_TRUE(cycle(false));
  }
  PumpMessages();
  const int gdi = GdiObjectCount();
  const int user = UserObjectCount();
  const long blocks = LiveAllocations;
  for (int round = 0; round < 200; ++round) {
    ASSERT_TRUE(cycle(round % 2 == 0)) << "round " << round;
  }
  PumpMessages();
  EXPECT_LE(GdiObjectCount(), gdi + 8);
  EXPECT_LE(UserObjectCount(), user + 8);
  if (!HeapHeldBack()) {
    EXPECT_EQ(LiveAllocations, blocks) << "blocks of our heap that outlive their window";
  }
  if (SUCCEEDED(com)) CoUninitialize();
}
