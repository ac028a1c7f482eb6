// SkinButton: the drawn push button. Its glass face changes with the state (disabled,
// normal, hover, pressed, focused) and fades each new look in over the old one. An "&" in
// the caption marks the access key: it is not drawn, the key is underlined, and Alt with
// the key clicks the button through its window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/controls/skin_control.h"
#include "ui/engine/dpi_scaled_font.h"
#include "ui/engine/gdip_font.h"
#include "ui/engine/gdip_image.h"
#include "ui/engine/gdiplus_api.h"

// Fade start levels of the looks: hover fades in from further down than the others.
inline constexpr int kButtonHoverFadeStart = 153;
inline constexpr int kButtonFadeStart = 204;

// What SkinButton::Create takes besides the caption and the rectangle; anything absent
// keeps the button's default.
struct ButtonOptions {
  std::optional<ARGB> TextColour;       // black alpha 210
  std::optional<std::string> FontName;  // with size and style absent too: the default font
  std::optional<float> FontSize;        // 12, pixels at 96 DPI (scaled to the window's DPI)
  std::optional<int> FontStyle;         // 0, regular
  std::optional<int> TextEffect;        // none
  std::optional<int> Rounded;           // the host window's frame style (0: square corners)
  std::optional<int> Visible;           // 1
};

// Tells `window` the access key of control `controlId`: the byte after the first "&" of
// `text` (0, which removes the control's key, when the "&" ends the text). A text without
// "&" sends nothing, so a key registered earlier stays. True when the window took it.
bool RegisterAccelerator(HWND window, int controlId, std::string_view text);

class SkinButton : public SkinControl {
 public:
  SkinButton() = default;
  // A copy is not registered and gets a font of its own when the original has one: each
  // object deletes its own. There is no move: the window's record may name the source.
  // A button that goes while registered leaves its window from the base destructor, after
  // its own members are gone; that sends it nothing (it is no longer live) and repaints
  // only the other controls.
  SkinButton(const SkinButton& other) = default;
  SkinButton& operator=(const SkinButton& other) = default;

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int windowIndex, int controlIndex,
                        int present) override;

  // Registers the button on `host`, registers its access key and draws it when visible;
  // returns its ControlId (0 when `host` is not a skinned window).
  int Create(HWND host, std::string_view caption, int x, int y, int width, int height,
             const ButtonOptions& options = {});
  // Stores a given caption, registers its access key and redraws; returns the caption.
  std::string Caption(std::optional<std::string> text = std::nullopt);

  // The caption without its access-key marks; a push button; "Alt+" and the access key.
  std::string AccessibleName() const override;
  long AccessibleRole() const override;
  std::string AccessibleShortcut() const override;

  // The default font, or the button's own, at the window's DPI.
  GpFont* GetFont() const;
  bool HasOwnFont() const { return static_cast<bool>(OwnFont); }
  ARGB GetTextColour() const { return TextColour; }
  int GetTextEffect() const { return TextEffect; }
  int IsRounded() const { return Rounded; }
  int GetFadeLevel() const { return FadeLevel; }
  int GetLastMessage() const { return LastMessage; }

 private:
  // Draws the face of `state` into the frame surface, or shows it from the looks kept.
  void DrawLook(WindowRecord& window, const ControlRef& self, const RectF& rect, int state, bool focused);
  // Draws the look the message asks for, unless the button shows it already.
  void Paint(UINT message, const ControlRef& self, int present);
  void EndFade() override;

  int LastMessage = 0;  // the last of WM_PAINT and the left-button mouse messages drawn
  GdipImage Icon;       // no picture is ever loaded into it: nothing is drawn for it
  std::string CaptionText;
  DpiScaledFont OwnFont;  // empty: the default font
  int TextEffect = 0;
  int FadeLevel = 0;
  ARGB TextColour = 0xD2000000u;  // black alpha 210
  int Rounded = 0;
};
