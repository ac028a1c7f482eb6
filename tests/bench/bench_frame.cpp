// Frame composition costs of the main window's look (289 x 206, layered at 150, stretched
// picture, caption items, the big button): a full repaint broken into its steps, partial
// redraws at three places of the button and beside it, the button's hover change and fade
// tick, and the layered present. Prints medians and ratios from one run. The present's
// cost is the system's own and is reported apart: every other figure is taken with the
// present stubbed out, as a ratio to a full repaint without its present. Frames over the
// kept base layer are timed beside frames built from the background (the base layer
// switched off), in the same rounds, at 96 and 192 DPI; start-up is timed against a plain
// Win32 window of the same size started the same way (this program with --plain-window).
#include <windows.h>
#include <oleacc.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "res/resource_ids.h"
#include "tests/support/picture_files.h"
#include "ui/controls/skin_button.h"
#include "ui/engine/embedded_resource.h"
#include "ui/engine/engine_startup.h"
#include "ui/engine/picture_size.h"
#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/render/background.h"
#include "ui/render/background_picture.h"
#include "ui/render/base_layer_composition.h"
#include "ui/render/frame_composition.h"
#include "ui/render/layered_present.h"
#include "ui/render/title_text.h"
#include "ui/window/skin_window.h"

namespace {

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// What the presents asked for while counted.
struct PresentLog {
  int Count = 0;
  bool Whole = false;
  RECT Dirty{};
} presents;

BOOL WINAPI CountPresent(HWND, const UPDATELAYEREDWINDOWINFO* info) {
  ++presents.Count;
  presents.Whole = info->prcDirty == nullptr;
  if (info->prcDirty) presents.Dirty = *info->prcDirty;
  return TRUE;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double MedianMicroseconds(int runs, const std::function<void()>& setup, const std::function<void()>& work) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> samples;
  for (int i = 0; i < runs; ++i) {
    setup();
    GdiFlush();
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    work();
    GdiFlush();
    QueryPerformanceCounter(&end);
    samples.push_back(1e6 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
  }
  return Median(std::move(samples));
}

double MedianMicroseconds(int runs, const std::function<void()>& work) {
  return MedianMicroseconds(runs, [] {}, work);
}

// Sends a message-only window of the measuring thread one message after another until
// told to stop, and keeps the longest any took to be answered.
struct Pinger {
  HWND Target;
  std::atomic<bool> Stop{false};
  double LongestMs = 0;
};

DWORD WINAPI PingUntilStopped(void* parameter) {
  auto* pinger = static_cast<Pinger*>(parameter);
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  while (!pinger->Stop) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(pinger->Target, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
    QueryPerformanceCounter(&end);
    const double ms = 1e3 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    pinger->LongestMs = std::max(pinger->LongestMs, ms);
    Sleep(5);
  }
  return 0;
}

// The longest a picture the window accepts keeps its thread from answering: its decode at
// the largest size and the most frames or scans the limits let through, and how long the
// thread takes to answer a message sent meanwhile when the decode runs beside it.
void MeasureWorstAcceptedPictures() {
  constexpr int kPictureRuns = 3;
  const auto bytesOf = [](const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
  struct Picture {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
  };
  const int mostRefinements = static_cast<int>(kMaxBackgroundScans) - 4;
  const Picture pictures[] = {
      {"PNG 4096 x 4096", bytesOf(BlankPng(4096, 4096))},
      {"GIF 1 frame of 4096 x 4096", bytesOf(BlankGif(4096, 4096, 1))},
      {"GIF 16 frames of 1024 x 1024", bytesOf(BlankGif(1024, 1024, 16))},
      {"GIF the most frames, of 1 x 1", bytesOf(BlankGif(1, 1, static_cast<int>(kMaxPictureFrames)))},
      {"GIF the most frames, of 64 x 64", bytesOf(BlankGif(64, 64, static_cast<int>(kMaxPictureFrames)))},
      {"GIF one frame more, of 1 x 1", bytesOf(BlankGif(1, 1, static_cast<int>(kMaxPictureFrames) + 1))},
      {"GIF 1,000,000 frames of 1 x 1", bytesOf(BlankGif(1, 1, 1000000))},
      {"JPEG progressive 4096 x 4096, 10 scans", bytesOf(ProgressiveJpeg(4096, 4096, 3, 6))},
      {"JPEG progressive 4096 x 4096, most scans", bytesOf(ProgressiveJpeg(4096, 4096, 3, mostRefinements))},
      {"JPEG progressive 4096 x 4096, one scan more", bytesOf(ProgressiveJpeg(4096, 4096, 3, mostRefinements + 1))},
  };
  std::printf("\nworst accepted background pictures, load and decode (median of %d)\n", kPictureRuns);
  for (const Picture& picture : pictures) {
    bool taken = false;
    const double us = MedianMicroseconds(kPictureRuns, [&] {
      GdipImage image;
      taken = LoadBackgroundPicture(image, picture.Bytes) != nullptr;
    });
    std::printf("  %-44s %9.1f ms  %s\n", picture.Name, us / 1000.0, taken ? "taken" : "refused");
  }
  std::printf("longest answer to a message sent while each decodes beside the window's thread\n");
  const HWND target = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  for (const Picture& picture : pictures) {
    Pinger pinger{target};
    const HANDLE thread = CreateThread(nullptr, 0, PingUntilStopped, &pinger, 0, nullptr);
    GdipImage image;
    LoadBackgroundPicture(image, picture.Bytes, PictureDecode::WhileAnswering);
    pinger.Stop = true;
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    CloseHandle(thread);
    std::printf("  %-44s %9.1f ms\n", picture.Name, pinger.LongestMs);
  }
  DestroyWindow(target);
}

// The reference of the start-up figure: a plain Win32 window of the main window's size and
// style, shown as the program shows its own, with nothing drawn by the program.
constexpr char kPlainWindowArgument[] = "--plain-window";

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, wParam, lParam);
}

int RunPlainWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PlainWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = "MorvaneBenchPlain";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "MorvaneBenchPlain", "Morvane", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU |
                                WS_MINIMIZEBOX, 50, 50, 289, 206, nullptr, nullptr, windowClass.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}

struct VisibleSearch {
  DWORD Process;
  HWND Found;
};

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<VisibleSearch*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != search->Process || !IsWindowVisible(window)) return TRUE;
  search->Found = window;
  return FALSE;
}

// Milliseconds from the start of `commandLine` to a visible top-level window of its process;
// negative when none came. The process is ended afterwards.
double StartToVisibleMs(std::string commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return -1;
  }
  VisibleSearch search{process.dwProcessId, nullptr};
  while (!search.Found && WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT) {
    EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
  }
  QueryPerformanceCounter(&end);
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 5000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!search.Found) return -1;
  return 1e3 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The program and the plain window, started in turn the same way.
void MeasureStartUp() {
  constexpr int kStarts = 9;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string self = path;
  const std::string folder = self.substr(0, self.find_last_of('\\') + 1);
  const std::string program = "\"" + folder + "..\\Morvane.exe\"";
  const std::string plain = "\"" + self + "\" " + kPlainWindowArgument;
  std::vector<double> programMs, plainMs, ratios;
  for (int i = 0; i < kStarts; ++i) {
    const double a = StartToVisibleMs(program);
    const double b = StartToVisibleMs(plain);
    if (a < 0 || b < 0) continue;
    programMs.push_back(a);
    plainMs.push_back(b);
    ratios.push_back(a / b);
  }
  if (ratios.empty()) {
    std::printf("\nstart to a visible window: NOT MEASURED (no window came)\n");
    return;
  }
  std::printf("\nstart to a visible window, %zu starts each in turn (median)\n", ratios.size());
  std::printf("  Morvane.exe                            %9.1f ms\n", Median(programMs));
  std::printf("  a plain Win32 window of the same size  %9.1f ms\n", Median(plainMs));
  std::printf("  ratio                                  %9.2f (target <= 1.3)\n", Median(ratios));
}

constexpr std::size_t kRedrawPlaces = 4;
constexpr int kRounds = 200;

// Full repaints and 20 x 20 redraws of one window, each round's figures taken in turn.
struct RedrawTimes {
  std::vector<double> Today;    // a repaint building every layer from the background
  std::vector<double> Rebuild;  // a repaint building the base layer again
  std::vector<double> Kept;     // a repaint finding its base layer kept
  std::vector<double> KeptRatio;     // Kept / Rebuild, per round
  std::vector<double> RebuildRatio;  // Rebuild / Today, per round
  std::vector<double> Cached[kRedrawPlaces];    // redraw over the kept base layer, % of Today
  std::vector<double> Uncached[kRedrawPlaces];  // redraw from the background, % of Today
  std::vector<double> CachedUs[kRedrawPlaces];
  std::vector<double> UncachedUs[kRedrawPlaces];
};

RedrawTimes TimeRedraws(SkinWindow& skin, WindowRecord& record, const RectF (&places)[kRedrawPlaces],
                        const std::function<void()>& repaintFromBackground, int rounds = kRounds) {
  RedrawTimes times;
  for (int round = 0; round < rounds; ++round) {
    const double today = MedianMicroseconds(1, repaintFromBackground);
    const double rebuild = MedianMicroseconds(1, [&] { skin.Repaint(); });
    const double kept = MedianMicroseconds(1, [&] { skin.Repaint(); });
    times.Today.push_back(today);
    times.Rebuild.push_back(rebuild);
    times.Kept.push_back(kept);
    times.KeptRatio.push_back(100.0 * kept / rebuild);
    times.RebuildRatio.push_back(100.0 * rebuild / today);
    for (std::size_t i = 0; i < kRedrawPlaces; ++i) {
      const RectF place = places[i];
      const double cached = MedianMicroseconds(1, [&] { RedrawRect(record, place, 0); });
      SetBaseLayerEnabled(false);
      const double uncached = MedianMicroseconds(1, [&] { RedrawRect(record, place, 0); });
      SetBaseLayerEnabled(true);
      times.CachedUs[i].push_back(cached);
      times.UncachedUs[i].push_back(uncached);
      times.Cached[i].push_back(100.0 * cached / today);
      times.Uncached[i].push_back(100.0 * uncached / today);
    }
  }
  return times;
}

void PrintRedraws(const RedrawTimes& times, const RectF (&places)[kRedrawPlaces]) {
  static const char* const kPlaceNames[] = {"over no control", "the button's face, off the caption",
                                            "the button's caption (its middle)", "the button's corner, border zone"};
  std::printf("full Repaint, today's (every layer from the background) %9.1f us = 100 %%\n", Median(times.Today));
  std::printf("  building the base layer again         %9.1f us  %6.2f %% of today's (target <= 100 %%)\n",
              Median(times.Rebuild), Median(times.RebuildRatio));
  std::printf("  with the base layer kept              %9.1f us  %6.2f %% of the one building it (target <= 40 %%)\n",
              Median(times.Kept), Median(times.KeptRatio));
  std::printf("RedrawRect 20 x 20, composing only, %% of today's full repaint (target < 1.5 %%)\n");
  std::printf("  %-38s %21s   %21s\n", "", "over the base layer", "from the background");
  for (std::size_t i = 0; i < kRedrawPlaces; ++i) {
    std::printf("  %-38s %9.1f us %6.2f %%   %9.1f us %6.2f %%  {%.0f, %.0f, 20, 20}\n", kPlaceNames[i],
                Median(times.CachedUs[i]), Median(times.Cached[i]), Median(times.UncachedUs[i]),
                Median(times.Uncached[i]), places[i].X, places[i].Y);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == kPlainWindowArgument) return RunPlainWindow();
  if (argc > 1 && std::string(argv[1]) == "--start-up") {
    MeasureStartUp();
    return 0;
  }
  EngineStartup();
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = HostProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));
  windowClass.lpszClassName = "MorvaneBenchHost";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "MorvaneBenchHost", "Morvane", WS_POPUP | WS_MINIMIZEBOX, 50, 50, 289, 206,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);

  SkinWindow skin;
  skin.Create(window, {.Picture = EmbeddedResourceBytes(IDR_BACKGROUND_JPG),
                       .CaptionFlags = 87,
                       .LayerAlpha = 150,
                       .StretchPicture = 1,
                       .FixedSize = 1});
  SkinButton button;
  button.Create(window, "一键定位", 17, 32, 256, 136);
  WindowRecord& record = RecordOf(skin.WindowIndex);
  const HBITMAP frameBitmap = record.FrameSurface.Bitmap;
  const int W = skin.WindowSize.Width;
  const int H = skin.WindowSize.Height;
  const RectF buttonRect = button.GetBounds();

  constexpr int kRuns = 200;
  // The present, as the system does it, whole and with a dirty rectangle.
  const RECT dirty{120, 90, 140, 110};
  const double presentWhole =
      MedianMicroseconds(kRuns, [&] { PresentLayered(window, record.PresentSurface.Dc, W, H); });
  const double presentDirty =
      MedianMicroseconds(kRuns, [&] { PresentLayered(window, record.PresentSurface.Dc, W, H, &dirty); });
  const double repaintWithPresent = MedianMicroseconds(kRuns, [&] { skin.Repaint(); });

  // From here on the present is stubbed out.
  UpdateLayeredWindowCall = CountPresent;
  // The full repaint and its steps, each step as the repaint runs it. They are timed in
  // turn within every round, so that the machine's drift between blocks of runs does not
  // end up in the remainder: "the rest" is the median of each round's own remainder.
  const int m = FrameMarginOf(window);
  // Today's full repaint builds every layer from the background: the base layer switched off.
  const auto repaintFromBackground = [&] {
    SetBaseLayerEnabled(false);
    skin.Repaint();
    SetBaseLayerEnabled(true);
  };
  const std::function<void()> steps[] = {
      repaintFromBackground,
      [&] { BuildBackground(record, m); },
      [&] { skin.DrawTitle("Morvane", false, false); },
      [&] { PaintControls(record); },
      [&] {
        DrawBorder(record.FrameSurface.Graphics, W, H, m, skin.FrameStyle);
        DrawShadow(record.FrameSurface.Graphics,
                   MakeRectF(static_cast<float>(m), static_cast<float>(m), static_cast<float>(W - 2 * m),
                             static_cast<float>(H - 2 * m)),
                   skin.FrameStyle, 0);
      },
      [&] {
        BitBlt(record.FrameSurface.Dc, 0, 0, W, H, record.BackgroundSurface.Dc, 0, 0, SRCCOPY);
        ShowWholeFrame(record, W, H);
      },
  };
  constexpr std::size_t kSteps = std::size(steps);
  std::vector<double> samples[kSteps + 1];  // the steps, then each round's remainder
  for (int round = 0; round < kRuns; ++round) {
    double taken[kSteps];
    for (std::size_t i = 0; i < kSteps; ++i) {
      taken[i] = MedianMicroseconds(1, steps[i]);
      samples[i].push_back(taken[i]);
    }
    double remainder = taken[0];
    for (std::size_t i = 1; i < kSteps; ++i) remainder -= taken[i];
    samples[kSteps].push_back(remainder);
  }
  const double repaint = Median(samples[0]);
  const double background = Median(samples[1]);
  const double title = Median(samples[2]);
  const double controls = Median(samples[3]);
  const double edges = Median(samples[4]);
  const double copies = Median(samples[5]);
  const double rest = Median(samples[kSteps]);
  const double drawing = background + title + controls + edges;

  // A partial redraw without its present over an area with no control, and over three places
  // of the button, which repaints its part: inside its face away from the caption, over the
  // caption (the middle of the button), and at its top-left corner, where the rectangle also
  // reaches the window's border zone. Each round times a full repaint and the redraws in turn,
  // and a redraw's figure is the median of its rounds' ratios to their repaint, so that the
  // machine's drift between blocks of runs does not end up in the ratios.
  const RectF places[] = {MakeRectF(120, 176, 20, 20), MakeRectF(40, 130, 20, 20), MakeRectF(135, 90, 20, 20),
                          MakeRectF(7, 22, 20, 20)};
  // Each round: today's repaint, then a repaint with the base layer switched on (which builds
  // it again, as after any change of what it shows), one that finds it kept, and the redraws
  // over the kept base layer and from the background.
  const RedrawTimes design = TimeRedraws(skin, record, places, repaintFromBackground);
  // The button's hover change (its new look drawn, the fade started) and one fade tick.
  const int buttonIndex = FindControl(skin.WindowIndex, button.GetId());
  const LPARAM inside = MAKELPARAM(100, 100);
  const LPARAM outside = MAKELPARAM(150, 190);
  auto leave = [&] {
    SendMessageA(window, WM_MOUSEMOVE, 0, outside);
    SendMessageA(window, WM_MOUSEMOVE, 0, outside);
  };
  // Over the kept base layer and from the background in turn, so that drift does not
  // favour either.
  std::vector<double> hovers, hoversFromBackground;
  for (int round = 0; round < kRuns; ++round) {
    hovers.push_back(MedianMicroseconds(1, leave, [&] { SendMessageA(window, WM_MOUSEMOVE, 0, inside); }));
    SetBaseLayerEnabled(false);
    hoversFromBackground.push_back(
        MedianMicroseconds(1, leave, [&] { SendMessageA(window, WM_MOUSEMOVE, 0, inside); }));
    SetBaseLayerEnabled(true);
  }
  const double hover = Median(hovers);
  const double hoverFromBackground = Median(hoversFromBackground);
  const UINT_PTR timer = ControlTimerId(skin.WindowIndex, buttonIndex);
  presents = {};
  const double tick = MedianMicroseconds(
      kRuns,
      [&] {
        leave();
        SendMessageA(window, WM_MOUSEMOVE, 0, inside);
        presents = {};
      },
      [&] { SendMessageA(window, WM_TIMER, timer, 0); });
  const PresentLog tickPresents = presents;

  // What telling assistive technology costs: a mouse move that changes nothing, the hover
  // change and a fade tick, each again while a screen reader holds the window's object
  // (every message then compares the controls' names and states with the last report).
  auto runTick = [&] {
    return MedianMicroseconds(
        kRuns,
        [&] {
          leave();
          SendMessageA(window, WM_MOUSEMOVE, 0, inside);
        },
        [&] { SendMessageA(window, WM_TIMER, timer, 0); });
  };
  const double idleMove = MedianMicroseconds(kRuns, [&] { SendMessageA(window, WM_MOUSEMOVE, 0, outside); });
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  constexpr IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
  IAccessible* reader = nullptr;
  AccessibleObjectFromWindow(window, OBJID_CLIENT, kIidAccessible, reinterpret_cast<void**>(&reader));
  const double idleMoveRead = MedianMicroseconds(kRuns, [&] { SendMessageA(window, WM_MOUSEMOVE, 0, outside); });
  const double hoverRead = MedianMicroseconds(kRuns, leave, [&] { SendMessageA(window, WM_MOUSEMOVE, 0, inside); });
  const double tickRead = runTick();
  if (reader) reader->Release();
  if (SUCCEEDED(com)) CoUninitialize();

  auto ratio = [&](double part) { return 100.0 * part / repaint; };
  std::printf("main window look, 289 x 206 layered, %d runs each (median)\n\n", kRuns);
  std::printf("present (the system's; not ours to speed up)\n");
  std::printf("  PresentLayered, whole surface          %9.1f us\n", presentWhole);
  std::printf("  PresentLayered, 20 x 20 dirty          %9.1f us\n", presentDirty);
  std::printf("  Repaint with its present               %9.1f us\n\n", repaintWithPresent);
  std::printf("full Repaint without its present         %9.1f us  = 100 %%\n", repaint);
  std::printf("  background                             %9.1f us  %6.2f %%\n", background, ratio(background));
  std::printf("  title                                  %9.1f us  %6.2f %%\n", title, ratio(title));
  std::printf("  controls                               %9.1f us  %6.2f %%\n", controls, ratio(controls));
  std::printf("  border and shadow                      %9.1f us  %6.2f %%\n", edges, ratio(edges));
  std::printf("  copies (background to frame to present)%9.1f us  %6.2f %%\n", copies, ratio(copies));
  std::printf("  the rest (icon, layout, bookkeeping)   %9.1f us  %6.2f %%\n", rest, ratio(rest));
  std::printf("  copies and the rest / GDI+ drawing     %6.2f %%   (target < 50 %%)\n\n",
              100.0 * (copies + rest) / drawing);
  PrintRedraws(design, places);
  const double today = Median(design.Today);
  std::printf("button hover change, composing only      %9.1f us  %6.2f %% of today's repaint (target <= 10 %%)\n",
              hover, 100.0 * hover / today);
  std::printf("  the same from the background           %9.1f us  %6.2f %%\n", hoverFromBackground,
              100.0 * hoverFromBackground / today);
  std::printf("button fade tick, composing only         %9.1f us  %6.2f %%  (target < 5 %%)\n", tick, ratio(tick));
  std::printf("  presents per tick: %d, asking for %s", tickPresents.Count,
              tickPresents.Whole ? "the whole surface" : "the rectangle");
  if (!tickPresents.Whole && tickPresents.Count > 0) {
    std::printf(" {%ld, %ld, %ld, %ld}", tickPresents.Dirty.left, tickPresents.Dirty.top, tickPresents.Dirty.right,
                tickPresents.Dirty.bottom);
  }
  std::printf("; the button is {%.0f, %.0f, %.0f, %.0f}\n", buttonRect.X, buttonRect.Y,
              buttonRect.X + buttonRect.Width, buttonRect.Y + buttonRect.Height);
  std::printf("with a screen reader's object held (%s), as against without:\n", reader ? "yes" : "NO OBJECT");
  std::printf("  mouse move changing nothing            %9.1f us  vs %9.1f us\n", idleMoveRead, idleMove);
  std::printf("  button hover change                    %9.1f us  vs %9.1f us\n", hoverRead, hover);
  std::printf("  button fade tick                       %9.1f us  vs %9.1f us\n", tickRead, tick);
  std::printf("frame surface reallocated: %s\n", record.FrameSurface.Bitmap == frameBitmap ? "no" : "YES");

  // The same window at 192 DPI, as Windows tells a window moved to a monitor at 200 %: a full
  // repaint (four times the pixels) and a fade tick, with the private memory at each scale.
  PROCESS_MEMORY_COUNTERS_EX memory96{};
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory96), sizeof memory96);
  constexpr int kScaledDpi = 192;
  RECT at96{};
  GetWindowRect(window, &at96);
  const RECT at96Rect = at96;
  RECT scaled{at96.left, at96.top, at96.left + MulDiv(at96.right - at96.left, kScaledDpi, 96),
              at96.top + MulDiv(at96.bottom - at96.top, kScaledDpi, 96)};
  // Each round times a repaint at 96 and one at 192 in turn (the change of DPI between them is
  // not timed), and the figure is the median of the rounds' ratios, so that the machine's drift
  // does not end up in it.
  std::vector<double> scaledRatios;
  std::vector<double> scaledTimes;
  // The change repaints the window; the repaint timed is the one after it.
  for (int round = 0; round < kRuns; ++round) {
    const double designTime = MedianMicroseconds(1, steps[0]);
    SendMessageA(window, WM_DPICHANGED_MESSAGE, MAKEWPARAM(kScaledDpi, kScaledDpi), reinterpret_cast<LPARAM>(&scaled));
    steps[0]();
    const double scaledTime = MedianMicroseconds(1, steps[0]);
    scaledTimes.push_back(scaledTime);
    scaledRatios.push_back(scaledTime / designTime);
    SendMessageA(window, WM_DPICHANGED_MESSAGE, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&at96Rect));
    steps[0]();
  }
  SendMessageA(window, WM_DPICHANGED_MESSAGE, MAKEWPARAM(kScaledDpi, kScaledDpi), reinterpret_cast<LPARAM>(&scaled));
  const double repaintScaled = Median(scaledTimes);
  const LPARAM insideScaled = MAKELPARAM(MulDiv(100, kScaledDpi, 96), MulDiv(100, kScaledDpi, 96));
  const LPARAM outsideScaled = MAKELPARAM(MulDiv(150, kScaledDpi, 96), MulDiv(190, kScaledDpi, 96));
  const double tickScaled = MedianMicroseconds(
      kRuns,
      [&] {
        SendMessageA(window, WM_MOUSEMOVE, 0, outsideScaled);
        SendMessageA(window, WM_MOUSEMOVE, 0, outsideScaled);
        SendMessageA(window, WM_MOUSEMOVE, 0, insideScaled);
      },
      [&] { SendMessageA(window, WM_TIMER, timer, 0); });
  constexpr int kScaledRounds = 60;
  // The same places at twice the scale: the corner one again reaches both the button (at
  // 34, 64 now) and the border zone (16 pixels wide now).
  const RectF scaledPlaces[] = {MakeRectF(240, 352, 20, 20), MakeRectF(80, 260, 20, 20), MakeRectF(270, 180, 20, 20),
                                MakeRectF(15, 45, 20, 20)};
  const RedrawTimes at192 = TimeRedraws(skin, record, scaledPlaces, repaintFromBackground, kScaledRounds);
  skin.Repaint();
  PROCESS_MEMORY_COUNTERS_EX memoryScaled{};
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memoryScaled),
                       sizeof memoryScaled);
  std::printf("\nat 96 and at %d DPI (%ld x %ld)\n", kScaledDpi, scaled.right - scaled.left, scaled.bottom - scaled.top);
  // Every frame is composed in one surface of the largest track size, whatever the scale.
  BITMAP frameSize{};
  GetObjectA(record.FrameSurface.Bitmap, sizeof frameSize, &frameSize);
  std::printf("  frame surface %ld x %ld = %.1f MB at both scales\n", frameSize.bmWidth, frameSize.bmHeight,
              4.0 * frameSize.bmWidth * frameSize.bmHeight / 1048576.0);
  std::printf("  full Repaint without its present       %9.1f us  = %.2f times the one at 96 (target <= 4.5)\n",
              repaintScaled, Median(scaledRatios));
  std::printf("  button fade tick, composing only       %9.1f us  vs %9.1f us  = %.2f %% / %.2f %% of a repaint\n",
              tickScaled, tick, 100.0 * tickScaled / repaintScaled, ratio(tick));
  std::printf("  at %d DPI, %d rounds:\n", kScaledDpi, kScaledRounds);
  PrintRedraws(at192, scaledPlaces);
  std::printf("  base layer: one surface of the window's size, %.2f MB at 96, %.2f MB at %d\n",
              4.0 * W * H / 1048576.0, 4.0 * (scaled.right - scaled.left) * (scaled.bottom - scaled.top) / 1048576.0,
              kScaledDpi);
  // Wine leaves PrivateUsage at 0; its committed private memory is in PagefileUsage.
  auto privateBytes = [](const PROCESS_MEMORY_COUNTERS_EX& counters) {
    return static_cast<double>(counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage) / 1048576.0;
  };
  std::printf("  private memory of this process         %9.1f MB  vs %9.1f MB  = %.2f times (target <= 1.6)\n",
              privateBytes(memoryScaled), privateBytes(memory96), privateBytes(memoryScaled) / privateBytes(memory96));
  UpdateLayeredWindowCall = UpdateLayeredBySystem;
  DestroyWindow(window);
  MeasureStartUp();
  MeasureWorstAcceptedPictures();
  return 0;
}
