// Owners of GDI and USER handles: memory DCs, GDI objects, a bitmap selected out of a DC,
// a window's own DC and windows; plus global memory blocks and kernel objects.
#pragma once

#include <windows.h>

#include "ui/engine/handle_owner.h"

struct DeleteMemoryDc {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
struct DeleteGdiObject {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
// Selects the bitmap a DC held before back into it (nothing when there is no DC).
struct SelectBackInto {
  HDC Dc = nullptr;
  void operator()(HBITMAP previous) const {
    if (Dc) SelectObject(Dc, previous);
  }
};
// GetDC's DC goes back to the window it was taken from.
struct ReleaseWindowDc {
  HWND Window = nullptr;
  void operator()(HDC dc) const { ReleaseDC(Window, dc); }
};
struct DestroyOwnedWindow {
  void operator()(HWND window) const { DestroyWindow(window); }
};
struct FreeGlobalMemory {
  void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};

// A kernel object (a file, a process, a token). An owner never holds INVALID_HANDLE_VALUE:
// a failed open is checked before the handle is handed over.
struct CloseKernelHandle {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

using MemoryDcOwner = HandleOwner<HDC, DeleteMemoryDc>;
using GdiBitmapOwner = HandleOwner<HBITMAP, DeleteGdiObject>;
using SelectedBitmapOwner = HandleOwner<HBITMAP, SelectBackInto>;
using WindowDcOwner = HandleOwner<HDC, ReleaseWindowDc>;
using WindowOwner = HandleOwner<HWND, DestroyOwnedWindow>;
using GlobalMemoryOwner = HandleOwner<HGLOBAL, FreeGlobalMemory>;
using KernelHandleOwner = HandleOwner<HANDLE, CloseKernelHandle>;
