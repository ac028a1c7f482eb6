// Keeps the message box's buttons at the bottom right when the box changes size.
#include <cmath>
#include <memory>

#include "app/message_box/message_box_metrics.h"
#include "app/message_box/message_box_objects.h"
#include "app/message_box/message_box_routines.h"
#include "ui/model/window_model.h"

void LayoutMessageBoxButtons(HWND box, int width, int height) {
  // The size is in pixels; the buttons take design values. A scale of 100 % or more turns
  // every design size into a distinct pixel size, so the design size comes back exactly.
  const int dpi = DpiOf(WindowIndexOf(box));
  if (dpi != kDesignDpi) {
    width = static_cast<int>(std::lround(width * static_cast<double>(kDesignDpi) / dpi));
    height = static_cast<int>(std::lround(height * static_cast<double>(kDesignDpi) / dpi));
  }
  const std::unique_ptr<SkinButton>* buttons[] = {&MessageBoxButton1, &MessageBoxButton2, &MessageBoxButton3};
  for (int n = 1; n <= 3; ++n) {
    SkinButton* button = buttons[n - 1]->get();
    if (!button || button->GetId() == 0) continue;
    button->Move(static_cast<float>(MessageBoxLaidOutButtonX(width, n)), static_cast<float>(MessageBoxButtonY(height)));
  }
}
