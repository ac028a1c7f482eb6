/*
 * Starts the engine. GDI+ comes first, since the default font and the caption sprite are GDI+
 * objects. Then come the system version, the default font and timer period, the caption sprite
 * from embedded bytes, the skin window class and the common controls used for tooltips.
 */
#include "ui/engine/engine_startup.h"

#include <windows.h>

#include <commctrl.h>

#include "res/resource_ids.h"
#include "ui/engine/dpi_scale.h"
#include "ui/engine/embedded_resource.h"
#include "ui/engine/engine_globals.h"
#include "ui/engine/font_helpers.h"
#include "ui/engine/skin_class.h"
#include "ui/engine/system_routine.h"

int EngineStartup() {
  EngineInitialise(1);
  return 0;
}

void EngineInitialise(int gdiplusVersion) {
  GdiplusStartupInput input;
  input.GdiplusVersion = static_cast<UINT32>(gdiplusVersion);
  input.DebugEventCallback = nullptr;
  input.SuppressBackgroundThread = FALSE;
  input.SuppressExternalCodecs = FALSE;
  GdiplusStartup(&GdiplusToken, &input, nullptr);

  OsMajorVersion = ReadOsMajorVersion();
  DefaultFonts.Reset(CreateDefaultFont());
  // At 96 DPI, At hands back the design font itself, so DefaultFont stays owned by DefaultFonts
  // and is null when no face was usable.
  DefaultFont = DefaultFonts.At(kDesignDpi);
  DefaultTimerInterval = 80;

  // A repeated call reuses the object; LoadFromMemory disposes the old picture first.
  if (!CaptionButtonSprite) CaptionButtonSprite = std::make_unique<GdipImage>();
  CaptionButtonSprite->LoadFromMemory(EmbeddedResourceBytes(IDR_CAPTION_SPRITE_PNG));

  RegisterSkinClass(PassThroughWindowProc);

  // The tooltip windows of skinned windows are common controls.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
}

int ReadOsMajorVersion() {
  // RtlGetVersion is not subject to the manifest-based version lie of GetVersionEx.
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  const auto getVersion = FindLoadedRoutine<RtlGetVersionFn>("ntdll.dll", "RtlGetVersion");
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  // A status of 0 is success; in every other case the version reads as 0.
  if (getVersion && getVersion(&info) == 0) return static_cast<int>(info.dwMajorVersion);
  return 0;
}
