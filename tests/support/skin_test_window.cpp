#include "tests/support/skin_test_window.h"

#include <gtest/gtest.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "ui/model/window_model.h"

namespace {

constexpr const char* kTestHostClass = "MorvaneTestHost";

std::map<HWND, std::vector<UINT>>& ReceivedLog() {
  static std::map<HWND, std::vector<UINT>> log;
  return log;
}

LRESULT CALLBACK TestHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ReceivedLog()[window].push_back(message);
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterTestHostClass() {
  static const bool registered = [] {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = TestHostProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    windowClass.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));  // IDI_APPLICATION
    windowClass.lpszClassName = kTestHostClass;
    return RegisterClassExA(&windowClass) != 0;
  }();
  (void)registered;
}

}  // namespace

TestHostWindow::TestHostWindow(int width, int height, DWORD style, int x, int y) {
  RegisterTestHostClass();
  window_ = CreateWindowExA(0, kTestHostClass, "Skin test", style, x, y, width, height, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  if (!window_) std::fprintf(stderr, "CreateWindowExA failed: %lu\n", GetLastError());
  ShowWindow(window_, SW_SHOWNOACTIVATE);
}

TestHostWindow::~TestHostWindow() { Destroy(); }

void TestHostWindow::Destroy() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  ReceivedLog().erase(window_);
  window_ = nullptr;
}

std::vector<UINT>& TestHostWindow::Received() { return ReceivedLog()[window_]; }

bool TestHostWindow::ReceivedMessage(UINT message) const {
  const auto& log = ReceivedLog()[window_];
  return std::find(log.begin(), log.end(), message) != log.end();
}

LRESULT RecordingControl::HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, int windowIndex,
                                        int controlIndex, int present) {
  Log.push_back({message, wParam, lParam, controlIndex, present});
  if (message == WM_DESTROY && DestroyOrder) DestroyOrder->push_back(ControlId);
  if (message == WM_PAINT && IsValidIndex(windowIndex, 0, false)) {
    GpGraphics* graphics = RecordOf(windowIndex).FrameSurface.Graphics;
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(Colour, &brush);
    GdipFillRectangle(graphics, brush, Bounds.X, Bounds.Y, Bounds.Width, Bounds.Height);
    GdipDeleteBrush(brush);
  }
  return 0;
}

int RecordingControl::Count(UINT message) const {
  return static_cast<int>(std::count_if(Log.begin(), Log.end(), [&](const ControlMessage& m) { return m.Message == message; }));
}

std::uint32_t SurfacePixel(const Surface& surface, int x, int y) {
  GdiFlush();
  if (surface.Graphics) GdipFlush(surface.Graphics, FlushIntentionSync);
  DIBSECTION dib{};
  if (!surface.Bitmap || GetObjectA(surface.Bitmap, sizeof dib, &dib) != sizeof dib || !dib.dsBm.bmBits) return 0;
  const int width = dib.dsBm.bmWidth;
  const int height = dib.dsBm.bmHeight;
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const int row = dib.dsBmih.biHeight > 0 ? height - 1 - y : y;
  return static_cast<const std::uint32_t*>(dib.dsBm.bmBits)[static_cast<std::size_t>(row) * width + x];
}

std::uint32_t AlphaOf(std::uint32_t pixel) { return pixel >> 24; }

namespace {

// Where Wine keeps its GDI handle table, for systems that do not report the count
// themselves. A 64-bit process finds it in its PEB. A 32-bit process in a 64-bit prefix has
// a 64-bit TEB and PEB beside its own, and only the 64-bit PEB holds the table: the 32-bit
// TEB's GDI batch count field then holds the address of the 64-bit TEB.
constexpr std::size_t kTeb32GdiBatchCount = 0xF70;
constexpr std::size_t kTeb32Peb = 0x30;
constexpr std::size_t kTeb64Peb = 0x60;
constexpr std::size_t kPeb32GdiSharedHandleTable = 0x94;
constexpr std::size_t kPeb64GdiSharedHandleTable = 0xF8;
// The table's entries have one layout for both widths: 64-bit object and user pointers
// around the owner, the handle's uniqueness and its type.
constexpr std::size_t kGdiEntrySize = 24;
constexpr std::size_t kGdiEntryType = 14;
constexpr int kGdiHandleSlots = 0x10000;

template <typename T>
T ReadAt(std::uintptr_t address) {
  T value{};
  std::memcpy(&value, reinterpret_cast<const void*>(address), sizeof value);
  return value;
}

// The calling thread's TEB, from the system (the segment read that NtCurrentTeb makes is
// beyond what the compiler can check).
std::uintptr_t CurrentTeb() {
  struct BasicThreadInfo {
    LONG ExitStatus;
    void* TebBaseAddress;
    CLIENT_ID ClientId;
    KAFFINITY AffinityMask;
    LONG Priority;
    LONG BasePriority;
  };
  using QueryThread = LONG(WINAPI*)(HANDLE, THREADINFOCLASS, PVOID, ULONG, PULONG);
  auto query = reinterpret_cast<QueryThread>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
  BasicThreadInfo basic{};
  if (!query || query(GetCurrentThread(), ThreadBasicInformation, &basic, sizeof basic, nullptr) != 0) return 0;
  return reinterpret_cast<std::uintptr_t>(basic.TebBaseAddress);
}

std::uintptr_t GdiHandleTable() {
  const std::uintptr_t teb = CurrentTeb();
  if (!teb) return 0;
  if constexpr (sizeof(void*) == 4) {
    if (const auto teb64 = ReadAt<std::uint32_t>(teb + kTeb32GdiBatchCount)) {
      // Both lie in the low 4 GB, where a 32-bit process can read them.
      const auto peb64 = ReadAt<std::uint64_t>(teb64 + kTeb64Peb);
      if (peb64 > UINT32_MAX) return 0;
      const auto table = ReadAt<std::uint64_t>(static_cast<std::uintptr_t>(peb64) + kPeb64GdiSharedHandleTable);
      return table > UINT32_MAX ? 0 : static_cast<std::uintptr_t>(table);
    }
  }
  const auto peb = ReadAt<std::uintptr_t>(teb + (sizeof(void*) == 8 ? kTeb64Peb : kTeb32Peb));
  return ReadAt<std::uintptr_t>(peb + (sizeof(void*) == 8 ? kPeb64GdiSharedHandleTable : kPeb32GdiSharedHandleTable));
}

}  // namespace

int GdiObjectCount() {
  const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (reported != 0) return static_cast<int>(reported);
  const std::uintptr_t table = GdiHandleTable();
  if (!table) {
    ADD_FAILURE() << "this system neither reports the GDI object count nor has a GDI handle table";
    return -1;
  }
  int count = 0;
  for (int i = 0; i < kGdiHandleSlots; ++i) {
    count += reinterpret_cast<const std::uint8_t*>(table)[i * kGdiEntrySize + kGdiEntryType] != 0;
  }
  return count;
}

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
