// Reading the link.ini that a repair replaces, for the settings the user made in it.
#pragma once

#include <windows.h>

#include <string>

enum class OldFileRead {
  Absent,      // no file of that name: nothing to keep
  Read,        // `bytes` holds the whole file
  TooLarge,    // larger than kMaxOldLinkIniSize: no configuration to mine
  InUse,       // another program holds it open without sharing it for reading
  Unreadable,  // there, but it could not be read whole (denied, a directory, a device, a link)
};

// Reads `path` whole, at most kMaxOldLinkIniSize bytes, shared for reading and deleting but
// not writing (a file being written in place is not read half-way; a swap may replace the
// name meanwhile, and the old file is read whole; an open refused as shared is tried again for a short
// while, as another repair closes its new link.ini at once). A path that is not a plain file
// of one link in its own folder (IsPlainFileIn: a hard link, a symbolic link or junction, a
// directory) is Unreadable and never followed.
OldFileRead ReadOldLinkIni(const std::string& path, std::string* bytes);

namespace link_ini_reader_detail {

// One read of the file (ReadFile by default). Tests swap it to simulate a file that opens but
// cannot be read.
using ReadStep = BOOL (*)(HANDLE file, void* buffer, DWORD size, DWORD* got);
extern ReadStep Read;

}  // namespace link_ini_reader_detail
