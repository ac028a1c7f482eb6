// Reading the link.ini that a repair replaces, for the settings the user made in it.
#pragma once

#include <windows.h>

#include <string>

enum class OldFileRead {
  Absent,      // no file of that name: nothing to keep
  Read,        // `bytes` holds the whole file
  TooLarge,    // larger than kMaxOldLinkIniSize: no configuration to mine
  Unreadable,  // there, but it could not be read whole (locked, denied, a directory, a device)
};

// Reads `path` whole, at most kMaxOldLinkIniSize bytes, shared for reading only (a file
// being written is not read half-way). With `refuseLinks`, a path that is a reparse point
// (a symbolic link or junction) is Unreadable and never followed.
OldFileRead ReadOldLinkIni(const std::string& path, std::string* bytes, bool refuseLinks = false);
