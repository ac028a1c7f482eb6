/*
 * Maps a path on the system drive to its copy in the store: the store folder, a backslash, then
 * the path after its "X:\". Any other shape of path, another drive or an empty store yields
 * nothing.
 */
#include "app/repair/virtual_store_path.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::optional<std::string> VirtualStorePath(std::string_view path, std::string_view virtualStore,
                                            std::string_view systemDrive) {
  if (virtualStore.empty() || path.size() < 4 || !IsDriveLetter(path[0]) || path[1] != ':' || !IsSeparator(path[2]))
    return std::nullopt;
  if (systemDrive.size() < 2 || systemDrive[1] != ':' || Upper(systemDrive[0]) != Upper(path[0])) return std::nullopt;
  std::string shadow(virtualStore);
  shadow.push_back('\\');
  // Drops the drive letter, colon and separator, so "C:\Program Files\x" gives "<store>\Program
  // Files\x". A bare root such as "C:\" is refused by the size check above.
  shadow.append(path.substr(3));
  return shadow;
}
