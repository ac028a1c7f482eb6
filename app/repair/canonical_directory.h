// The one form of an IDE directory that the run with administrator rights is told, and that
// decides whether it may be asked at all.
#pragma once

#include <optional>
#include <string>

// `directory` (GBK) as the system reads it when it opens the path: a "\\?\" prefix before a
// drive path dropped (DriveRootedPath), made full (GetFullPathNameA: "." and ".." parts and
// doubled separators resolved), then with the long name of every part (GetLongPathNameA),
// ending with a backslash. Nothing for a relative or drive-relative directory, a network or
// device path, a directory that does not exist, or one whose full form is still no plain
// absolute path on a drive (IsAbsoluteDrivePath).
std::optional<std::string> CanonicalDirectory(const std::string& directory);

// The long form of an existing `path` (8.3 short names written out), or nothing when the
// system cannot tell it.
std::optional<std::string> LongPathName(const std::string& path);
