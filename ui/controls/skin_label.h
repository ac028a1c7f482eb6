// SkinLabel: drawn text in a rectangle, with an optional gradient background and outline,
// and an optional automatic choice of black or white text from the window background
// under it. It is not pressable (a press on it drags the window) and shows every change at
// once, without a fade.
#pragma once

#include <optional>
#include <string>

#include "ui/controls/skin_control.h"
#include "ui/engine/display_preferences.h"
#include "ui/engine/dpi_scaled_font.h"
#include "ui/engine/gdip_font.h"
#include "ui/engine/gdiplus_api.h"
#include "ui/render/text_drawing.h"

// Gradient mode of a label without a background.
inline constexpr int LabelNoGradient = -1;
// A gradient colour of -1: fully transparent black.
inline constexpr ARGB LabelTransparentColour = 0xFFFFFFFFu;

// What SkinLabel::Create takes besides the text and the rectangle; anything absent keeps
// the label's default.
struct LabelOptions {
  std::optional<ARGB> TextColour;      // black alpha 230
  std::optional<int> GradientMode;     // LabelNoGradient; else draw::GradientHorizontal / Vertical
  std::optional<ARGB> GradientStart;   // LabelTransparentColour
  std::optional<ARGB> GradientEnd;     // LabelTransparentColour
  std::optional<std::string> FontName; // with size and style absent too: the default font
  std::optional<float> FontSize;       // 12, pixels at 96 DPI (scaled to the window's DPI)
  std::optional<int> FontStyle;        // 0, regular
  std::optional<int> Alignment;        // AlignNearCentred
  std::optional<int> FormatFlags;      // StringFormatFlagsNoWrap
  std::optional<int> Trimming;         // none
  std::optional<int> HotkeyPrefix;     // none: an "&" is drawn like any other character
  std::optional<int> TextEffect;       // none
  std::optional<ARGB> Border;          // 0: none; else the kind-or-colour of draw::DrawOutline
  std::optional<int> Visible;          // 1
};

class SkinLabel : public SkinControl {
 public:
  SkinLabel() = default;
  // A copy is not registered and gets a font of its own when the original has one: each
  // object releases its own. There is no move: the window's record may name the source.
  // A label that goes while registered (a hidden one gets no WM_DESTROY either) leaves its
  // window from the base destructor, after its own members are gone; that sends it nothing
  // (it is no longer live) and repaints only the other controls.
  SkinLabel(const SkinLabel& other) = default;
  SkinLabel& operator=(const SkinLabel& other) = default;

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int windowIndex,
                        int controlIndex, int present) override;

  // Registers the label on `host` and draws it when visible; returns its ControlId (0 when
  // `host` is not a skinned window).
  int Create(HWND host, const std::string& text, int x, int y, int width, int height,
             const LabelOptions& options = {});

  // Each stores a given value and redraws the label; each returns the current value.
  std::string Text(std::optional<std::string> text = std::nullopt);

  // The label's text; static text.
  std::string AccessibleName() const override { return LabelText; }
  long AccessibleRole() const override;
  void SetTextColour(ARGB colour);
  ARGB GradientStart(std::optional<ARGB> value = std::nullopt);
  ARGB GradientEnd(std::optional<ARGB> value = std::nullopt);
  int GradientMode(std::optional<int> value = std::nullopt);
  // Stores a given value without redrawing: the next paint picks the colour.
  int AutoContrast(std::optional<int> value = std::nullopt);

  // The colour the text was last drawn in (automatic contrast rewrites it at every paint).
  ARGB GetTextColour() const { return TextColour; }
  // The default font, or the label's own, at the window's DPI.
  GpFont* GetFont() const;
  bool HasOwnFont() const { return static_cast<bool>(OwnFont); }

 private:
  void Paint(const ControlRef& self, int present);
  void PaintHighContrast(GpGraphics* graphics, const HighContrastColours& colours);

  std::string LabelText;
  DpiScaledFont OwnFont;  // empty: the default font
  int Alignment = AlignNearCentred;
  int FormatFlags = StringFormatFlagsNoWrap;
  int Trimming = 0;
  int HotkeyPrefix = 0;
  ARGB TextColour = 0xE6000000u;  // black alpha 230
  struct {
    int Mode = LabelNoGradient;
    ARGB Start = LabelTransparentColour;
    ARGB End = LabelTransparentColour;
  } Gradient;
  int TextEffect = 0;
  ARGB Border = 0;
  int ContrastFromBackground = 0;
};
