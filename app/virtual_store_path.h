// Where file virtualization keeps a user's own copy of a file.
// Platform-independent: no window-system header may be included here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The per-user copy of `path` that the system's file virtualization makes for a program
// without a manifest: `virtualStore` (the user's "%LOCALAPPDATA%\VirtualStore", without a
// final separator), a backslash, and
// `path` without its drive, "C:\Program Files\IDE\tools\link.ini" giving
// "<virtualStore>\Program Files\IDE\tools\link.ini". Nothing for a path that does not
// start at a drive's root (a relative path, a network share) or an empty store.
std::optional<std::string> VirtualStorePath(std::string_view path, std::string_view virtualStore);
