// libFuzzer target for the open-command parser, the program path resolver and
// the directory split.
// The input is passed as a view of libFuzzer's own buffer, so a read past its
// end is caught by AddressSanitizer. Results are compared with a plain
// reference that marks the trail bytes first and then searches.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/repair/ide_command.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Code page 936's own rule (IsDBCSLeadByteEx): only 0x81-0xFE lead a two-byte character;
// 0x80 (the euro sign) and 0xFF stand alone.
bool LeadsTwoBytes(unsigned char byte) { return byte > 0x80 && byte < 0xFF; }

// IsTrail[i]: byte i is the second byte of a two-byte character.
std::vector<bool> TrailMask(std::string_view text) {
  std::vector<bool> isTrail(text.size(), false);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isTrail[i] && LeadsTwoBytes(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) isTrail[i + 1] = true;
  }
  return isTrail;
}

std::size_t ReferenceFind(std::string_view text, const std::vector<bool>& isTrail, char ch, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == ch && !isTrail[i]) return i;
  }
  return std::string_view::npos;
}

std::string ReferencePath(std::string_view command) {
  const std::vector<bool> isTrail = TrailMask(command);
  const std::size_t q = ReferenceFind(command, isTrail, '"', 0);
  const std::size_t firstBlank = ReferenceFind(command, isTrail, ' ', 0);
  const bool programBeforeQuote = firstBlank != std::string_view::npos && firstBlank > 0 && firstBlank < q;
  if (q != std::string_view::npos && !programBeforeQuote) {
    const std::size_t r = ReferenceFind(command, isTrail, '"', q + 1);
    return r == std::string_view::npos ? std::string() : std::string(command.substr(q + 1, r - q - 1));
  }
  const std::size_t s = ReferenceFind(command, isTrail, ' ', 0);
  return std::string(s == std::string_view::npos ? command : command.substr(0, s));
}

std::string ReferenceDirectory(std::string_view path) {
  const std::vector<bool> isTrail = TrailMask(path);
  for (std::size_t i = path.size(); i-- > 0;) {
    if ((path[i] == '\\' || path[i] == '/') && !isTrail[i]) return std::string(path.substr(0, i + 1));
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view command(reinterpret_cast<const char*>(data), size);
  if (size > 0) Require(IsGbkLeadByte(command[0]) == LeadsTwoBytes(data[0]));

  const std::string path = ExtractProgramPath(command);
  Require(path == ReferencePath(command));

  const std::string directory = DirectoryOfPath(command);
  Require(directory == ReferenceDirectory(command));
  Require(DirectoryOfPath(directory) == directory);
  Require(DirectoryOfPath(path) == ReferenceDirectory(path));

  // With every candidate a file, the first one asked is the answer; with none, the first word.
  std::vector<std::string> asked;
  const std::string resolved = ResolveProgramPath(command, [&](const std::string& candidate) {
    asked.push_back(candidate);
    return true;
  });
  Require(asked.empty() ? resolved == path : resolved == asked.front());
  // Each candidate is the start of the command or the first word, as written or, when that
  // has no extension, with ".exe" appended.
  for (const std::string& candidate : asked) {
    const auto written = [&](std::string_view name) { return command.substr(0, name.size()) == name || name == path; };
    const std::string_view stem = std::string_view(candidate).substr(0, candidate.size() >= 4 ? candidate.size() - 4 : 0);
    const bool appended = candidate.size() >= 4 && candidate.ends_with(".exe") && !HasExtension(stem);
    Require(written(candidate) || (appended && written(stem)));
  }
  Require(ResolveProgramPath(command, [](const std::string&) { return false; }) == path);
  return 0;
}
