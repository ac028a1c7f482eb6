// The settings a user made in an existing link.ini, carried into the file the repair writes.
// Platform-independent: no window-system header may be included here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/repair/link_ini_text.h"

// The most bytes of an old link.ini that are looked at. A larger file is no configuration the
// IDE's documentation describes: it is not mined, and the template is written as it is.
inline constexpr std::size_t kMaxOldLinkIniSize = 1024 * 1024;

// The template `templateText` (ComposeLinkIni's text), keeping the active entries of
// `oldFile` (the bytes of the file it replaces) other than "linker=":
//
//   - Names and sections are found as the system's profile reader (through which the IDE
//     reads link.ini) finds them: around a line, a name and a section name it skips blanks,
//     tabs, CR, LF, vertical tabs, form feeds and Ctrl-Z ("\x0Blinker=" and "linker\x1A="
//     are "linker"); a section header starts with "[" and ends at its last "]" ("[linker]x]"
//     is no "[linker]").
//   - Only the first "[linker]" section is read (names compare without regard to case), as
//     the IDE reads it; lines before it and other sections are not the IDE's settings.
//   - An active entry is a line that does not begin with ";" and holds "=" after a
//     non-empty name. Of several entries with one name only the first counts, as the IDE
//     sees only that one, and a bare name without "=" hides later entries of its name too;
//     "linker" is the repair's own entry.
//   - An entry of a setting the template holds as a comment (";extra_args=", ";output_file=",
//     ...) takes that comment's line; every other entry follows the template's lines, before
//     its final empty line, in the order of the old file. Each is the old line as written,
//     ended by CR LF.
//   - Lines end at CR LF, a lone CR or a lone LF.
//
// The result is the next repair's old file, so it is never larger than kMaxOldLinkIniSize:
// an entry that would make it larger is left out.
//
// The template's bytes are returned unchanged when `oldFile` is empty or holds no such entry,
// and when it is not GBK text (IsGbkText) or is larger than kMaxOldLinkIniSize.
std::string KeepUserEntries(std::string_view templateText, std::string_view oldFile);

// The file the repair writes: ComposeLinkIni(linkerPath) with the user's entries of `oldFile`.
inline std::string ComposeLinkIniKeeping(std::string_view linkerPath, std::string_view oldFile) {
  return KeepUserEntries(ComposeLinkIni(linkerPath), oldFile);
}

// Whether `bytes` is GBK text as the IDE reads link.ini: no zero byte, no byte-order mark,
// no byte 0xFF, every lead byte 0x81-0xFE followed by a trail byte 0x40-0xFE other than
// 0x7F. 0x80 is the euro sign, a character of its own.
bool IsGbkText(std::string_view bytes);
