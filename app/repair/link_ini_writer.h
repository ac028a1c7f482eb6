// Replacing a file's contents so that it never holds a partial write.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Makes `path` hold exactly `bytes`.
//
// The bytes go to a new temporary file beside `path`, named "link~" and three
// hex digits (never longer than "link.ini", so a path that fits also fits its
// temporary), which is flushed and then renamed over `path` in one step:
// `path` always names either the old file or the new one, never nothing. The
// hidden, system, archive and not-indexed attributes of an existing `path`
// carry over; its security and streams do not (the new file has those any new
// file in the directory gets).
//
// Every one of the 4096 temporary names is tried in turn (names taken by anything,
// a folder say, are passed over; with all of them taken the write fails). Only
// when the directory refuses a new file under a free name (it lets `path` be
// changed but nothing be added to it), and `inPlace` allows it, is `path`
// rewritten in place instead: opened or created, written, cut after the last
// byte and flushed. A failure there can leave it partly written, exactly as any
// plain write would. The run with administrator rights never writes in place.
//
// An existing `path` must be a plain file of one link (IsPlainFileIn): a hard
// link of a file elsewhere or a link is refused. Every file opened for writing,
// the temporary one and `path` written in place, is checked by its handle too.
//
// Written only when every byte was written and flushed and the result bears
// the name `path`. A failed swap leaves the old file; should the old file
// nevertheless be gone, the new one is put in its place or, failing that, left
// under its temporary name rather than deleted. After a success, temporary
// files of earlier interrupted runs beside `path` (exactly the names described
// above, nothing else) are removed.
//
// The directory is never created (FolderMissing); a read-only `path` is refused
// and keeps its attribute (ReadOnly); a `path` that is a directory, a link or a
// hard link is refused (NotPlainFile).
//
// AccessDenied: the system refused access to the file being written (the
// temporary file, `path` where it is written in place, or the swap of the one
// for the other: a directory where the user may add files but not replace
// another's), or, where nothing may be written in place, the folder refuses new
// files. Only then might someone with more rights succeed. InUse: another
// program holds the file open (a sharing or lock violation).
//
// Runs at the same time on the same `path` each report their own outcome: a
// temporary file is held open, shared for deleting only, until it bears the
// name `path`, and only leftovers that nobody holds open are removed. As a
// file that is open cannot be replaced, a swap refused as denied or shared is
// tried again for a short while (another run closes its new link.ini at once).
enum class WriteResult { Written, AccessDenied, InUse, ReadOnly, NotPlainFile, FolderMissing, NamesTaken, Failed };
enum class InPlaceWrite { WhereNothingMayBeAdded, Never };
//
// `folder`, when given, is the folder of `path` held open by the caller: whether the new
// temporary file lies in it is asked of that handle, not of the folder's name.
WriteResult ReplaceFileContents(const std::string& path, std::string_view bytes,
                                InPlaceWrite inPlace = InPlaceWrite::WhereNothingMayBeAdded, HANDLE folder = nullptr);

namespace link_ini_writer_detail {

// The single write of the whole contents, into the temporary file or, in the
// fallback, into `path` itself; WriteFile by default. Tests swap it to
// simulate failing or short writes.
using WriteStep = BOOL (*)(HANDLE file, const void* data, DWORD size, DWORD* written);
extern WriteStep Write;

// Creates the temporary file `name` for writing, shared for deleting only (so
// that it can be renamed while open), failing when the name is taken
// (CreateFileA with CREATE_NEW by default). Tests swap it to
// simulate a directory where no file may be added.
using CreateStep = HANDLE (*)(const char* name);
extern CreateStep CreateTemporary;

// Renames `from` to `to` (MoveFileExA by default): the swap, with
// MOVEFILE_REPLACE_EXISTING, and the putting in place of the new file after a
// swap that lost the old one. Tests swap it to simulate failing renames.
using MoveStep = BOOL (*)(const char* from, const char* to, DWORD flags);
extern MoveStep Move;

// Opens `path` itself for the write in place, creating it with `attributes`
// when it is absent, not shared (CreateFileA with OPEN_ALWAYS by default).
// Tests swap it to simulate a file the user may not write.
using OpenStep = HANDLE (*)(const char* path, DWORD attributes);
extern OpenStep OpenInPlace;

}  // namespace link_ini_writer_detail
