// Keeps the message box's buttons at the bottom right when the box changes size.
#include <memory>

#include "app/message_box/message_box_metrics.h"
#include "app/message_box/message_box_objects.h"
#include "app/message_box/message_box_routines.h"

void LayoutMessageBoxButtons(HWND, int width, int height) {
  const std::unique_ptr<SkinButton>* buttons[] = {&MessageBoxButton1, &MessageBoxButton2, &MessageBoxButton3};
  for (int n = 1; n <= 3; ++n) {
    SkinButton* button = buttons[n - 1]->get();
    if (!button || button->GetId() == 0) continue;
    button->Move(static_cast<float>(MessageBoxLaidOutButtonX(width, n)), static_cast<float>(MessageBoxButtonY(height)));
  }
}
