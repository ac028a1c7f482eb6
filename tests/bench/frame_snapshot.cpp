// Writes what skinned windows look like on a desktop: each layered window's present
// surface, with its per-pixel alpha, or an opaque window's frame cut to its window region,
// composited over a light backdrop and saved as PNG. Under an X server without a
// compositor the real window cannot show its translucent shadow, so this is how the frames
// are reviewed by eye.
// Usage: frame_snapshot.exe <output directory>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/message_box/message_box.h"
#include "app/program_main.h"
#include "app/repair_message.h"
#include "res/resource_ids.h"
#include "tests/support/high_contrast_schemes.h"
#include "ui/engine/display_preferences.h"
#include "ui/engine/embedded_resource.h"
#include "ui/engine/engine_startup.h"
#include "ui/engine/text_codec.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_label.h"
#include "ui/controls/skin_picture.h"
#include "ui/model/window_model.h"
#include "ui/window/skin_window.h"

namespace {

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// The window's pixels as the screen shows them, top row first (premultiplied ARGB). A
// layered window shows its present surface with its alpha; an opaque one shows its frame
// surface whole inside its window region and nothing outside it.
std::vector<std::uint32_t> ShownPixels(HWND window, const WindowRecord& record, int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  const bool layered = record.LayerAlpha != -1;
  const Surface& surface = layered ? record.PresentSurface : record.FrameSurface;
  GdiFlush();
  DIBSECTION dib{};
  if (GetObjectA(surface.Bitmap, sizeof dib, &dib) != sizeof dib) return pixels;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const bool hasRegion = GetWindowRgn(window, region) != ERROR;
  const auto* bits = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = bits + static_cast<std::size_t>(dib.dsBm.bmHeight - 1 - y) * dib.dsBm.bmWidth;
    for (int x = 0; x < width; ++x) {
      std::uint32_t& shown = pixels[static_cast<std::size_t>(y) * width + x];
      if (layered) {
        shown = row[x];
      } else if (!hasRegion || PtInRegion(region, x, y)) {
        shown = row[x] | 0xFF000000u;
      }
    }
  }
  DeleteObject(region);
  return pixels;
}

bool SaveComposite(HWND window, const WindowRecord& record, int width, int height, const std::string& path) {
  std::vector<std::uint32_t> pixels = ShownPixels(window, record, width, height);
  GpBitmap* frame = nullptr;
  GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels.data()),
                            &frame);
  constexpr int kPad = 20;
  GpBitmap* canvas = nullptr;
  GdipCreateBitmapFromScan0(width + 2 * kPad, height + 2 * kPad, 0, PixelFormat32bppARGB, nullptr, &canvas);
  GpGraphics* graphics = nullptr;
  GdipGetImageGraphicsContext(canvas, &graphics);
  GdipGraphicsClear(graphics, 0xFFCFD6DE);
  GdipDrawImageRectI(graphics, frame, kPad, kPad, width, height);
  GdipDeleteGraphics(graphics);
  CLSID png{};
  CLSIDFromString(L"{557CF406-1A04-11D3-9A73-0000F81EF32E}", &png);
  const std::wstring wide = AnsiToWide(path, CP_ACP);
  const bool saved = GdipSaveImageToFile(canvas, wide.c_str(), &png, nullptr) == Ok;
  GdipDisposeImage(canvas);
  GdipDisposeImage(frame);
  return saved;
}

struct SnapshotWindow {
  const char* Title = "Morvane";
  int Width = 289;
  int Height = 206;
};

void Snapshot(const std::string& directory, const char* name, const SkinOptions& options, DWORD style,
              const SnapshotWindow& shape = {}) {
  HWND window = CreateWindowExA(0, "MorvaneSnapshotHost", shape.Title, style, 50, 50, shape.Width, shape.Height,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  SkinWindow skin;
  skin.Create(window, options);
  const std::string path = directory + "\\" + name + ".png";
  const bool saved = SaveComposite(window, RecordOf(skin.WindowIndex), skin.WindowSize.Width, skin.WindowSize.Height,
                                   path);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", path.c_str());
  DestroyWindow(window);
}

// A window with the drawn controls: a button in each look, labels, a picture and every
// caption button, on the main window's glass.
void ControlsSnapshot(const std::string& directory, std::span<const std::uint8_t> picture,
                      const std::string& suffix = "") {
  HWND window = CreateWindowExA(0, "MorvaneSnapshotHost", "Morvane 控件一览", WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                50, 50, 460, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  SkinWindow skin;
  skin.Create(window, {.Picture = picture, .CaptionFlags = 87 | 8, .LayerAlpha = 150, .StretchPicture = 1,
                       .AnimateControls = 0, .FixedSize = 1});
  SkinButton normal, hover, pressed, focused, disabled;
  normal.Create(window, "&Normal", 20, 40, 120, 48);
  hover.Create(window, "Hover", 160, 40, 120, 48);
  pressed.Create(window, "Pressed", 300, 40, 120, 48);
  focused.Create(window, "一键定位", 20, 104, 120, 48);
  disabled.Create(window, "Disabled", 160, 104, 120, 48);
  const int w = skin.WindowIndex;
  SendToControl(w, FindControl(w, hover.GetId()), window, WM_MOUSEMOVE, 0, 0, 1, 0);
  SendToControl(w, FindControl(w, pressed.GetId()), window, WM_LBUTTONDOWN, MK_LBUTTON, 0, 1, 0);
  skin.ShowFocusFrame = 1;
  skin.SetFocusControl(focused.GetId());
  focused.Redraw();
  disabled.Disabled(1);
  SkinLabel plain, contrast, framed;
  plain.Create(window, "一秒解决问题 让问题不再是问题", 20, 168, 260, 24);
  contrast.Create(window, "自动对比：深色背景上的白字", 20, 196, 260, 24);
  contrast.AutoContrast(1);
  contrast.Text("自动对比：深色背景上的白字");
  framed.Create(window, "渐变和边框", 20, 232, 260, 30,
                {.GradientMode = 1, .GradientStart = 0xC0FFFFFF, .GradientEnd = 0x6080B0FF, .Alignment = 4,
                 .Border = 1});
  SkinPicture gif;
  const auto frames = EmbeddedResourceBytes(IDR_MSGBOX_ICONS_PNG);
  gif.CreateFromBytes(window, 300, 168, 120, 24, frames);
  const std::string path = directory + "\\controls" + suffix + ".png";
  const bool saved = SaveComposite(window, RecordOf(skin.WindowIndex), skin.WindowSize.Width, skin.WindowSize.Height,
                                   path);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", path.c_str());
  ReleaseCapture();
  DestroyWindow(window);
}

// The program's own main window, as OnMainWindowCreated composes it, and the message box
// of a successful repair over it.
// At another `dpi` the window is told of it as Windows tells a window moved to a monitor of
// that DPI (Wine never does), and the box opens from it at that DPI.
void ProgramSnapshots(const std::string& directory, const std::string& suffix = "", int dpi = 96) {
  HWND window = CreateMainWindow();
  if (!window) return;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  if (dpi != 96) {
    RECT suggested{kMainWindowLeft, kMainWindowTop, kMainWindowLeft + MulDiv(kMainWindowWidth, dpi, 96),
                   kMainWindowTop + MulDiv(kMainWindowHeight, dpi, 96)};
    SendMessageA(window, WM_DPICHANGED_MESSAGE, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  }
  MainSkin->Repaint();
  const std::string main = directory + "\\main-window" + suffix + ".png";
  const bool saved = SaveComposite(window, RecordOf(MainSkin->WindowIndex), MainSkin->WindowSize.Width,
                                   MainSkin->WindowSize.Height, main);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", main.c_str());
  const RepairMessage message = RepairMessageFor(RepairOutcome::Repaired);
  MessageBoxOptions options{.IconKind = static_cast<int>(message.IconKind), .Beep = 0};
  if (message.Caption) options.Caption = message.Caption;
  const std::string box = directory + "\\message-box" + suffix + ".png";
  options.Created = [&box](HWND boxWindow, int, int) {
    if (const WindowRecord* record = FindRecord(WindowIndexOf(boxWindow))) {
      // The box's size in pixels (the routine is given its design size).
      const bool written = SaveComposite(boxWindow, *record, record->Owner->WindowSize.Width,
                                         record->Owner->WindowSize.Height, box);
      std::printf("%s %s\n", written ? "wrote" : "FAILED", box.c_str());
    }
    PostMessageA(boxWindow, WM_KEYDOWN, VK_RETURN, 0);
  };
  SkinMessageBox(window, message.Text, options);
  DestroyWindow(window);
}

// The user's settings the later snapshots are taken under, in place of the system's
// answer: the black high-contrast scheme, then transparency off.
DisplayPreferences SnapshotPreferences;
DisplayPreferences GivenPreferences() { return SnapshotPreferences; }

}  // namespace

int main(int argc, char** argv) {
  const std::string directory = argc > 1 ? argv[1] : ".";
  // As the program starts: its globals first, then the engine.
  ConstructGlobals();
  EngineStartup();
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = HostProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hIcon = LoadIconA(windowClass.hInstance, MAKEINTRESOURCEA(IDI_APP_ICON));
  windowClass.lpszClassName = "MorvaneSnapshotHost";
  RegisterClassA(&windowClass);
  const auto picture = EmbeddedResourceBytes(IDR_BACKGROUND_JPG);
  Snapshot(directory, "layered-rounded", {.Picture = picture, .CaptionFlags = 87, .LayerAlpha = 150, .StretchPicture = 1, .FixedSize = 1},
           WS_POPUP | WS_MINIMIZEBOX);
  Snapshot(directory, "layered-square", {.Picture = picture, .CaptionFlags = 87, .LayerAlpha = 255, .FrameStyle = 0, .FixedSize = 1},
           WS_POPUP | WS_MINIMIZEBOX);
  Snapshot(directory, "theme-colour-only", {.ThemeColour = 0x00A06030, .LayerAlpha = 255, .FixedSize = 1},
           WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  // The background picture on an opaque window, at natural size on a window larger than
  // the picture, its right and bottom edges fading into the theme colour.
  const char* title = "Morvane 示例窗口";
  Snapshot(directory, "opaque-picture", {.Picture = picture, .CaptionFlags = 87, .FixedSize = 1},
           WS_POPUP | WS_MINIMIZEBOX, {.Title = title, .Width = 420, .Height = 300});
  // The main window's settings: translucent glass with the stretched picture.
  Snapshot(directory, "translucent-picture",
           {.Picture = picture, .CaptionFlags = 87, .LayerAlpha = 150, .StretchPicture = 1, .FixedSize = 1},
           WS_POPUP | WS_MINIMIZEBOX, {.Title = title});
  // Translucent, the picture at natural size fading into the theme colour.
  Snapshot(directory, "translucent-natural-size", {.Picture = picture, .CaptionFlags = 87, .LayerAlpha = 150, .FixedSize = 1},
           WS_POPUP | WS_MINIMIZEBOX, {.Title = title, .Width = 420, .Height = 300});
  ControlsSnapshot(directory, picture);
  ProgramSnapshots(directory);
  ProgramSnapshots(directory, "-150", 144);
  ProgramSnapshots(directory, "-200", 192);

  SnapshotPreferences = {.HighContrast = true, .Colours = kBlackHighContrast};
  SetDisplayPreferencesSource(GivenPreferences);
  ControlsSnapshot(directory, picture, "-high-contrast");
  ProgramSnapshots(directory, "-high-contrast");
  SnapshotPreferences = {.Transparency = false};
  SetDisplayPreferencesSource(GivenPreferences);
  ProgramSnapshots(directory, "-transparency-off");
  SetDisplayPreferencesSource(nullptr);
  return 0;
}
