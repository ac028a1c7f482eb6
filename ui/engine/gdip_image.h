// GdipImage: the owner of one GDI+ image, loaded from memory, a file, an icon, a GDI
// bitmap or raw pixels, with size, pixel and animation-frame queries.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/engine/gdiplus_api.h"
#include "ui/engine/gdiplus_owners.h"
#include "ui/engine/win32_owners.h"

// A number no other content of any image was given. A moved-from image takes a new one:
// the content went with the move.
struct ImageContentVersion {
  std::uint64_t Value = Next();
  ImageContentVersion() = default;
  ImageContentVersion(const ImageContentVersion&) : Value(Next()) {}
  ImageContentVersion& operator=(const ImageContentVersion&) {
    Value = Next();
    return *this;
  }
  ImageContentVersion(ImageContentVersion&& other) noexcept : Value(other.Value) { other.Renew(); }
  ImageContentVersion& operator=(ImageContentVersion&& other) noexcept {
    Value = other.Value;
    other.Renew();
    return *this;
  }
  void Renew() { Value = Next(); }
  static std::uint64_t Next();
};

class GdipImage {
 public:
  GdipImage() = default;
  ~GdipImage() { Dispose(); }  // the image before the memory it may read from
  GdipImage(const GdipImage& other);  // an independent copy of the picture (Clone)
  GdipImage& operator=(const GdipImage& other);
  // A move frees what the target held in the order of Dispose (the fields' order).
  GdipImage(GdipImage&& other) noexcept = default;
  GdipImage& operator=(GdipImage&& other) noexcept = default;

  GdipImage Clone() const { return GdipImage(*this); }

  // Frees the stream memory, the image and the pixel owner; each is skipped when absent.
  void Dispose();

  // Decodes `bytes` (any format GDI+ reads). Returns the image handle, 0 on failure, in
  // which case the object is empty (a previous picture is gone either way).
  GpImage* LoadFromMemory(std::span<const std::uint8_t> bytes);
  GpImage* LoadFromFile(const std::string& path);
  bool CreateFromPixels(int width, int height, int stride = 0, PixelFormat format = PixelFormat32bppARGB,
                        BYTE* pixels = nullptr);
  // Keeps the soft edges of 32-bit icons that carry alpha; others go through GDI+'s own conversion.
  GpImage* LoadFromIcon(HICON icon);
  GpImage* LoadFromHBitmap(HBITMAP bitmap);

  GpImage* GetHandle() const { return Handle.Get(); }
  // Takes `handle` over without releasing the image held before (its holder keeps it).
  void SetHandle(GpImage* handle) {
    Handle.Disown();
    Handle.Reset(handle);
    Version.Renew();
  }
  // Tells one content of this object from every other it or any image had: it changes with
  // every load, dispose, hand-over, frame selection and turn, and is never given twice.
  std::uint64_t ContentVersion() const { return Version.Value; }

  int Width() const;
  int Height() const;
  ARGB GetPixel(int x, int y) const;

  int FrameCount() const;
  // Frame delays in hundredths of a second; false (and `delays` unchanged) when the
  // picture has none.
  bool GetFrameDelays(std::vector<std::int32_t>& delays) const;
  bool SelectFrame(int index);
  void RotateFlip(RotateFlipType type);

  HGLOBAL GetStreamMemory() const { return StreamMemory.Get(); }
  GpBitmap* GetPixelOwner() const { return PixelOwner.Get(); }

 private:
  void CopyFrom(const GdipImage& other);

  ImageOwner Handle;
  GlobalMemoryOwner StreamMemory;  // encoded bytes GDI+ may read while the image lives
  BitmapOwner PixelOwner;          // bitmap an alpha icon's pixels were copied from; the image owns its own
  ImageContentVersion Version;
};
