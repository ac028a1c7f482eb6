// Owners of GDI and USER handles: memory DCs, GDI objects, a bitmap selected out of a DC,
// a window's own DC and windows; plus global memory blocks and kernel objects.
#pragma once

#include <windows.h>

#include "ui/engine/handle_owner.h"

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

using MemoryDcOwner = HandleOwner<HDC, FreeWith<DeleteDC>>;
using GdiBitmapOwner = HandleOwner<HBITMAP, FreeWith<DeleteObject>>;
using SelectedBitmapOwner = HandleOwner<HBITMAP, SelectBackInto>;
using WindowDcOwner = HandleOwner<HDC, ReleaseWindowDc>;
using WindowOwner = HandleOwner<HWND, FreeWith<DestroyWindow>>;
using GlobalMemoryOwner = HandleOwner<HGLOBAL, FreeWith<GlobalFree>>;
// A kernel object (a file, a process, a token). An owner never holds INVALID_HANDLE_VALUE:
// a failed open is checked before the handle is handed over.
using KernelHandleOwner = HandleOwner<HANDLE, FreeWith<CloseHandle>>;
