// How a skinned window follows the user's display settings while it runs.
#include <cstring>

#include "ui/engine/display_preferences.h"
#include "ui/window/skin_window.h"

namespace {

// The area name the system sends with a change of the colour scheme, transparency included.
constexpr char kColourSetArea[] = "ImmersiveColorSet";

// The system hands the area's name over as a string of its own; an absent one is none.
bool NamesColourSet(LPARAM area) {
  return area != 0 && std::strncmp(reinterpret_cast<const char*>(area), kColourSetArea, sizeof kColourSetArea) == 0;
}

}  // namespace

void SkinWindow::HandleDisplaySettingChange(UINT message, WPARAM wParam, LPARAM lParam) {
  RefreshDisplayPreferences();
  // Every window rebuilds on these, not only the first to see the answer change: the kept
  // answer is shared by all of them.
  const bool changesLook = message != WM_SETTINGCHANGE || wParam == SPI_SETHIGHCONTRAST || NamesColourSet(lParam);
  if (!changesLook) return;
  // The theme colour stays as it is (the message box's is its owner's).
  Repaint(std::nullopt, static_cast<int>(ThemeColour), false);
}
