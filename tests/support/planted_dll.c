/* A DLL planted beside the program under the name of a system DLL (PLANTED_NAME). Loaded,
   it leaves a file named after itself in the folder that MORVANE_PLANTED_MARKERS names. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reserved;
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("MORVANE_PLANTED_MARKERS", path, MAX_PATH);
  if (length == 0 || length + sizeof "\\" PLANTED_NAME ".loaded" > MAX_PATH) return TRUE;
  lstrcatA(path, "\\" PLANTED_NAME ".loaded");
  HANDLE marker = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
  return TRUE;
}
