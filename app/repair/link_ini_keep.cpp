#include "app/repair/link_ini_keep.h"

#include <array>
#include <optional>
#include <unordered_set>
#include <vector>

#include "app/repair/ide_command.h"

namespace {

// The settings the template documents with a commented entry of their own.
constexpr std::array<std::string_view, 7> kCommentedSettings = {
    "linker_type",      "output_file",
    "extra_args",       "show_command_line",
    "stop_if_too_many_errors", "retain_intermediate_files",
    "show_warning",
};

constexpr std::string_view kLinkerSetting = "linker";
constexpr std::string_view kSection = "linker";
constexpr std::string_view kLineEnd = "\r\n";
constexpr unsigned char kNoCharacter = 0xFF;

// What the system's profile reader, through which the IDE reads link.ini, skips around
// names, section names and lines: blanks, tabs, CR, LF, vertical tabs, form feeds and the
// DOS end-of-file mark Ctrl-Z.
constexpr char kEndOfFileMark = '\x1A';
bool IsProfileSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == kEndOfFileMark; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && IsProfileSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsProfileSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The lines of `text`, without their ends (CR LF, lone CR or lone LF). A text that ends with
// a line end has no empty line after it.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

// The name of a section header as the profile reader finds it: a line that starts with "["
// after spaces, named by what lies before its last "]" (so "[linker]x]" is "linker]x"), or
// nothing.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = TrimSpaces(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = FindLastByteGbk(line, ']');
  if (close == std::string_view::npos || close == 0) return std::nullopt;
  return TrimSpaces(line.substr(1, close - 1));
}

struct Entry {
  std::string_view Name;
  std::string_view Line;
  bool Active = false;  // "name=value"; a bare name has no value but hides later ones
};

// The entry of a line as the profile reader finds it, or nothing for a comment, a blank
// line or an empty name. A line without "=" is a name of its own, without a value.
std::optional<Entry> EntryOf(std::string_view line) {
  const std::string_view trimmed = TrimSpaces(line);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  const std::size_t equals = FindByteGbk(trimmed, '=');
  const std::string_view name = TrimSpaces(trimmed.substr(0, equals));
  if (name.empty()) return std::nullopt;
  return Entry{name, line, equals != std::string_view::npos};
}

// The active entries of the first [linker] section, the first of each name only: an entry
// hidden by an earlier one of its name, with a value or not, is not what the IDE reads.
std::vector<Entry> LinkerEntries(std::string_view text) {
  std::vector<Entry> seen;
  std::unordered_set<std::string> names;
  bool inSection = false;
  bool sectionSeen = false;
  for (std::string_view line : SplitLines(text)) {
    if (const std::optional<std::string_view> section = SectionName(line)) {
      if (inSection) break;
      inSection = !sectionSeen && SameName(*section, kSection);
      sectionSeen = sectionSeen || inSection;
      continue;
    }
    if (!inSection) continue;
    const std::optional<Entry> entry = EntryOf(line);
    if (!entry) continue;
    // A set of the names seen: a file of the largest size may hold a few hundred thousand.
    std::string lowered(entry->Name);
    for (char& c : lowered) c = Lower(c);
    if (names.insert(std::move(lowered)).second) seen.push_back(*entry);
  }
  std::vector<Entry> entries;
  for (const Entry& entry : seen) {
    if (entry.Active) entries.push_back(entry);
  }
  return entries;
}

// The template line ";<setting>=..." of a commented setting, by its index in SplitLines.
std::optional<std::size_t> CommentedLine(const std::vector<std::string_view>& lines, std::string_view setting) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.size() > setting.size() + 1 && line.front() == ';' && line.substr(1, setting.size()) == setting &&
        line[setting.size() + 1] == '=')
      return i;
  }
  return std::nullopt;
}

bool IsCommentedSetting(std::string_view name, std::string_view* setting) {
  for (std::string_view known : kCommentedSettings) {
    if (SameName(name, known)) {
      *setting = known;
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsGbkText(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF" || bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
    return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0) return false;
    if (!IsGbkLeadByte(bytes[i])) {
      // 0x80 is the euro sign; 0xFF is no character of the code page.
      if (byte == kNoCharacter) return false;
      continue;
    }
    if (i + 1 == bytes.size()) return false;
    const auto trail = static_cast<unsigned char>(bytes[++i]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  }
  return true;
}

std::string KeepUserEntries(std::string_view templateText, std::string_view oldFile) {
  std::string text(templateText);
  if (oldFile.empty() || oldFile.size() > kMaxOldLinkIniSize || !IsGbkText(oldFile)) return text;
  const std::vector<Entry> entries = LinkerEntries(oldFile);
  if (entries.empty()) return text;

  // The template's lines: views into `text`, which is rebuilt into `kept` below.
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.empty()) return text;
  std::vector<std::string_view> replaced(lines.begin(), lines.end());
  std::vector<std::string_view> appended;
  // The file written is the old file of the next repair: it stays within the size that is
  // mined, or the next repair would drop every entry. An entry that would not fit is left out.
  std::size_t size = text.size();
  for (const Entry& entry : entries) {
    if (SameName(entry.Name, kLinkerSetting)) continue;
    std::string_view setting;
    if (IsCommentedSetting(entry.Name, &setting)) {
      if (const std::optional<std::size_t> at = CommentedLine(lines, setting)) {
        const std::size_t grown = size - replaced[*at].size() + entry.Line.size();
        if (grown > kMaxOldLinkIniSize) continue;
        size = grown;
        replaced[*at] = entry.Line;
        continue;
      }
    }
    if (size + entry.Line.size() + kLineEnd.size() > kMaxOldLinkIniSize) continue;
    size += entry.Line.size() + kLineEnd.size();
    appended.push_back(entry.Line);
  }
  if (appended.empty() && replaced == lines) return text;

  std::string kept;
  kept.reserve(text.size() + oldFile.size() + appended.size() * kLineEnd.size());
  // The last template line is the final empty one: the appended entries come before it.
  for (std::size_t i = 0; i + 1 < replaced.size(); ++i) kept.append(replaced[i]).append(kLineEnd);
  for (std::string_view line : appended) kept.append(line).append(kLineEnd);
  kept.append(replaced.back()).append(kLineEnd);
  return kept;
}
