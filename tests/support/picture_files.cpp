#include "tests/support/picture_files.h"

#include <windows.h>


namespace {

// GDI+'s PNG encoder.
constexpr CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

bool FillRect(GpGraphics* graphics, ARGB colour, int x, int y, int width, int height) {
  GpSolidFill* brush = nullptr;
  if (GdipCreateSolidFill(colour, &brush) != Ok) return false;
  const bool filled = GdipFillRectangleI(graphics, brush, x, y, width, height) == Ok;
  GdipDeleteBrush(brush);
  return filled;
}

}  // namespace

bool WriteTwoColourPng(const std::string& path, int width, int height, ARGB left, ARGB right) {
  GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok) return false;
  bool drawn = false;
  GpGraphics* graphics = nullptr;
  if (GdipGetImageGraphicsContext(bitmap, &graphics) == Ok) {
    GdipSetCompositingMode(graphics, CompositingModeSourceCopy);
    drawn = FillRect(graphics, left, 0, 0, width / 2, height) &&
            FillRect(graphics, right, width / 2, 0, width - width / 2, height);
    GdipDeleteGraphics(graphics);
  }
  // Encoded in memory, then written like any other file. The encoder is a COM object.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::string bytes;
  IStream* stream = nullptr;
  if (drawn && CreateStreamOnHGlobal(nullptr, TRUE, &stream) == S_OK) {
    HGLOBAL memory = nullptr;
    if (GdipSaveImageToStream(bitmap, stream, &kPngEncoder, nullptr) == Ok &&
        GetHGlobalFromStream(stream, &memory) == S_OK) {
      STATSTG stat{};
      stream->Stat(&stat, STATFLAG_NONAME);
      if (const void* data = GlobalLock(memory)) {
        bytes.assign(static_cast<const char*>(data), static_cast<std::size_t>(stat.cbSize.QuadPart));
        GlobalUnlock(memory);
      }
    }
    stream->Release();
  }
  GdipDisposeImage(bitmap);
  if (SUCCEEDED(com)) CoUninitialize();
  return !bytes.empty() && WriteFileBytes(path, bytes);
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(file);
  return ok;
}

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  return bytes;
}
