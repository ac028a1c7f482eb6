#include "ui/engine/gdip_image.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <utility>

#include "ui/engine/text_codec.h"

namespace {

// The time dimension of animated pictures.
GUID TimeDimension() {
  GUID guid{};
  wchar_t text[] = L"{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}";
  CLSIDFromString(text, &guid);
  return guid;
}

constexpr PROPID kFrameDelayTag = 0x5100;

constexpr WORD kTypeLong = 4;
constexpr WORD kTypeSLong = 9;

}  // namespace

GdipImage::GdipImage(const GdipImage& other) { CopyFrom(other); }

GdipImage& GdipImage::operator=(const GdipImage& other) {
  if (this != &other) {
    Dispose();
    CopyFrom(other);
  }
  return *this;
}

// A copy owns its own resources, so that either object can be released first: a picture
// decoded from memory is decoded again from a copy of its bytes (GDI+ keeps reading them),
// any other picture has its pixels copied.
void GdipImage::CopyFrom(const GdipImage& other) {
  if (!other.Handle) return;
  if (other.StreamMemory) {
    const void* bytes = GlobalLock(other.StreamMemory);
    if (bytes) {
      const std::size_t size = GlobalSize(other.StreamMemory);
      LoadFromMemory({static_cast<const std::uint8_t*>(bytes), size});
      GlobalUnlock(other.StreamMemory);
    }
    return;
  }
  if (other.PixelOwner) {
    GpBitmap* copy = nullptr;
    if (GdipCloneBitmapAreaI(0, 0, other.Width(), other.Height(), PixelFormat32bppARGB,
                             static_cast<GpBitmap*>(other.GetHandle()), &copy) == Ok) {
      Handle.Reset(copy);
    }
    return;
  }
  GpImage* copy = nullptr;
  if (GdipCloneImage(other.Handle, &copy) == Ok) Handle.Reset(copy);
}

std::uint64_t ImageContentVersion::Next() {
  // Pictures decode on other threads too; 64 bits do not wrap in any run.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

void GdipImage::Dispose() {
  // The image may still read from the stream memory: it goes first.
  Handle.Reset();
  StreamMemory.Reset();
  PixelOwner.Reset();
  Version.Renew();
}

GpImage* GdipImage::LoadFromMemory(std::span<const std::uint8_t> bytes) {
  Dispose();
  StreamMemory.Reset(GlobalAlloc(GMEM_NOT_BANKED, bytes.size()));
  if (!StreamMemory) return nullptr;
  bool loaded = false;
  if (void* block = GlobalLock(StreamMemory)) {
    if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    GlobalUnlock(StreamMemory);
    IStream* stream = nullptr;
    if (!bytes.empty() && CreateStreamOnHGlobal(StreamMemory, FALSE, &stream) == S_OK) {
      GpImage* image = nullptr;
      const bool decoded = GdipLoadImageFromStream(stream, &image) == Ok;
      Handle.Reset(image);
      loaded = decoded && Handle;
      // GDI+ holds its own reference to the stream for as long as it needs it.
      stream->Release();
    }
  }
  if (!loaded) {
    Handle.Reset();
    StreamMemory.Reset();
  }
  return Handle;
}

GpImage* GdipImage::LoadFromFile(const std::string& path) {
  Dispose();
  const std::wstring wide = AnsiToWide(path, CP_ACP);
  GpImage* image = nullptr;
  if (GdipLoadImageFromFile(wide.c_str(), &image) == Ok) Handle.Reset(image);
  return Handle;
}

bool GdipImage::CreateFromPixels(int width, int height, int stride, PixelFormat format, BYTE* pixels) {
  Dispose();
  GpBitmap* bitmap = nullptr;
  const bool ok = GdipCreateBitmapFromScan0(width, height, stride, format, pixels, &bitmap) == Ok;
  if (ok) Handle.Reset(bitmap);
  return ok;
}

GpImage* GdipImage::LoadFromIcon(HICON icon) {
  Dispose();
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return nullptr;
  // GetIconInfo made these bitmaps for this call: they go when it returns.
  const GdiBitmapOwner colourBits{info.hbmColor};
  const GdiBitmapOwner maskBits{info.hbmMask};
  BITMAP colour{};
  if (info.hbmColor) GetObjectA(info.hbmColor, sizeof colour, &colour);
  const int width = colour.bmWidth;
  const int height = colour.bmHeight;

  auto fromIcon = [&] {
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromHICON(icon, &bitmap) == Ok) Handle.Reset(bitmap);
  };

  if (colour.bmBitsPixel < 32) {
    fromIcon();
    return Handle;
  }

  // A 32-bit icon: read its pixels with the fourth byte taken as alpha. The
  // locked memory may be a temporary copy that unlocking frees, so the rows are
  // copied into a bitmap of the image's own while the lock is held.
  GdiBitmapOwner copy{static_cast<HBITMAP>(CopyImage(info.hbmColor, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR))};
  GpBitmap* owner = nullptr;
  GdipCreateBitmapFromHBITMAP(copy, nullptr, &owner);
  PixelOwner.Reset(owner);
  if (PixelOwner) {
    PixelFormat format = 0;
    GdipGetImagePixelFormat(PixelOwner, &format);
    GpRect whole{0, 0, width, height};
    BitmapData source{};
    // Bits 8-15 of a pixel format are its bits per pixel; each row is copied as
    // width four-byte pixels.
    const bool fourBytes = ((format >> 8) & 0xFF) == 32;
    if (fourBytes && GdipBitmapLockBits(PixelOwner, &whole, ImageLockModeRead, format, &source) == Ok) {
      GpBitmap* created = nullptr;
      const bool made = GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &created) == Ok;
      BitmapOwner pixels{created};
      BitmapData target{};
      if (made && GdipBitmapLockBits(pixels, &whole, ImageLockModeWrite, PixelFormat32bppARGB, &target) == Ok) {
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        for (int y = 0; y < height; ++y) {
          std::memcpy(static_cast<BYTE*>(target.Scan0) + static_cast<std::ptrdiff_t>(y) * target.Stride,
                      static_cast<const BYTE*>(source.Scan0) + static_cast<std::ptrdiff_t>(y) * source.Stride,
                      rowBytes);
        }
        if (GdipBitmapUnlockBits(pixels, &target) == Ok) Handle.Reset(pixels.Disown());
      }
      pixels.Reset();
      GdipBitmapUnlockBits(PixelOwner, &source);
    }
  }
  bool softEdge = false;
  for (int y = 0; Handle && y < height && !softEdge; ++y) {
    for (int x = 0; x < width; ++x) {
      ARGB pixel = 0;
      GdipBitmapGetPixel(static_cast<GpBitmap*>(Handle.Get()), x, y, &pixel);
      const unsigned alpha = pixel >> 24;
      if (alpha >= 1 && alpha <= 254) {
        softEdge = true;
        break;
      }
    }
  }
  copy.Reset();

  if (!softEdge) {
    Handle.Reset();
    PixelOwner.Reset();
    fromIcon();
  }
  return Handle;
}

GpImage* GdipImage::LoadFromHBitmap(HBITMAP bitmap) {
  Dispose();
  GpBitmap* image = nullptr;
  if (GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image) == Ok) Handle.Reset(image);
  return Handle;
}

int GdipImage::Width() const {
  UINT width = 0;
  if (!Handle || GdipGetImageWidth(Handle, &width) != Ok) return 0;
  return static_cast<int>(width);
}

int GdipImage::Height() const {
  UINT height = 0;
  if (!Handle || GdipGetImageHeight(Handle, &height) != Ok) return 0;
  return static_cast<int>(height);
}

ARGB GdipImage::GetPixel(int x, int y) const {
  ARGB pixel = 0;
  if (!Handle || GdipBitmapGetPixel(static_cast<GpBitmap*>(Handle.Get()), x, y, &pixel) != Ok) return 0;
  return pixel;
}

int GdipImage::FrameCount() const {
  if (!Handle) return 0;
  const GUID dimension = TimeDimension();
  UINT count = 0;
  if (GdipImageGetFrameCount(Handle, &dimension, &count) != Ok) return 0;
  return static_cast<int>(count);
}

bool GdipImage::GetFrameDelays(std::vector<std::int32_t>& delays) const {
  if (!Handle) return false;
  UINT size = 0;
  if (GdipGetPropertyItemSize(Handle, kFrameDelayTag, &size) != Ok || size < sizeof(PropertyItem)) return false;
  std::vector<std::uint8_t> buffer(size, 0);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  if (GdipGetPropertyItem(Handle, kFrameDelayTag, size, item) != Ok) return false;
  const bool usable = (item->type == kTypeLong && item->length > 0 && item->value) ||
                      (item->type == kTypeSLong && item->value);
  if (!usable) return false;
  // The value lies inside the buffer GDI+ filled; never read past it.
  const auto* value = static_cast<const std::uint8_t*>(item->value);
  const std::uint8_t* end = buffer.data() + buffer.size();
  const std::size_t available =
      value >= buffer.data() && value < end ? static_cast<std::size_t>(end - value) : 0;
  const std::size_t length = std::min<std::size_t>(item->length, available);
  delays.assign(length / 4, 0);
  std::memcpy(delays.data(), value, delays.size() * 4);
  return true;
}

bool GdipImage::SelectFrame(int index) {
  if (!Handle) return false;
  const GUID dimension = TimeDimension();
  Version.Renew();
  return GdipImageSelectActiveFrame(Handle, &dimension, static_cast<UINT>(index)) == Ok;
}

void GdipImage::RotateFlip(RotateFlipType type) {
  if (Handle) GdipImageRotateFlip(Handle, type);
  Version.Renew();
}
