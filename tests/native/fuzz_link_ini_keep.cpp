// libFuzzer target for the carrying of a user's link.ini entries into the repaired file.
// The input is the old file, passed as a view of libFuzzer's own buffer, so a read past its
// end is caught by AddressSanitizer. The template is the golden file.
//
// What every result must be: the template's lines, each either as it was or, at a setting
// the template comments out, an active entry of that setting; then active entries of other
// names, none of them "linker"; then the template's final empty line; every line ended by
// CR LF. Input that is not GBK text gives the template itself, and a result kept again
// stays as it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/repair/link_ini_keep.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

const std::string& Template() {
  static const std::string text = [] {
    std::ifstream in(MORVANE_GOLDEN_DIR "/link.ini", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Require(!bytes.empty());
    return bytes;
  }();
  return text;
}

// Lines split at CR LF only; a lone CR or LF inside a line fails.
std::vector<std::string_view> CrLfLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    Require(end != std::string_view::npos);
    const std::string_view line = text.substr(start, end - start);
    Require(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// What the profile reader skips around names: blanks, tabs, CR, LF, VT, FF and Ctrl-Z.
constexpr std::string_view kProfileSpaces = " \t\r\n\v\f\x1A";

// The trimmed name of an active entry line, or empty text. The lines checked come from the
// old file's [linker] section, after the template's own: their "=" is never a trail byte
// when the name before it is ASCII, which the name compared with the template's is.
std::string NameOf(std::string_view line) {
  const std::size_t first = line.find_first_not_of(kProfileSpaces);
  if (first == std::string_view::npos || line[first] == ';') return {};
  const std::size_t equals = line.find('=', first);
  if (equals == std::string_view::npos) return {};
  std::string_view name = line.substr(first, equals - first);
  while (!name.empty() && kProfileSpaces.find(name.back()) != std::string_view::npos) name.remove_suffix(1);
  return Lower(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view old(reinterpret_cast<const char*>(data), size);
  const std::string& golden = Template();
  const std::string kept = KeepUserEntries(golden, old);
  if (!IsGbkText(old)) Require(kept == golden);
  // The result is mined by the next repair: never over the bound.
  Require(kept.size() <= kMaxOldLinkIniSize);

  static const std::vector<std::string_view> templateLines = CrLfLines(golden);
  const std::vector<std::string_view> lines = CrLfLines(kept);
  Require(lines.size() >= templateLines.size());
  Require(lines.back().empty());
  for (std::size_t i = 0; i + 1 < templateLines.size(); ++i) {
    if (lines[i] == templateLines[i]) continue;
    // Only a commented setting's line gives way, to an active entry of that setting.
    const std::string_view line = templateLines[i];
    Require(line.size() > 1 && line[0] == ';' && line.find('=') != std::string_view::npos);
    Require(NameOf(lines[i]) == Lower(line.substr(1, line.find('=') - 1)));
  }
  for (std::size_t i = templateLines.size() - 1; i + 1 < lines.size(); ++i) {
    const std::string name = NameOf(lines[i]);
    Require(!name.empty() && name != "linker");
    Require(old.find(lines[i]) != std::string_view::npos);
  }
  Require(KeepUserEntries(golden, kept) == kept);
  return 0;
}
