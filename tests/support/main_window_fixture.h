// The program's main window as it is at start, for tests that drive the whole program in
// their own process.
#pragma once

#include <windows.h>

// Makes the program's globals, creates its main window and shows it without taking the
// focus, and lets it paint. The window, or null when it could not be made.
HWND OpenMainWindowAsAtStart();

// Destroys `window` when it is still there and frees the globals, as at exit.
void CloseMainWindowAsAtExit(HWND window);
