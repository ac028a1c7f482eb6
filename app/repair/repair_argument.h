// The command line with which the program starts itself to run the repair alone, without
// any window, for one IDE directory.
// Platform-independent: no window-system header may be included here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The switch that starts the repair-only run.
inline constexpr const char* kRepairArgument = "/repair-link-ini";

// The arguments for the IDE directory `directory` (GBK, with its trailing separator): the
// switch, a blank, and the directory's bytes as upper-case hexadecimal digits in double
// quotes, so that no byte of a GBK path (a trail byte 0x5C or 0x22, a blank) can be read
// as part of the command line's syntax.
std::string RepairArguments(std::string_view directory);

// True when `arguments` (the command line after the program's name) asks for the repair-only
// run: exactly the switch, or the switch, a blank and a double quote. Everything else
// starts the window.
bool IsRepairArgument(const char* arguments);

// The directory that RepairArguments encoded in `arguments`, or nothing when they are not
// exactly that form: the switch alone, a missing or extra quote, an odd number of digits, a
// character that is no hexadecimal digit, anything after the closing quote, an empty
// directory or one that holds a zero byte.
std::optional<std::string> RepairDirectoryOf(std::string_view arguments);
