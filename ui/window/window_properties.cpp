// Window property operations.
#include "ui/window/window_properties.h"

#include "ui/window/skin_window.h"

void LayoutCaptionButtons(SkinWindow&, int) {}
