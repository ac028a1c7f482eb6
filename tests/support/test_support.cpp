/*
 * Shared test helpers: they start the engine once, read files from the source tree, and manage
 * temporary directories. Directory paths carry a trailing backslash, so appending "*" gives a
 * FindFirstFileA pattern. ScratchDirectory creates a uniquely named folder, and its destructor
 * removes the folder with its contents through RemoveTree; ListDirectory reads names the same way.
 */
#include "tests/support/test_support.h"

#include <algorithm>

#include <windows.h>

#include <fstream>
#include <iterator>

#include "ui/engine/engine_startup.h"

void EnsureEngineStarted() {
  // A function-local static is initialised only on the first call, so EngineStartup runs once; the
  // comma expression makes the initialiser true.
  static const bool started = (EngineStartup(), true);
  (void)started;
}

std::vector<std::uint8_t> ReadSourceFile(const std::string& relative) {
  std::ifstream file(std::string(MORVANE_SOURCE_DIR) + "/" + relative, std::ios::binary);
  // A missing file leaves the stream failed, which gives an empty vector.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

namespace {

void RemoveTree(const std::string& directory) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((directory + "*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string full = directory + name;
      // Clearing read-only lets DeleteFileA and RemoveDirectoryA succeed.
      SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full + "\\");
      } else {
        DeleteFileA(full.c_str());
      }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  // The trailing backslash is dropped: "C:\T\m-1\" becomes "C:\T\m-1".
  RemoveDirectoryA(directory.substr(0, directory.size() - 1).c_str());
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
  char temp[MAX_PATH + 1] = {};
  GetTempPathA(sizeof temp, temp);
  // One counter serves all instances, so names run "morvane-test-4242-1", "-2" and so on; a name
  // whose creation fails is passed over for the next.
  static unsigned counter = 0;
  for (;;) {
    std::string candidate = std::string(temp) + "morvane-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                            std::to_string(++counter);
    if (CreateDirectoryA(candidate.c_str(), nullptr)) {
      path_ = candidate + "\\";
      break;
    }
  }
}

ScratchDirectory::~ScratchDirectory() { RemoveTree(path_); }

std::vector<std::string> ListDirectory(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  const HANDLE find = FindFirstFileA((directory + "*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = entry.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  // std::string comparison sorts by byte value.
  std::sort(names.begin(), names.end());
  return names;
}
