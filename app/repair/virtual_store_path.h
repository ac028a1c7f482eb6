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
// "<virtualStore>\Program Files\IDE\tools\link.ini". Only the system volume is
// virtualized: nothing for a path on another drive than `systemDrive` (its letter, as
// "C:" or "C:\..."; letters compare without regard to case), for a path that does not
// start at a drive's root (a relative path, a network share) or an empty store. `path`
// must be the long form: a short (8.3) name would map to a copy that does not exist.
std::optional<std::string> VirtualStorePath(std::string_view path, std::string_view virtualStore,
                                            std::string_view systemDrive);
