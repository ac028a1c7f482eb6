// What a file that the repair opened really is, asked of its handle rather than its name.
#pragma once

#include <windows.h>

#include <string>

// Whether the open `file`, opened by the name `path`, is the file the repair means: a file
// (no directory) with one link only (no hard link of a file elsewhere), no reparse point on
// the handle nor on the path (Wine reports a linked folder's reparse point by path only),
// and, where the system can say so (GetFinalPathNameByHandle, looked up at run time; the
// XP family lacks it), whose final path lies directly in the final path of the folder of
// `path`. `folder`, when given, is that folder held open by the caller: its final path is
// asked of the handle, not of the folder's name.
bool IsPlainFileIn(HANDLE file, const std::string& path, HANDLE folder = nullptr);

// Whether an existing `path` is such a file, asked of a handle opened on the name itself (a
// link is opened, not followed). False when it cannot be opened.
bool IsPlainExistingFile(const std::string& path, HANDLE folder = nullptr);

// Whether the attributes of `path` itself, not following a link, show a reparse point.
bool PathIsReparsePoint(const std::string& path);
