#include "tests/support/picture_files.h"

#include <windows.h>

#include <algorithm>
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

void PutLittle16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutBig16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
  out.push_back(static_cast<char>(v & 0xFF));
}

// LZW codes packed least significant bit first into GIF data sub-blocks.
class GifCodeWriter {
 public:
  explicit GifCodeWriter(std::string& out) : out_(out) {}
  void Code(std::uint32_t code, int width) {
    bits_ |= static_cast<std::uint64_t>(code) << used_;
    used_ += width;
    while (used_ >= 8) {
      Byte(static_cast<char>(bits_ & 0xFF));
      bits_ >>= 8;
      used_ -= 8;
    }
  }
  void Finish() {
    if (used_ > 0) Byte(static_cast<char>(bits_ & 0xFF));
    if (!block_.empty()) FlushBlock();
    out_.push_back('\0');  // block terminator
  }

 private:
  void Byte(char byte) {
    block_.push_back(byte);
    if (block_.size() == 255) FlushBlock();
  }
  void FlushBlock() {
    out_.push_back(static_cast<char>(block_.size()));
    out_.append(block_);
    block_.clear();
  }
  std::string& out_;
  std::string block_;
  std::uint64_t bits_ = 0;
  int used_ = 0;
};

// LZW data of `count` pixels of colour 0 with the smallest code size, 2: each code names
// the longest run of zeros the table holds, and adds the run one longer.
void PutZeroPixels(std::string& out, std::uint64_t count) {
  constexpr int kMinCodeSize = 2;
  constexpr std::uint32_t kClear = 1u << kMinCodeSize;
  constexpr std::uint32_t kEnd = kClear + 1;
  constexpr std::uint32_t kLastCode = 4095;
  out.push_back(static_cast<char>(kMinCodeSize));
  GifCodeWriter codes(out);
  int width = kMinCodeSize + 1;
  std::uint32_t lastCode = kEnd;  // the newest entry of the table
  std::uint64_t longestRun = 1;
  codes.Code(kClear, width);
  const auto reset = [&] {
    codes.Code(kClear, width);
    width = kMinCodeSize + 1;
    lastCode = kEnd;
    longestRun = 1;
  };
  while (count > 0) {
    const std::uint64_t run = std::min(longestRun, count);
    codes.Code(run == 1 ? 0 : kEnd + static_cast<std::uint32_t>(run - 1), width);
    count -= run;
    // The entry the decoder adds too: this run and one more zero.
    ++lastCode;
    if (run == longestRun) ++longestRun;
    if (lastCode >= (1u << width) && width < 12) ++width;
    if (lastCode == kLastCode && count > 0) reset();
  }
  codes.Code(kEnd, width);
  codes.Finish();
}

// Bits into JPEG entropy-coded bytes, most significant first, a 0xFF byte followed by a
// stuffed zero, the last byte padded with ones.
class JpegBitWriter {
 public:
  explicit JpegBitWriter(std::string& out) : out_(out) {}
  void Bits(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      current_ = static_cast<std::uint8_t>((current_ << 1) | ((value >> i) & 1));
      if (++used_ == 8) Put();
    }
  }
  void Finish() {
    while (used_ != 0) Bits(1, 1);
  }

 private:
  void Put() {
    out_.push_back(static_cast<char>(current_));
    if (current_ == 0xFF) out_.push_back('\0');
    current_ = 0;
    used_ = 0;
  }
  std::string& out_;
  std::uint8_t current_ = 0;
  int used_ = 0;
};

void PutJpegSegment(std::string& out, std::uint8_t marker, std::string_view body) {
  out.push_back('\xFF');
  out.push_back(static_cast<char>(marker));
  PutBig16(out, static_cast<std::uint32_t>(body.size() + 2));
  out.append(body);
}

}  // namespace

std::string BlankGif(std::uint32_t width, std::uint32_t height, int frames) {
  std::string gif = "GIF89a";
  PutLittle16(gif, width);
  PutLittle16(gif, height);
  gif.append("\x81\0\0", 3);  // a global table of 4 colours
  gif.append("\0\0\0\xFF\xFF\xFF\0\0\0\0\0\0", 12);
  for (int frame = 0; frame < frames; ++frame) {
    gif.append("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);  // 0.1 s, no disposal
    gif.push_back('\x2C');
    PutLittle16(gif, 0);
    PutLittle16(gif, 0);
    PutLittle16(gif, width);
    PutLittle16(gif, height);
    gif.push_back('\0');  // no local table
    PutZeroPixels(gif, std::uint64_t{width} * height);
  }
  gif.push_back('\x3B');
  return gif;
}

std::string ProgressiveJpeg(std::uint32_t width, std::uint32_t height, int components, int refinements) {
  // Every coefficient is zero: a first DC scan codes each block's difference as category 0,
  // a first AC scan each block's end of band, a DC refinement scan one zero bit a block.
  // The one Huffman code of each table is the single bit 0.
  std::string jpeg = "\xFF\xD8";
  PutJpegSegment(jpeg, 0xDB, std::string(1, '\0') + std::string(64, '\x01'));  // quantisation table 0
  std::string frame = "\x08";
  PutBig16(frame, height);
  PutBig16(frame, width);
  frame.push_back(static_cast<char>(components));
  for (int c = 1; c <= components; ++c) frame.append({static_cast<char>(c), '\x11', '\0'});
  PutJpegSegment(jpeg, 0xC2, frame);
  std::string oneCode(16, '\0');  // the number of codes of each length, 1 to 16
  oneCode[0] = 1;                  // one code of length 1
  oneCode.push_back('\0');         // for symbol 0
  PutJpegSegment(jpeg, 0xC4, std::string(1, '\x00') + oneCode);  // DC table 0
  PutJpegSegment(jpeg, 0xC4, std::string(1, '\x10') + oneCode);  // AC table 0
  const std::uint64_t blocks = ((std::uint64_t{width} + 7) / 8) * ((std::uint64_t{height} + 7) / 8);
  const auto scan = [&](int first, int count, char from, char to, char approximation, std::uint64_t bits) {
    std::string header(1, static_cast<char>(count));
    for (int c = first; c < first + count; ++c) header.append({static_cast<char>(c), '\0'});
    header.append({from, to, approximation});
    PutJpegSegment(jpeg, 0xDA, header);
    JpegBitWriter data(jpeg);
    for (std::uint64_t i = 0; i < bits; ++i) data.Bits(0, 1);
    data.Finish();
  };
  scan(1, components, 0, 0, '\x01', blocks * components);  // DC first, point transform 1
  for (int c = 1; c <= components; ++c) scan(c, 1, 1, 63, '\0', blocks);
  for (int i = 0; i < refinements; ++i) scan(1, components, 0, 0, '\x10', blocks * components);
  jpeg.append("\xFF\xD9", 2);
  return jpeg;
}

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
