// The user's display settings as the library follows them: high contrast (drawn in the
// system colours only, opaque, no picture, and switched both ways while the window runs),
// animations off (no control fade, fade-in or close effect) and transparency off (an opaque
// layer). The settings come in through the one function the library asks, replaced here;
// the real asking is checked against the registry value anyone can write.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "tests/support/graphics_recorder.h"
#include "tests/support/high_contrast_schemes.h"
#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/controls/skin_button.h"
#include "ui/controls/skin_label.h"
#include "ui/engine/display_preferences.h"
#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/model/window_state.h"
#include "ui/window/skin_window.h"

namespace {

// Not in the headers of the oldest system the program builds for.
constexpr WPARAM kSetClientAreaAnimation = 0x1043;

DisplayPreferences Given;
DisplayPreferences GivenPreferences() { return Given; }

DisplayPreferences HighContrast() { return {.HighContrast = true, .Colours = kDistinctHighContrast}; }

// The stored pixels of a surface, top row first.
std::vector<std::uint32_t> Pixels(const Surface& surface, int width, int height) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(SurfacePixel(surface, x, y));
  }
  return pixels;
}

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// True when the opaque pixel `p` lies on the line between two of the system colours (an
// anti-aliased edge between them), or on one of them, within rounding.
bool IsSystemBlend(std::uint32_t p) {
  const COLORREF all[] = {kDistinctHighContrast.Window,    kDistinctHighContrast.WindowText,    kDistinctHighContrast.ButtonFace, kDistinctHighContrast.ButtonText,
                          kDistinctHighContrast.Highlight, kDistinctHighContrast.HighlightText, kDistinctHighContrast.GrayText,   kDistinctHighContrast.WindowFrame};
  const double px[] = {double(Channel(p, 16)), double(Channel(p, 8)), double(Channel(p, 0))};
  for (COLORREF a : all) {
    for (COLORREF b : all) {
      const double ca[] = {double(GetRValue(a)), double(GetGValue(a)), double(GetBValue(a))};
      const double cb[] = {double(GetRValue(b)), double(GetGValue(b)), double(GetBValue(b))};
      double dot = 0, length = 0;
      for (int i = 0; i < 3; ++i) {
        dot += (px[i] - ca[i]) * (cb[i] - ca[i]);
        length += (cb[i] - ca[i]) * (cb[i] - ca[i]);
      }
      const double t = length > 0 ? std::clamp(dot / length, 0.0, 1.0) : 0.0;
      bool onLine = true;
      for (int i = 0; i < 3; ++i) onLine = onLine && std::fabs(ca[i] + t * (cb[i] - ca[i]) - px[i]) <= 3.0;
      if (onLine) return true;
    }
  }
  return false;
}

struct Census {
  int Foreign = 0;      // pixels that are no system colour nor a blend of two
  int Translucent = 0;  // pixels with an alpha below 255
  std::set<COLORREF> Exact;  // the system colours met exactly
};

// What the client rectangle {5, 5, width - 10, height - 10} of `pixels` holds.
Census Count(const std::vector<std::uint32_t>& pixels, int width, int height) {
  Census census;
  for (int y = 5; y < height - 5; ++y) {
    for (int x = 5; x < width - 5; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      if ((p >> 24) != 0xFF) ++census.Translucent;
      if (!IsSystemBlend(p)) ++census.Foreign;
      census.Exact.insert(RGB(Channel(p, 16), Channel(p, 8), Channel(p, 0)));
    }
  }
  return census;
}

class DisplayPreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureEngineStarted();
    Given = {};
    SetDisplayPreferencesSource(GivenPreferences);
  }
  void TearDown() override { SetDisplayPreferencesSource(nullptr); }

  // The main window's look: translucent glass over the stretched picture, the caption with
  // the skin button, a big button and a label.
  void SkinLikeTheMainWindow() {
    picture_ = ReadSourceFile("res/background.jpg");
    skin_.Create(host_, {.Picture = std::span<const std::uint8_t>(picture_), .CaptionFlags = 87, .LayerAlpha = 150,
                         .StretchPicture = 1, .AnimateControls = 0, .FixedSize = 1});
    button_.Create(host_, "一键定位", 17, 32, 256, 70);
    hover_.Create(host_, "Hover", 17, 110, 80, 30);
    disabled_.Create(host_, "Disabled", 105, 110, 80, 30);
    disabled_.Disabled(1);
    label_.Create(host_, "一秒解决问题", 11, 176, 264, 24);
    label_.AutoContrast(1);
  }
  std::vector<std::uint32_t> Frame() { return Pixels(Record().FrameSurface, 289, 206); }
  std::vector<std::uint32_t> Shown() { return Pixels(Record().PresentSurface, 289, 206); }
  WindowRecord& Record() { return RecordOf(skin_.WindowIndex); }

  TestHostWindow host_;
  SkinWindow skin_;
  std::vector<std::uint8_t> picture_;
  SkinButton button_, hover_, disabled_;
  SkinLabel label_;
};

TEST_F(DisplayPreferencesTest, HighContrastDrawsOnlySystemColoursOnAnOpaqueLayer) {
  Given = HighContrast();
  SetDisplayPreferencesSource(GivenPreferences);
  SkinLikeTheMainWindow();
  skin_.SetFocusControl(button_.GetId());  // a focus no key showed: its rectangle shows all the same
  const int w = skin_.WindowIndex;
  SendToControl(w, FindControl(w, hover_.GetId()), host_, WM_MOUSEMOVE, 0, 0, 1, 0);
  SendToControl(w, FindControl(w, skin_.CaptionButtons[0]->GetId()), host_, WM_MOUSEMOVE, 0, 0, 1, 0);

  const Census frame = Count(Frame(), 289, 206);
  EXPECT_EQ(frame.Foreign, 0) << "pixels of the picture or of the default look";
  EXPECT_EQ(frame.Translucent, 0);
  // Every look is there: background, caption text, faces, highlight, grey, border, focus.
  for (COLORREF colour : {kDistinctHighContrast.Window, kDistinctHighContrast.WindowText, kDistinctHighContrast.ButtonFace, kDistinctHighContrast.ButtonText,
                          kDistinctHighContrast.Highlight, kDistinctHighContrast.HighlightText, kDistinctHighContrast.GrayText, kDistinctHighContrast.WindowFrame}) {
    EXPECT_TRUE(frame.Exact.count(colour)) << std::hex << "colour 0x" << colour << " missing";
  }
  // The focus rectangle: a solid line of the button's text colour 3 pixels inside it.
  for (int x : {40, 150, 260}) EXPECT_EQ(SurfacePixel(Record().FrameSurface, x, 35) & 0xFFFFFF, 0x6E0000u) << x;
  // What the screen was given is the same opaque frame.
  EXPECT_EQ(Count(Shown(), 289, 206).Translucent, 0);
  EXPECT_NE(skin_.BackgroundImage.GetHandle(), nullptr) << "the chosen picture is kept";
}

// Switched on while the window runs, then off by the other message: the frame follows at
// once, and comes back pixel for pixel, picture included.
TEST_F(DisplayPreferencesTest, AHighContrastSwitchRepaintsAtOnceBothWays) {
  SkinLikeTheMainWindow();
  skin_.Repaint();
  const std::vector<std::uint32_t> before = Frame();
  const Census ordinary = Count(before, 289, 206);
  ASSERT_GT(ordinary.Foreign, 10000) << "the ordinary look must fail the census, or it proves nothing";
  ASSERT_GT(ordinary.Translucent, 10000);

  struct Switch {
    DisplayPreferences To;
    UINT Message;
    WPARAM Setting;
  };
  const Switch switches[] = {{HighContrast(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST},
                             {DisplayPreferences{}, WM_SYSCOLORCHANGE, 0}};
  for (const Switch& change : switches) {
    Given = change.To;
    SendMessageA(host_, change.Message, change.Setting, 0);
    const Census frame = Count(Frame(), 289, 206);
    const Census shown = Count(Shown(), 289, 206);
    if (change.To.HighContrast) {
      EXPECT_EQ(frame.Foreign, 0);
      EXPECT_EQ(shown.Foreign, 0) << "not shown at once";
      EXPECT_EQ(shown.Translucent, 0);
    } else {
      EXPECT_TRUE(Frame() == before) << "the ordinary look did not come back whole";
      EXPECT_EQ(shown.Foreign, ordinary.Foreign) << "not shown at once";
    }
  }
}

TEST_F(DisplayPreferencesTest, TransparencyOffMakesTheLayerOpaqueAndKeepsThePicture) {
  for (bool transparency : {true, false}) {
    SCOPED_TRACE(transparency ? "transparency on" : "transparency off");
    Given = {.Transparency = transparency};
    SetDisplayPreferencesSource(GivenPreferences);
    TestHostWindow host;
    SkinWindow skin;
    const std::vector<std::uint8_t> picture = ReadSourceFile("res/msgbox_icons.png");
    // At natural size the picture covers only part of the client: the rest is the fill.
    skin.Create(host, {.Picture = std::span<const std::uint8_t>(picture), .CaptionFlags = 0, .LayerAlpha = 150,
                       .StretchPicture = 0, .FrameStyle = 0});
    const Surface& frame = RecordOf(skin.WindowIndex).FrameSurface;
    std::set<std::uint32_t> alphas;
    std::set<std::uint32_t> colours;
    for (int y = 5; y < 201; ++y) {
      for (int x = 5; x < 284; ++x) {
        alphas.insert(AlphaOf(SurfacePixel(frame, x, y)));
        colours.insert(SurfacePixel(frame, x, y) & 0xFFFFFF);
      }
    }
    if (transparency) {
      EXPECT_LT(*alphas.rbegin(), 255u);
    } else {
      EXPECT_EQ(alphas, std::set<std::uint32_t>{255u}) << "every client pixel, the picture's and the fill's";
    }
    EXPECT_GT(colours.size(), 50u) << "the picture is not there";
  }
}

// Opaque means 255: with transparency off or in high contrast every client pixel that the
// window gives the screen is 255, after each way it presents, with or without a picture.
TEST_F(DisplayPreferencesTest, AnOpaqueWindowPresentsEveryClientPixelAt255) {
  const std::vector<std::uint8_t> large = ReadSourceFile("res/background.jpg");
  const std::vector<std::uint8_t> small = ReadSourceFile("res/msgbox_icons.png");
  struct Setting {
    const char* Name;
    DisplayPreferences Preferences;
  };
  struct Look {
    const char* Name;
    const std::vector<std::uint8_t>* Picture;
    int Stretch;
    int FrameStyle;
  };
  const Setting settings[] = {{"transparency off", {.Transparency = false}}, {"high contrast", HighContrast()}};
  const Look looks[] = {{"the main window's picture, stretched", &large, 1, 5},
                        {"no picture", nullptr, 0, 5},
                        {"a small picture at natural size", &small, 0, 5},
                        {"a small picture at natural size, square", &small, 0, 0}};
  const RECT client{5, 5, 284, 201};
  for (const Setting& setting : settings) {
    for (const Look& look : looks) {
      SCOPED_TRACE(std::string(setting.Name) + ", " + look.Name);
      Given = setting.Preferences;
      SetDisplayPreferencesSource(GivenPreferences);
      GraphicsRecorder recorder;
      int presents = 0;
      int translucent = -2;  // in the last present
      recorder.OnUpdate = [&](HDC source, SIZE) {
        ++presents;
        translucent = TranslucentPixels(source, client);
      };
      TestHostWindow host;
      SkinWindow skin;
      const auto expectOpaque = [&](const char* path) {
        EXPECT_GT(presents, 0) << path << ": nothing presented";
        EXPECT_EQ(translucent, 0) << path;
        presents = 0;
        translucent = -2;
      };
      SkinOptions options{.CaptionFlags = 87, .LayerAlpha = 150, .StretchPicture = look.Stretch,
                          .FrameStyle = look.FrameStyle, .FixedSize = 1};
      if (look.Picture) options.Picture = std::span<const std::uint8_t>(*look.Picture);
      skin.Create(host, options);
      SkinButton button;
      button.Create(host, "Fade", 40, 60, 140, 44);
      expectOpaque("first show");

      skin.ShowWithEffect(1);
      expectOpaque("fade-in");

      skin.Repaint();
      expectOpaque("repaint");

      skin.Repaint(std::nullopt, std::nullopt, true);
      for (int tick = 0; tick < 20 && skin.Busy != 0; ++tick) SendMessageA(host, WM_TIMER, FadeTimerId, 0);
      EXPECT_EQ(skin.Busy, 0);
      expectOpaque("a deferred repaint's fade");

      SendMessageA(host, WM_MOUSEMOVE, 0, MAKELPARAM(100, 80));
      for (int tick = 0; tick < 40 && !RecordOf(skin.WindowIndex).ControlTimers.empty(); ++tick) {
        SendMessageA(host, WM_TIMER, RecordOf(skin.WindowIndex).ControlTimers.front().Id, 0);
      }
      EXPECT_TRUE(RecordOf(skin.WindowIndex).ControlTimers.empty()) << "the hover fade did not end";
      expectOpaque("a control's fade");
    }
  }
}

// With animations off, nothing moves: a control's new look is shown at once without a fade
// timer, a deferred repaint shows its frame at once, and a close plays no effect. The
// setting is switched by the message the system sends, as a user switches it while the
// window runs; the first row shows each of these does move with animations on.
TEST_F(DisplayPreferencesTest, AnimationsOffShowEveryChangeAtOnce) {
  for (bool animations : {true, false}) {
    SCOPED_TRACE(animations ? "animations on" : "animations off");
    TestHostWindow host;
    SkinWindow skin;
    skin.Create(host, {.ThemeColour = 0xB0C8E0, .CaptionFlags = 0, .FixedSize = 1, .NoDrag = 1});
    SkinButton button;
    button.Create(host, "Fade", 40, 60, 140, 44);
    Given = {.Animations = animations};
    SendMessageA(host, WM_SETTINGCHANGE, kSetClientAreaAnimation, 0);
    StopTimersOfControl(RecordOf(skin.WindowIndex), button.Self().Serial);  // the fade of its first drawing

    SendMessageA(host, WM_MOUSEMOVE, 0, MAKELPARAM(100, 80));
    EXPECT_EQ(RecordOf(skin.WindowIndex).ControlTimers.empty(), !animations) << "a hover fade timer";
    StopTimersOfControl(RecordOf(skin.WindowIndex), button.Self().Serial);

    skin.Repaint(std::nullopt, std::nullopt, true);
    EXPECT_EQ(skin.Busy, animations ? 1 : 0) << "a fade-in";
    EXPECT_EQ(KillTimer(host, FadeTimerId) != FALSE, animations);
    skin.Busy = 0;

    skin.SetCloseEffect(2);
    skin.SetOnMessage([](HWND, UINT message, WPARAM, LPARAM) -> LRESULT { return message == WM_CLOSE ? 0 : -1; });
    SendMessageA(host, WM_CLOSE, 0, 0);
    // The effect needs a layered window: an opaque one is made layered for it.
    EXPECT_EQ((GetWindowLongPtrA(host, GWL_EXSTYLE) & WS_EX_LAYERED) != 0, animations) << "a close effect";
  }
}

// The real question to the system, against the value any program of the user can write.
TEST(AskSystemDisplayPreferences, OnlyADwordOfZeroTurnsTransparencyOff) {
  constexpr const char* kKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  struct Row {
    const char* Case;
    DWORD Type;  // 0: no value
    std::vector<BYTE> Data;
    bool Transparency;
  };
  const Row rows[] = {
      {"missing", 0, {}, true},
      {"dword 0", REG_DWORD, {0, 0, 0, 0}, false},
      {"dword 1", REG_DWORD, {1, 0, 0, 0}, true},
      {"string \"0\"", REG_SZ, {'0', 0}, true},
      {"eight zero bytes", REG_BINARY, {0, 0, 0, 0, 0, 0, 0, 0}, true},
      {"two zero bytes as a dword", REG_DWORD, {0, 0}, true},
  };
  for (const Row& row : rows) {
    RegDeleteValueA(key, "EnableTransparency");
    if (row.Type != 0) {
      RegSetValueExA(key, "EnableTransparency", 0, row.Type, row.Data.data(), static_cast<DWORD>(row.Data.size()));
    }
    const DisplayPreferences asked = AskSystemDisplayPreferences();
    EXPECT_EQ(asked.Transparency, row.Transparency) << row.Case;
    EXPECT_FALSE(asked.HighContrast) << "this system never reports high contrast";
  }
  RegDeleteValueA(key, "EnableTransparency");
  RegCloseKey(key);
}

}  // namespace
