// Parsing of the IDE's shell "open" command and of the paths derived from it.
//
// All texts here are GBK byte strings (code page 936). A byte 0x81-0xFE starts a
// two-byte character; its second byte belongs to that character and is never
// matched by a search, so a trail byte 0x5C is not a backslash and a trail
// byte 0x22 is not a double quote. 0x80 (the euro sign) and 0xFF are
// characters of one byte, as the code page reads them. Positions are 0-based
// offsets.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Whether `byte` starts a two-byte character of code page 936: 0x81-0xFE, the
// rule of IsDBCSLeadByteEx(936, byte). Every GBK scan of the program uses it.
constexpr bool IsGbkLeadByte(char byte) {
  return static_cast<unsigned char>(byte) >= 0x81 && static_cast<unsigned char>(byte) <= 0xFE;
}

// Offset of the first `ch` at or after `from`, or std::string_view::npos.
// `from` must be a character boundary. `ch` must be an ASCII byte.
std::size_t FindByteGbk(std::string_view text, char ch, std::size_t from = 0);

// Offset of the last `ch` in `text`, or std::string_view::npos.
std::size_t FindLastByteGbk(std::string_view text, char ch);

// The program path at the start of an open command:
//   "C:\IDE\ide.exe" "%1"  ->  C:\IDE\ide.exe   (text between the first two quotes)
//   "C:\IDE\ide.exe        ->  empty            (the quote is never closed)
//   C:\IDE\ide.exe %1      ->  C:\IDE\ide.exe   (bytes before the first blank)
//   C:\IDE\ide.exe         ->  C:\IDE\ide.exe   (no blank: the whole command)
std::string ExtractProgramPath(std::string_view command);

// The program path of an open command as Windows finds it. A quoted path, or one
// without blanks, is ExtractProgramPath's. An unquoted path may hold blanks
// ("C:\Program Files\IDE\ide.exe %1"): the text before each blank in turn,
// shortest first, then the whole command (when it has no quote), is a
// candidate, and the first candidate `isFile` accepts is the path. When none
// is, the result is ExtractProgramPath's, the text before the first blank.
//
// As Windows starts a program, a candidate whose file name has no extension
// stands for that name with ".exe" appended ("C:\Program Files\IDE\ide %1"
// finds C:\Program Files\IDE\ide.exe, and "C:\Program" is looked for as
// C:\Program.exe); the path found is the name with ".exe". A quoted path or one
// without blanks gets ".exe" only when that names a file and the path itself
// does not.
std::string ResolveProgramPath(std::string_view command, const std::function<bool(const std::string&)>& isFile);

// True when `name` (a path's last part, after its last separator) has an
// extension: a dot that is not its last character.
bool HasExtension(std::string_view path);

// True when `path` is an absolute path on a drive ("C:\..." or "C:/..."), none of
// whose parts is empty (two separators in a row), "." or "..". A relative path,
// a drive-relative one ("C:IDE\"), a network path and a device path ("\\?\...")
// are not.
bool IsAbsoluteDrivePath(std::string_view path);

// The drive path that `path` names, before the system makes it full: "C:\..." (or
// "C:/...") as it is, and with a "\\?\" prefix dropped before one ("\\?\C:\IDE\" ->
// "C:\IDE\"). Empty text for a relative or drive-relative path ("IDE\", "C:IDE\"), a
// network path ("\\server\...", "\\?\UNC\..."), or another device path ("\\.\C:\...").
std::string DriveRootedPath(std::string_view path);

// The directory part of `path` up to and including its last separator (a
// backslash or, as Windows also reads it, a slash), or empty text when the
// path has none.
std::string DirectoryOfPath(std::string_view path);
