#include "app/repair/canonical_directory.h"

#include <windows.h>

#include "app/repair/ide_command.h"

namespace {

// The text a path query of the system writes for `path` (a call of the form of
// GetFullPathNameA: the length without its zero when it fits, the size it needs when not,
// 0 on failure), or nothing.
template <typename Query>
std::optional<std::string> AskPath(const std::string& path, Query query) {
  std::string answer(MAX_PATH + 1, '\0');
  for (;;) {
    const DWORD length = query(path.c_str(), answer.data(), static_cast<DWORD>(answer.size()));
    if (length == 0) return std::nullopt;
    if (length < answer.size()) {
      answer.resize(length);
      return answer;
    }
    answer.resize(length + 1);
  }
}

}  // namespace

std::optional<std::string> LongPathName(const std::string& path) {
  return AskPath(path, [](const char* name, char* buffer, DWORD size) { return GetLongPathNameA(name, buffer, size); });
}

std::optional<std::string> CanonicalDirectory(const std::string& directory) {
  const std::string rooted = DriveRootedPath(directory);
  if (rooted.empty()) return std::nullopt;
  const std::optional<std::string> full = AskPath(
      rooted, [](const char* name, char* buffer, DWORD size) { return GetFullPathNameA(name, size, buffer, nullptr); });
  if (!full) return std::nullopt;
  std::optional<std::string> canonical = LongPathName(*full);
  if (!canonical) return std::nullopt;
  // GBK: a trail byte 0x5C at the end is no separator.
  if (FindLastByteGbk(*canonical, '\\') + 1 != canonical->size()) canonical->push_back('\\');
  if (!IsAbsoluteDrivePath(*canonical)) return std::nullopt;
  return canonical;
}
