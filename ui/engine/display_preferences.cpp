#include "ui/engine/display_preferences.h"

#include <optional>

#include "ui/engine/handle_owner.h"

namespace {

// Client-area animation is asked for by its number: the headers of the oldest system the
// program runs on do not have it, and that system answers with a failure.
constexpr UINT kGetClientAreaAnimation = 0x1042;

constexpr const char* kPersonalizeKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const char* kTransparencyValue = "EnableTransparency";

DisplayPreferencesSource Source = nullptr;
std::optional<DisplayPreferences> Kept;

bool HighContrastOn() {
  HIGHCONTRASTA setting{};
  setting.cbSize = sizeof setting;
  if (!SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0)) return false;
  return (setting.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

bool ClientAreaAnimationOn() {
  BOOL on = TRUE;
  if (!SystemParametersInfoA(kGetClientAreaAnimation, 0, &on, 0)) return true;
  return on != FALSE;
}

// Only a DWORD of 0 turns transparency off; a missing value, or one of another type or
// size (anyone can write it), keeps today's look.
bool TransparencyOn() {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kPersonalizeKey, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return true;
  const HandleOwner<HKEY, FreeWith<RegCloseKey>> key{opened};
  DWORD value = 1;
  DWORD type = 0;
  DWORD size = sizeof value;
  const LONG status = RegQueryValueExA(key.Get(), kTransparencyValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return true;
  return value != 0;
}

HighContrastColours SystemColours() {
  return {GetSysColor(COLOR_WINDOW),    GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE),
          GetSysColor(COLOR_BTNTEXT),   GetSysColor(COLOR_HIGHLIGHT),  GetSysColor(COLOR_HIGHLIGHTTEXT),
          GetSysColor(COLOR_GRAYTEXT),  GetSysColor(COLOR_WINDOWFRAME)};
}

DisplayPreferences Ask() { return Source ? Source() : AskSystemDisplayPreferences(); }

}  // namespace

DisplayPreferences AskSystemDisplayPreferences() {
  DisplayPreferences preferences;
  preferences.HighContrast = HighContrastOn();
  preferences.Animations = ClientAreaAnimationOn();
  preferences.Transparency = TransparencyOn();
  if (preferences.HighContrast) preferences.Colours = SystemColours();
  return preferences;
}

void SetDisplayPreferencesSource(DisplayPreferencesSource source) {
  Source = source;
  Kept = Ask();
}

const DisplayPreferences& CurrentDisplayPreferences() {
  if (!Kept) Kept = Ask();
  return *Kept;
}

bool RefreshDisplayPreferences() {
  const DisplayPreferences now = Ask();
  const bool changed = !Kept || !(*Kept == now);
  Kept = now;
  return changed;
}

std::uint32_t SystemColourArgb(COLORREF colour) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}
