#include "tests/support/file_association.h"

#include <shlwapi.h>

#include <iterator>

namespace {

constexpr const char* kExtensionKey = "Software\\Classes\\.e";
constexpr const char* kProgIdKey = "Software\\Classes\\Morvane.EndToEnd";
const HKEY kRoots[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};

bool SetDefault(HKEY root, const std::string& subKey, const std::string& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(root, subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const bool set = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                  static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return set;
}

}  // namespace

Association::Association() {
  // One of ours left behind by a test that did not end is not put back.
  for (HKEY root : kRoots) {
    std::optional<std::string> value = DefaultValue(root, kExtensionKey);
    previous_.push_back(value == std::optional<std::string>(kProgId) ? std::nullopt : value);
  }
}

Association::~Association() {
  Remove();
  for (std::size_t i = 0; i < std::size(kRoots); ++i) {
    if (previous_[i]) SetDefault(kRoots[i], kExtensionKey, *previous_[i]);
  }
}

void Association::Remove() {
  for (HKEY root : kRoots) {
    SHDeleteKeyA(root, kExtensionKey);
    SHDeleteKeyA(root, kProgIdKey);
  }
}

std::optional<std::string> Association::DefaultValue(HKEY root, const char* subKey) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  char value[512] = {};
  DWORD size = sizeof value - 1;
  const LONG read = RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS) return std::nullopt;
  return std::string(value);
}

bool Association::Register(const std::string& command) {
  const std::string commandKey = std::string(kProgId) + "\\Shell\\Open\\Command";
  for (HKEY root : kRoots) {
    if (!SetDefault(root, kExtensionKey, kProgId)) return false;
    if (!SetDefault(root, std::string(kProgIdKey) + "\\Shell\\Open\\Command", command)) return false;
    // The command too: a second association shows the ProgID already, through the machine's
    // classes, whose command is still the first one's.
    if (ClassesRootAssociation() == std::optional<std::string>(kProgId) &&
        DefaultValue(HKEY_CLASSES_ROOT, commandKey.c_str()) == std::optional<std::string>(command))
      return true;
  }
  return false;
}

std::optional<std::string> ClassesRootAssociation() { return Association::DefaultValue(HKEY_CLASSES_ROOT, ".e"); }

TestTurn::TestTurn() {
  mutex_ = CreateMutexA(nullptr, FALSE, "Morvane.EndToEndTests");
  if (!mutex_) return;
  const DWORD waited = WaitForSingleObject(mutex_, 100000);
  held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

TestTurn::~TestTurn() {
  if (held_) ReleaseMutex(mutex_);
  if (mutex_) CloseHandle(mutex_);
}

