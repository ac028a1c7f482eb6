// A control's look as composed over its window's base layer, kept to be shown again.
#pragma once

#include <string>

#include "ui/model/surface.h"

struct ControlLook {
  std::string Key;  // the look, the base layer's generation and the control's pixels
  Surface Pixels;   // the control's covering pixels of the frame, as composed
};
