// SkinCaptionButton: one button of a skinned window's caption bar (close, maximise or
// restore, minimise, and the free buttons the application handles itself). It draws
// frames of the shared caption-button sprite and fades between its looks.
#pragma once

#include <optional>

#include "ui/controls/skin_control.h"
#include "ui/model/window_state.h"

// The looks of a caption button, in the order the sprite holds them.
enum class CaptionLook : int { Normal = 0, Hover = 1, Pressed = 2 };

// The rectangle of the caption-button sprite that shows a button of `type` in `look`; the
// maximise button shows its restore glyph while the window is maximised (`zoomed`). None
// for a type that is no caption button. `percent` names the sheet (CaptionSpritePercent):
// the 100 % sheet's frames, or those of the sheet drawn for 125, 150 or 200 %.
std::optional<RectF> CaptionSpriteFrame(int type, CaptionLook look, bool zoomed, int percent = 100);

class SkinCaptionButton : public SkinControl {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int windowIndex,
                        int controlIndex, int present) override;
  // Registers the button on `host` and draws it when visible; returns its ControlId.
  int Create(HWND host, int x, int y, int width, int height, int type, int visible = 1);
  // The CaptionFlags bit the button was made for (CaptionClose, CaptionMaximise, ...).
  int GetButtonType() const { return ButtonType; }

  // Named by its kind ("关闭", "最大化"/"还原", "最小化", "换肤"; the others by their tip);
  // a push button.
  std::string AccessibleName() const override;
  long AccessibleRole() const override;

  int LastMessage = 0;  // the last message handled (a disabled button's mouse input is not)
  int FadeLevel = 0;
  int ButtonType = 0;

 private:
  // Draws `look` of the button and starts its fade from `fadeLevel`.
  void PaintLook(CaptionLook look, int fadeLevel, const ControlRef& self, int present);
  // Posts the window command of the button's type.
  void RunCommand(HWND window) const;
  void EndFade() override;
};
