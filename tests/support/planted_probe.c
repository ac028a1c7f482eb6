/* A program that imports at load time each system DLL the test plants a copy of: started
   beside the copies, it shows whether they are the ones loaded. It calls nothing. */
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>
#include <uxtheme.h>

int WINAPI GdiplusStartup(ULONG_PTR* token, const void* input, void* output);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR arguments, int show) {
  (void)instance;
  (void)previous;
  (void)show;
  /* Never true: the imports are kept without being called. */
  if (arguments == NULL) {
    volatile FARPROC imports[] = {(FARPROC)AlphaBlend, (FARPROC)InitCommonControlsEx, (FARPROC)OpenThemeData,
                                  (FARPROC)LresultFromObject, (FARPROC)GdiplusStartup};
    return imports[0] != NULL;
  }
  return 0;
}
