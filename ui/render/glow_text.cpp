#include "ui/render/glow_text.h"

#include <uxtheme.h>

#include <string>

#include "ui/engine/system_dll.h"
#include "ui/engine/system_routine.h"
#include "ui/engine/text_codec.h"
#include "ui/engine/win32_owners.h"
#include "ui/render/rect_conversions.h"

namespace {

struct CloseTheme {
  void operator()(HTHEME theme) const { CloseThemeData(theme); }
};

constexpr int kLabelPart = 8;  // the "TextStyle" part whose font and colour the title takes
constexpr int kNormalState = 0;
constexpr DWORD kGlowSizeOption = 0x800;   // DTT_GLOWSIZE
constexpr DWORD kCompositedOption = 0x2000;  // DTT_COMPOSITED

// The options of the theme text routine, laid out as the system has them. Declared here
// because the headers of a program that starts on Windows XP leave them out.
struct ThemeTextOptions {
  DWORD Size;
  DWORD Flags;
  COLORREF TextColour;
  COLORREF BorderColour;
  COLORREF ShadowColour;
  int TextShadowType;
  POINT ShadowOffset;
  int BorderSize;
  int FontPropertyId;
  int ColourPropertyId;
  int StateId;
  BOOL ApplyOverlay;
  int GlowSize;
  void* DrawTextCallback;
  LPARAM CallbackParameter;
};

using DrawThemeTextExRoutine = HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, LPRECT,
                                                const ThemeTextOptions*);

// The system's theme text routine with glow, or none. Looked up at run time: systems
// without it must still be able to start the program.
DrawThemeTextExRoutine FindDrawThemeTextEx() {
  HMODULE uxtheme = GetModuleHandleA("uxtheme.dll");
  if (!uxtheme) uxtheme = LoadSystemDll("uxtheme.dll");
  return FindRoutine<DrawThemeTextExRoutine>(uxtheme, "DrawThemeTextEx");
}

}  // namespace

bool DrawGlowText(HWND window, HDC target, std::string_view text, const RectF& rect, std::optional<int> glowSize) {
  const int glow = glowSize.value_or(DefaultGlowSize);
  const DrawThemeTextExRoutine drawThemeTextEx = FindDrawThemeTextEx();
  if (!drawThemeTextEx) return false;
  const HandleOwner<HTHEME, CloseTheme> theme{OpenThemeData(window, L"TextStyle")};
  if (!theme) return false;

  // The text starts glow pixels in from the bitmap's left edge; its right and bottom
  // sides are bounded by the bitmap itself.
  RECT textRect = RectFToRect(rect);
  textRect.left = glow;
  textRect.top = 0;

  const int x = static_cast<int>(rect.X);
  const int y = static_cast<int>(rect.Y);
  const int width = static_cast<int>(rect.Width);
  const int height = static_cast<int>(rect.Height);
  // Released in reverse: the DC's own bitmap back in, the DIB, the DC, then the theme.
  const MemoryDcOwner memory{CreateCompatibleDC(target)};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const GdiBitmapOwner bitmap{CreateDIBSection(memory, &info, DIB_RGB_COLORS, nullptr, nullptr, 0)};
  const SelectedBitmapOwner old{bitmap ? static_cast<HBITMAP>(SelectObject(memory, bitmap)) : nullptr,
                                SelectBackInto{memory}};

  // The glow is laid over what is there already.
  BitBlt(memory, 0, 0, width, height, target, x, y, SRCCOPY);
  const std::wstring wide = AnsiToWide(text, CP_ACP);
  ThemeTextOptions options{};
  options.Size = sizeof options;
  options.Flags = kGlowSizeOption | kCompositedOption;
  options.GlowSize = glow;
  drawThemeTextEx(theme, memory, kLabelPart, kNormalState, wide.c_str(), static_cast<int>(wide.size()),
                  DT_SINGLELINE, &textRect, &options);
  BitBlt(target, x, y, width, height, memory, 0, 0, SRCCOPY);
  return true;
}
