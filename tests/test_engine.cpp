// Engine start-up: texts, fonts, the library's window class, the sprite, string formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"
#include "ui/engine/display_dpi.h"
#include "ui/engine/dpi_scaled_font.h"
#include "ui/engine/engine_globals.h"
#include "ui/engine/font_helpers.h"
#include "ui/engine/gdip_font.h"
#include "ui/engine/gdip_string_format.h"
#include "ui/engine/skin_class.h"
#include "ui/engine/text_codec.h"

namespace {

std::vector<GpFont*> gDeletedFonts;
GpStatus WINGDIPAPI RecordFontDelete(GpFont* font) {
  gDeletedFonts.push_back(font);
  return GdipDeleteFont(font);
}

std::string Hex(std::string_view bytes) {
  std::string out;
  char buffer[4];
  for (unsigned char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X ", c);
    out += buffer;
  }
  return out;
}

// Sets DefaultFont to none for the scope, as during start-up before the default font exists.
class NoDefaultFont {
 public:
  NoDefaultFont() : saved_(std::exchange(DefaultFont, nullptr)) {}
  ~NoDefaultFont() { DefaultFont = saved_; }
  GpFont* Saved() const { return saved_; }

 private:
  GpFont* saved_;
};

// The family names of the installed fonts, in the ANSI code page; those that do
// not survive the conversion are left out.
std::vector<std::string> InstalledFaces() {
  std::vector<std::string> faces;
  GpFontCollection* installed = nullptr;
  if (GdipNewInstalledFontCollection(&installed) != Ok) return faces;
  INT count = 0;
  GdipGetFontCollectionFamilyCount(installed, &count);
  std::vector<GpFontFamily*> families(static_cast<std::size_t>(count));
  INT found = 0;
  GdipGetFontCollectionFamilyList(installed, count, families.data(), &found);
  for (INT i = 0; i < found; ++i) {
    WCHAR name[LF_FACESIZE] = {};
    GdipGetFamilyName(families[static_cast<std::size_t>(i)], name, LANG_NEUTRAL);
    const std::string face = WideToAnsi(name, CP_ACP);
    if (!face.empty() && AnsiToWide(face, CP_ACP) == name) faces.push_back(face);
  }
  return faces;
}

// Gives the system's menu and message fonts other faces for the scope. The
// caption face, which the default font's candidates read, is left alone.
class MenuAndMessageFaces {
 public:
  MenuAndMessageFaces(const std::string& menu, const std::string& message) {
    std::memset(&saved_, 0, sizeof saved_);
    saved_.cbSize = kMetricsSize;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kMetricsSize, &saved_, 0)) return;
    NONCLIENTMETRICSA changed = saved_;
    lstrcpynA(changed.lfMenuFont.lfFaceName, menu.c_str(), LF_FACESIZE);
    lstrcpynA(changed.lfMessageFont.lfFaceName, message.c_str(), LF_FACESIZE);
    applied_ = SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, kMetricsSize, &changed, 0) != FALSE;
  }
  ~MenuAndMessageFaces() {
    if (applied_) SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, kMetricsSize, &saved_, 0);
  }
  MenuAndMessageFaces(const MenuAndMessageFaces&) = delete;
  MenuAndMessageFaces& operator=(const MenuAndMessageFaces&) = delete;
  bool Applied() const { return applied_; }

 private:
  static constexpr UINT kMetricsSize = 340;  // without the padded-border field, as the library asks
  NONCLIENTMETRICSA saved_;
  bool applied_ = false;
};

}  // namespace

TEST(Texts, ProgramTextsAreGbkBytes) {
  EXPECT_EQ(Hex("一键定位"), "D2 BB BC FC B6 A8 CE BB ");
  EXPECT_EQ(GetACP(), 936u) << "tests expect the Chinese ANSI code page";
}

TEST(Texts, AnsiWideRoundTrip) {
  const std::string samples[] = {"一键定位", "Morvane", "提示：", "C:\\易语言\\e.exe", ""};
  for (const std::string& text : samples) {
    const std::wstring wide = AnsiToWide(text, CP_ACP);
    EXPECT_EQ(WideToAnsi(wide, CP_ACP), text);
  }
  EXPECT_EQ(AnsiToWide("一键定位", CP_ACP), L"一键定位");
  EXPECT_EQ(WideToAnsi(L"一键定位", CP_ACP), "一键定位");
  // The block handed to GDI+ is terminated.
  const std::wstring wide = AnsiToWide("ab", CP_ACP);
  EXPECT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide.c_str()[2], L'\0');
}

TEST(Engine, StartupFillsTheGlobals) {
  EnsureEngineStarted();
  EXPECT_NE(GdiplusToken, 0u);
  EXPECT_EQ(DefaultTimerInterval, 80);
  ASSERT_NE(DefaultFont, nullptr);
  REAL size = 0;
  GdipGetFontSize(DefaultFont, &size);
  EXPECT_FLOAT_EQ(size, 12.0f);
  Unit unit = UnitWorld;
  GdipGetFontUnit(DefaultFont, &unit);
  EXPECT_EQ(unit, UnitPixel);
  INT style = -1;
  GdipGetFontStyle(DefaultFont, &style);
  EXPECT_EQ(style, FontStyleRegular);

  ASSERT_NE(CaptionButtonSprite, nullptr);
  EXPECT_EQ(CaptionButtonSprite->Width(), 729);
  EXPECT_EQ(CaptionButtonSprite->Height(), 20);
}

TEST(Engine, OsMajorVersionIsTheRealOne) {
  EnsureEngineStarted();
  // The kernel's shared page holds the version no compatibility shim rewrites.
  const auto sharedMajor = *reinterpret_cast<const volatile ULONG*>(0x7FFE026C);
  EXPECT_EQ(static_cast<ULONG>(OsMajorVersion), sharedMajor);
  EXPECT_GE(OsMajorVersion, 5);
}

TEST(Fonts, CandidateListStartsWithSongTi) {
  EnsureEngineStarted();
  const std::vector<std::string> candidates = DefaultFontCandidates();
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0], "宋体");
  EXPECT_EQ(candidates[1], GetSystemUiFontFace());
}

TEST(Fonts, SystemFaceRule) {
  EnsureEngineStarted();
  NoDefaultFont startup;  // the rule runs while the default font is being made
  EXPECT_EQ(UsableSystemFace("Tahoma"), "宋体");
  EXPECT_EQ(UsableSystemFace("No Such Face 4711"), "宋体");
  const std::string installed = GetFontFamilyName(startup.Saved());
  EXPECT_EQ(UsableSystemFace(installed), installed) << "a face GDI+ can use is kept";
  EXPECT_EQ(UsableSystemFace("宋体"), "宋体");
}

TEST(Fonts, EachKindReadsItsOwnFace) {
  EnsureEngineStarted();
  NoDefaultFont startup;
  const std::string caption = GetSystemUiFontFace(CaptionFont);
  // Two faces GDI+ knows that differ from each other and from the caption face.
  std::vector<std::string> faces;
  for (const std::string& face : InstalledFaces()) {
    if (faces.size() < 2 && face != caption && face != "Tahoma" && face.size() < LF_FACESIZE &&
        UsableSystemFace(face) == face)
      faces.push_back(face);
  }
  if (faces.size() < 2) GTEST_SKIP() << "fewer than two usable font faces besides the caption face";

  MenuAndMessageFaces set(faces[0], faces[1]);
  ASSERT_TRUE(set.Applied());
  EXPECT_EQ(GetSystemUiFontFace(MenuFont), faces[0]);
  EXPECT_EQ(GetSystemUiFontFace(MessageFont), faces[1]);
  EXPECT_EQ(GetSystemUiFontFace(CaptionFont), caption);
  EXPECT_EQ(GetSystemUiFontFace(), caption) << "the caption face is the default";
}

TEST(Fonts, FirstUsableCandidateWinsAndNoneGivesNoFont) {
  EnsureEngineStarted();
  NoDefaultFont startup;
  EXPECT_EQ(CreateFirstAvailableFont({"No Such Face A", "No Such Face B"}), nullptr);
  GpFont* font = CreateFirstAvailableFont({"No Such Face A", "宋体"});
  ASSERT_NE(font, nullptr);
  EXPECT_FALSE(GetFontFamilyName(font).empty());
  GdipDeleteFont(font);
}

TEST(Fonts, FallbackUsesTheDefaultFontFamily) {
  EnsureEngineStarted();
  GpFont* font = CreateFontWithFallback("No Such Face 4711", 20.0f, FontStyleBold);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GetFontFamilyName(font), GetFontFamilyName(DefaultFont));
  REAL size = 0;
  GdipGetFontSize(font, &size);
  EXPECT_FLOAT_EQ(size, 20.0f);
  INT style = 0;
  GdipGetFontStyle(font, &style);
  EXPECT_EQ(style, FontStyleBold);
  GdipDeleteFont(font);

  NoDefaultFont startup;
  EXPECT_EQ(CreateFontWithFallback("No Such Face 4711", 12.0f, 0), nullptr);
}

TEST(SkinClass, ArrowCursorDoubleClicksAndDefaultHandling) {
  EnsureEngineStarted();
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), kSkinHostClass, &info));
  EXPECT_TRUE(info.style & CS_DBLCLKS);
  EXPECT_EQ(info.hCursor, LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
  EXPECT_EQ(info.hIcon, nullptr) << "the program has no icon resource 129";
  EXPECT_EQ(info.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
  EXPECT_EQ(info.cbClsExtra, 0);
  EXPECT_EQ(info.cbWndExtra, 0);

  HWND window = CreateWindowExA(0, kSkinHostClass, "probe", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetClassLongPtrA(window, GCLP_HCURSOR), reinterpret_cast<LONG_PTR>(info.hCursor));
  EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(10, 10)), HTCLIENT);
  DestroyWindow(window);

  EXPECT_FALSE(RegisterSkinClass(PassThroughWindowProc)) << "a second registration is refused";
}

TEST(StringFormat, EmptyObjectRefusesEverything) {
  EnsureEngineStarted();
  GdipStringFormat format;
  EXPECT_EQ(format.GetHandle(), nullptr);
  EXPECT_FALSE(format.SetAlign(StringAlignmentCenter));
  EXPECT_FALSE(format.SetTrimming(StringTrimmingEllipsisCharacter));
  EXPECT_FALSE(format.SetHotkeyPrefix(HotkeyPrefixShow));
  EXPECT_FALSE(format.SetFlags(StringFormatFlagsNoWrap));
  EXPECT_EQ(format.GetAlign(), 0);
  format.Delete();  // nothing to delete
  EXPECT_EQ(format.GetHandle(), nullptr);
}

TEST(StringFormat, OwnsAPrivateTypographicFormat) {
  EnsureEngineStarted();
  GdipStringFormat format;
  format.FromGenericTypographic();
  ASSERT_NE(format.GetHandle(), nullptr);
  EXPECT_TRUE(format.SetAlign(StringAlignmentFar));
  EXPECT_EQ(format.GetAlign(), StringAlignmentFar);
  EXPECT_TRUE(format.SetTrimming(StringTrimmingEllipsisCharacter));
  EXPECT_TRUE(format.SetHotkeyPrefix(HotkeyPrefixShow));
  EXPECT_TRUE(format.SetFlags(StringFormatFlagsNoWrap));
  INT flags = 0;
  GdipGetStringFormatFlags(format.GetHandle(), &flags);
  EXPECT_EQ(flags, StringFormatFlagsNoWrap);

  // The shared generic format is left as it was.
  GpStringFormat* generic = nullptr;
  GdipStringFormatGetGenericTypographic(&generic);
  StringAlignment genericAlign = StringAlignmentFar;
  GdipGetStringFormatAlign(generic, &genericAlign);
  EXPECT_EQ(genericAlign, StringAlignmentNear);

  // A copy is independent of the original.
  GdipStringFormat copy = format.Clone();
  ASSERT_NE(copy.GetHandle(), nullptr);
  EXPECT_NE(copy.GetHandle(), format.GetHandle());
  EXPECT_EQ(copy.GetAlign(), StringAlignmentFar);
  format.Delete();
  EXPECT_EQ(format.GetHandle(), nullptr);
  EXPECT_TRUE(copy.SetAlign(StringAlignmentCenter));

  // Taking a new format releases the one held.
  copy.FromGenericTypographic();
  EXPECT_EQ(copy.GetAlign(), StringAlignmentNear);
}

TEST(Font, CopiesCloneAndEveryFontIsDeletedOnce) {
  EnsureEngineStarted();
  gDeletedFonts.clear();
  FontDeleteCall = RecordFontDelete;
  std::vector<GpFont*> made;
  {
    GdipFont font(CreateFontWithFallback(GetFontFamilyName(DefaultFont), 20.0f, 0));
    ASSERT_TRUE(font);
    made.push_back(font.Get());
    GdipFont copy(font);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), font.Get()) << "a font of its own";
    float size = 0;
    GdipGetFontSize(copy.Get(), &size);
    EXPECT_EQ(size, 20.0f);
    made.push_back(copy.Get());

    GdipFont moved(std::move(font));
    EXPECT_FALSE(font);
    EXPECT_EQ(moved.Get(), made[0]);
    copy = copy;  // nothing changes
    EXPECT_EQ(copy.Get(), made[1]);
    GdipFont empty;
    copy = empty;  // the copy's font goes
    EXPECT_FALSE(copy);
    EXPECT_EQ(gDeletedFonts, std::vector<GpFont*>{made[1]});
    moved.Reset(moved.Get());  // keeping the font held deletes nothing
    EXPECT_EQ(gDeletedFonts.size(), 1u);
  }
  FontDeleteCall = GdipDeleteFont;
  EXPECT_EQ(gDeletedFonts, (std::vector<GpFont*>{made[1], made[0]})) << "the moved-from owner deletes nothing";
}

// Wine reports the configured DPI to every process through every routine, and its awareness
// setters fail: each lookup gives the screen's DPI, and the setter reports a failure with its
// error instead of success.
TEST(DisplayDpi, EveryLookupFallsBackToTheScreensDpi) {
  EnsureEngineStarted();
  HDC screen = GetDC(nullptr);
  const int logPixels = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(ScreenDpi(), logPixels);
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(WindowDpi(window), logPixels);
  EXPECT_EQ(WindowDpi(nullptr), logPixels);
  EXPECT_EQ(MonitorDpi(nullptr), logPixels);
  EXPECT_EQ(MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)), logPixels);
  const RECT rect{10, 10, 60, 60};
  EXPECT_EQ(RectDpi(rect), logPixels);
  DestroyWindow(window);
  EXPECT_EQ(SystemMetricForDpi(SM_CXSMICON, logPixels), GetSystemMetrics(SM_CXSMICON));
  EXPECT_NEAR(SystemMetricForDpi(SM_CXSMICON, 2 * logPixels), 2 * GetSystemMetrics(SM_CXSMICON), 1);

  const DpiAwarenessResult result = DeclarePerMonitorDpiAwareness();
  if (!result.Setter) {
    EXPECT_NE(result.LastError, 0u);
  }
  // Whatever the setter did, the DPI read afterwards is the same.
  EXPECT_EQ(ScreenDpi(), logPixels);
}

// The default font at each DPI: the default font itself at 96 (and for no DPI), else one font
// of its family at the scaled pixel size, the same one each time. The owner that holds the
// default font and those made from it deletes each of them once, when it takes another.
TEST(Font, TheDefaultFontIsOneFontPerDpiDeletedWithItsOwner) {
  EnsureEngineStarted();
  ASSERT_NE(DefaultFont, nullptr);
  EXPECT_EQ(DefaultFontAt(96), DefaultFont);
  EXPECT_EQ(DefaultFontAt(0), DefaultFont);
  for (const auto& [dpi, pixels] : {std::pair{120, 15.0f}, std::pair{144, 18.0f}, std::pair{192, 24.0f}}) {
    GpFont* const font = DefaultFontAt(dpi);
    ASSERT_NE(font, nullptr) << dpi;
    EXPECT_NE(font, DefaultFont) << dpi;
    EXPECT_EQ(DefaultFontAt(dpi), font) << "one font per DPI, at " << dpi;
    REAL size = 0;
    GdipGetFontSize(font, &size);
    EXPECT_EQ(size, pixels) << dpi;
    EXPECT_EQ(GetFontFamilyName(font), GetFontFamilyName(DefaultFont)) << dpi;
  }

  // Made before the deletions are watched: finding the face makes and deletes fonts of its own.
  GpFont* const first = CreateDefaultFont();
  GpFont* const second = CreateDefaultFont();
  gDeletedFonts.clear();
  FontDeleteCall = RecordFontDelete;
  std::vector<GpFont*> made;
  {
    DpiScaledFont fonts;  // as the engine holds the default font
    fonts.Reset(first);
    made = {fonts.At(96), fonts.At(120), fonts.At(144)};
    EXPECT_EQ(made[0], first);
    EXPECT_EQ(fonts.At(120), made[1]);
    EXPECT_TRUE(gDeletedFonts.empty());
    fonts.Reset(second);  // a default font made again: the old ones go
    EXPECT_EQ(gDeletedFonts.size(), 3u);
    for (GpFont* font : made) EXPECT_EQ(std::count(gDeletedFonts.begin(), gDeletedFonts.end(), font), 1) << font;
    REAL size = 0;
    GdipGetFontSize(fonts.At(120), &size);
    EXPECT_EQ(size, 15.0f) << "made anew from the new default font";
  }
  FontDeleteCall = GdipDeleteFont;
  EXPECT_EQ(gDeletedFonts.size(), 5u) << "the new default font and its 120-DPI font went with their owner";
}
