// Every kind of drawn control, created and destroyed many times while it fades, animates
// and shows its tip, leaves no GDI object, USER object or GDI+ memory behind; nor does a
// window destroyed while a screen reader holds its accessible object.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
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

// Bytes the process's heaps have handed out and not taken back (their busy blocks). The
// heap's own steps, the memory it commits ahead of use, do not change it; a block kept per
// control does.
std::size_t HeapBytesInUse() {
  HANDLE heaps[256];
  const DWORD count = GetProcessHeaps(256, heaps);
  std::size_t total = 0;
  for (DWORD i = 0; i < count && i < 256; ++i) {
    if (!HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[i], &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
    }
    HeapUnlock(heaps[i]);
  }
  return total;
}

// What 500, 750 and 1,000 rounds of a cycle add. A leak adds about as much in each of the
// last two quarters, in proportion to their rounds; the heap's own step, a cache filled once
// or a block the system takes once lands in one of them at most.
struct RoundsGrowth {
  long long HeapAt500 = 0, HeapAt750 = 0, HeapAt1000 = 0;                 // bytes in use
  long long CommittedAt500 = 0, CommittedAt750 = 0, CommittedAt1000 = 0;  // committed memory
  // What both of the last two quarters added at least.
  long long SteadyHeap() const { return std::min(HeapAt750 - HeapAt500, HeapAt1000 - HeapAt750); }
  long long SteadyCommitted() const {
    return std::min(CommittedAt750 - CommittedAt500, CommittedAt1000 - CommittedAt750);
  }
};

constexpr int kQuarterRounds = 250;
// A leak keeps at least a byte per round: a block of any size kept per control adds at least
// this many bytes in use over each quarter. What a quarter's rounds add in common is a leak
// whatever the size of the block, a 4-byte one as much as a 4-KB one.
constexpr long long kLeastLeak = 1LL * kQuarterRounds;
// The heap commits memory in steps of 64 KB: one step, or even two, may fall within a
// quarter (seen in a fresh 32-bit prefix: 124 KB over the first 500 rounds).
constexpr long long kHeapSteps = 2 * 64 * 1024;

RoundsGrowth MeasureRounds(const std::function<void(int)>& cycle) {
  RoundsGrowth growth;
  const auto heap = static_cast<long long>(HeapBytesInUse());
  const auto committed = static_cast<long long>(CommittedBytes());
  int round = 0;
  auto runTo = [&](int end, long long* heapGrowth, long long* committedGrowth) {
    for (; round < end; ++round) cycle(round);
    PumpMessages();
    *heapGrowth = static_cast<long long>(HeapBytesInUse()) - heap;
    *committedGrowth = static_cast<long long>(CommittedBytes()) - committed;
  };
  runTo(2 * kQuarterRounds, &growth.HeapAt500, &growth.CommittedAt500);
  runTo(3 * kQuarterRounds, &growth.HeapAt750, &growth.CommittedAt750);
  runTo(4 * kQuarterRounds, &growth.HeapAt1000, &growth.CommittedAt1000);
  return growth;
}

// True when the growth is a leak's: each of the last two quarters kept a byte per round or
// more, or more memory than the heap's steps commit.
bool LooksLikeALeak(const RoundsGrowth& g) {
  return g.SteadyHeap() >= kLeastLeak || g.SteadyCommitted() > kHeapSteps;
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

// The measure the memory bound rests on: a control that keeps one small block, of 4 bytes up,
// is told from one that keeps none, whatever steps the heap takes meanwhile.
TEST_F(ControlLeakTest, TheRoundsMeasureSeesOneSmallBlockPerControl) {
  if (HeapHeldBack()) GTEST_SKIP() << "this run holds freed memory back on purpose";
  SkinWindow skin;
  TestHostWindow host(289, 206, WS_POPUP | WS_MINIMIZEBOX);
  skin.Create(host, {.ThemeColour = 0x00705030, .CaptionFlags = 0, .LayerAlpha = 150, .FixedSize = 1});
  std::vector<void*> kept;
  kept.reserve(4 * kQuarterRounds);
  for (const std::size_t bytes : {0, 4, 8, 16}) {
    const bool leaks = bytes != 0;
    SCOPED_TRACE(leaks ? "one " + std::to_string(bytes) + "-byte block kept per control" : "nothing kept");
    const auto cycle = [&](int) {
      SkinButton button;
      button.Create(host, "Leak", 20, 20, 80, 30);
      if (leaks) kept.push_back(std::malloc(bytes));
    };
    for (int round = 0; round < 5; ++round) cycle(round);
    for (void* block : kept) std::free(block);
    kept.clear();  // the reserved storage stays: the vector itself never grows
    const RoundsGrowth growth = MeasureRounds(cycle);
    EXPECT_EQ(LooksLikeALeak(growth), leaks)
        << "bytes in use grew by " << growth.HeapAt500 << ", " << growth.HeapAt750 << " and " << growth.HeapAt1000
        << " over 500, 750 and 1,000 rounds; committed memory by " << growth.CommittedAt500 << ", "
        << growth.CommittedAt750 << " and " << growth.CommittedAt1000;
    for (void* block : kept) std::free(block);
    kept.clear();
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
    const RoundsGrowth growth = MeasureRounds(kind.cycle);
    EXPECT_LE(GdiObjectCount(), gdi + 8) << "one object per control would add 1,000";
    EXPECT_LE(UserObjectCount(), user + 8);
    // Wine's heap checker holds freed blocks back, and the stale-state mode keeps the last
    // few thousand records it moved away: both grow the heap by design. The plain runs (the
    // 32-bit suite) bound it.
    if (!HeapHeldBack()) {
      EXPECT_FALSE(LooksLikeALeak(growth))
          << "bytes in use grew by " << growth.HeapAt500 << ", " << growth.HeapAt750 << " and " << growth.HeapAt1000
          << " over 500, 750 and 1,000 rounds; committed memory by " << growth.CommittedAt500 << ", "
          << growth.CommittedAt750 << " and " << growth.CommittedAt1000;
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
