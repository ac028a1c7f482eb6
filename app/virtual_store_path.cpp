/*
 * Maps a drive-rooted path to its per-user copy: the store folder, a backslash, then the rest of
 * the path. Any drive letter is accepted; other shapes of path or an empty store give nothing.
 */
#include "app/virtual_store_path.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::optional<std::string> VirtualStorePath(std::string_view path, std::string_view virtualStore) {
  if (virtualStore.empty() || path.size() < 4 || !IsDriveLetter(path[0]) || path[1] != ':' || !IsSeparator(path[2]))
    return std::nullopt;
  std::string shadow(virtualStore);
  shadow.push_back('\\');
  shadow.append(path.substr(3));
  return shadow;
}
