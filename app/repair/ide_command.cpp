#include "app/repair/ide_command.h"

namespace {

// Width of the character starting at `pos`: 2 for a lead byte, else 1. A lead
// byte in the last position has no trail byte; stepping past it simply ends
// the scan.
constexpr std::size_t CharWidth(std::string_view text, std::size_t pos) { return IsGbkLeadByte(text[pos]) ? 2 : 1; }

constexpr std::string_view kProgramExtension = ".exe";

// The prefix that hands a path to the file system without the system's reading of it.
constexpr std::string_view kUnparsedPrefix = "\\\\?\\";

constexpr bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "X:\" or "X:/" at the start of `path`.
constexpr bool StartsWithDriveRoot(std::string_view path) {
  const bool letter = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return letter && path[1] == ':' && IsSeparator(path[2]);
}

}  // namespace

std::size_t FindByteGbk(std::string_view text, char ch, std::size_t from) {
  for (std::size_t pos = from; pos < text.size(); pos += CharWidth(text, pos)) {
    if (text[pos] == ch) return pos;
  }
  return std::string_view::npos;
}

std::size_t FindLastByteGbk(std::string_view text, char ch) {
  std::size_t found = std::string_view::npos;
  for (std::size_t pos = 0; pos < text.size(); pos += CharWidth(text, pos)) {
    if (text[pos] == ch) found = pos;
  }
  return found;
}

std::string ExtractProgramPath(std::string_view command) {
  const std::size_t open = FindByteGbk(command, '"');
  const std::size_t blank = FindByteGbk(command, ' ');
  // A program path written without quotes ends at its first blank, even when a quoted
  // argument follows ("C:\IDE\e.exe "%1""): the quotes belong to the argument then.
  const bool unquotedProgram = blank != std::string_view::npos && blank > 0 && blank < open;
  if (open != std::string_view::npos && !unquotedProgram) {
    const std::size_t close = FindByteGbk(command, '"', open + 1);
    if (close == std::string_view::npos) return {};
    return std::string(command.substr(open + 1, close - open - 1));
  }
  return std::string(command.substr(0, blank));
}

std::string ResolveProgramPath(std::string_view command, const std::function<bool(const std::string&)>& isFile) {
  std::string firstWord = ExtractProgramPath(command);
  // The name Windows looks for: with ".exe" when the candidate's name has no extension.
  const auto programOf = [](std::string candidate) {
    if (!HasExtension(candidate)) candidate.append(kProgramExtension);
    return candidate;
  };
  const std::size_t open = FindByteGbk(command, '"');
  const std::size_t blank = FindByteGbk(command, ' ');
  const bool unquotedWithBlank = blank != std::string_view::npos && blank > 0 && blank < open;
  if (!unquotedWithBlank) {
    if (firstWord.empty() || HasExtension(firstWord) || isFile(firstWord)) return firstWord;
    std::string program = programOf(firstWord);
    return isFile(program) ? program : firstWord;
  }
  // No file name holds a quote: candidates end before the first one.
  const std::string_view unquoted = command.substr(0, open);
  for (std::size_t at = blank; at != std::string_view::npos; at = FindByteGbk(unquoted, ' ', at + 1)) {
    std::string candidate = programOf(std::string(unquoted.substr(0, at)));
    if (isFile(candidate)) return candidate;
  }
  if (open == std::string_view::npos) {
    std::string whole = programOf(std::string(command));
    if (isFile(whole)) return whole;
  }
  return firstWord;
}

bool HasExtension(std::string_view path) {
  std::size_t nameStart = 0;
  for (char separator : {'\\', '/'}) {
    const std::size_t at = FindLastByteGbk(path, separator);
    if (at != std::string_view::npos && at + 1 > nameStart) nameStart = at + 1;
  }
  const std::size_t dot = FindLastByteGbk(path.substr(nameStart), '.');
  return dot != std::string_view::npos && nameStart + dot + 1 < path.size();
}

bool IsAbsoluteDrivePath(std::string_view path) {
  if (!StartsWithDriveRoot(path)) return false;
  // Each part between separators; GBK trail bytes are never separators.
  std::size_t start = 3;
  while (start < path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) end += CharWidth(path, end);
    if (end > path.size()) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string DriveRootedPath(std::string_view path) {
  if (path.substr(0, kUnparsedPrefix.size()) == kUnparsedPrefix) path.remove_prefix(kUnparsedPrefix.size());
  return StartsWithDriveRoot(path) ? std::string(path) : std::string();
}

std::string DirectoryOfPath(std::string_view path) {
  const std::size_t backslash = FindLastByteGbk(path, '\\');
  const std::size_t slash = FindLastByteGbk(path, '/');
  std::size_t last = backslash;
  if (slash != std::string_view::npos && (last == std::string_view::npos || slash > last)) last = slash;
  if (last == std::string_view::npos) return {};
  return std::string(path.substr(0, last + 1));
}
