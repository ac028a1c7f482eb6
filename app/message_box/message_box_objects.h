// The objects of the skinned message box. There is one box at a time: they live for the
// whole run and are re-attached to every new box window.
#pragma once

#include <memory>

#include "ui/controls/skin_button.h"
#include "ui/controls/skin_label.h"
#include "ui/engine/gdip_image.h"
#include "ui/window/skin_window.h"

extern std::unique_ptr<SkinWindow> MessageBoxSkin;  // reused by every message box
extern std::unique_ptr<SkinLabel> MessageBoxLabel;  // the text of the box
extern std::unique_ptr<SkinButton> MessageBoxButton1;  // the box's buttons, right to left
extern std::unique_ptr<SkinButton> MessageBoxButton2;
extern std::unique_ptr<SkinButton> MessageBoxButton3;
extern GdipImage MessageBoxBackdrop;  // the box's copy of its owner's background picture
extern int MessageBoxResult;          // result code of the box shown last
