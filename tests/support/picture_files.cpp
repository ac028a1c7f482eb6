#include "tests/support/picture_files.h"

#include <windows.h>

#include <array>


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

std::uint32_t Crc32(std::string_view bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void PutBig32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char* type, std::string_view data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  std::string typed(type);
  typed.append(data);
  out.append(typed);
  PutBig32(out, Crc32(typed));
}

// Bits into bytes, least significant first, as deflate packs them.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  // A Huffman code: its bits go most significant first.
  void Code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  void Bit(std::uint32_t bit) {
    current_ |= bit << used_;
    if (++used_ == 8) Flush();
  }
  void Flush() {
    if (used_ == 0) return;
    out_.push_back(static_cast<char>(current_));
    current_ = 0;
    used_ = 0;
  }

 private:
  std::string& out_;
  std::uint32_t current_ = 0;
  int used_ = 0;
};

// A zlib stream of `count` zero bytes: one block with the fixed codes, a literal zero and
// then copies of 258 bytes from one byte back.
std::string ZlibZeros(std::uint64_t count) {
  std::string out = "\x78\x01";
  BitWriter bits(out);
  bits.Bit(1);  // final block
  bits.Bit(1);  // fixed codes (type 01, low bit first)
  bits.Bit(0);
  const auto literalZero = [&] { bits.Code(0x30, 8); };
  std::uint64_t left = count;
  if (left > 0) {
    literalZero();
    --left;
  }
  for (; left >= 258; left -= 258) {
    bits.Code(0xC5, 8);  // length 258 (code 285)
    bits.Code(0, 5);     // distance 1
  }
  for (; left > 0; --left) literalZero();
  bits.Code(0, 7);  // end of block
  bits.Flush();
  const std::uint32_t adler = (static_cast<std::uint32_t>(count % 65521) << 16) | 1;
  PutBig32(out, adler);
  return out;
}

}  // namespace

std::string BlankPng(std::uint32_t width, std::uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBig32(header, width);
  PutBig32(header, height);
  header.append("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, deflate, no filter, not interlaced
  PutChunk(png, "IHDR", header);
  // Every row: filter byte 0 and its pixels, all zero.
  PutChunk(png, "IDAT", ZlibZeros(std::uint64_t{height} * (1 + 4ull * width)));
  PutChunk(png, "IEND", {});
  return png;
}

bool WriteBlankPng(const std::string& path, std::uint32_t width, std::uint32_t height) {
  return WriteFileBytes(path, BlankPng(width, height));
}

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
