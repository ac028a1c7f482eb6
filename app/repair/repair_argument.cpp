/*
 * Encodes an IDE directory into the repair-only command line and decodes it again: RepairArguments
 * writes two upper-case hex digits per byte between the prefix and a closing quote, and
 * RepairDirectoryOf undoes exactly that. IsRepairArgument checks only the opening, so the
 * repair-only run is chosen even for arguments that RepairDirectoryOf then rejects.
 */
#include "app/repair/repair_argument.h"

#include <cstring>

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Lower-case digits give -1, matching the upper-case kDigits used for encoding.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The switch, a blank and the opening quote.
std::string Prefix() { return std::string(kRepairArgument) + " \""; }

}  // namespace

std::string RepairArguments(std::string_view directory) {
  std::string arguments = Prefix();
  arguments.reserve(arguments.size() + directory.size() * 2 + 1);
  // Each byte becomes two digits, high nibble first: "C:\" becomes 433A5C.
  for (char c : directory) {
    const auto byte = static_cast<unsigned char>(c);
    arguments.push_back(kDigits[byte >> 4]);
    arguments.push_back(kDigits[byte & 0xF]);
  }
  arguments.push_back('"');
  return arguments;
}

bool IsRepairArgument(const char* arguments) {
  if (!arguments) return false;
  if (std::strcmp(arguments, kRepairArgument) == 0) return true;
  const std::string prefix = Prefix();
  return std::strncmp(arguments, prefix.c_str(), prefix.size()) == 0;
}

std::optional<std::string> RepairDirectoryOf(std::string_view arguments) {
  const std::string prefix = Prefix();
  if (arguments.size() < prefix.size() + 1 || arguments.substr(0, prefix.size()) != prefix ||
      arguments.back() != '"')
    return std::nullopt;
  // The digits lie between the prefix and the final quote. A quote anywhere else is no hex digit,
  // so it fails the decode.
  const std::string_view digits = arguments.substr(prefix.size(), arguments.size() - prefix.size() - 1);
  if (digits.empty() || digits.size() % 2 != 0) return std::nullopt;
  std::string directory;
  directory.reserve(digits.size() / 2);
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int high = DigitValue(digits[i]);
    const int low = DigitValue(digits[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    const char byte = static_cast<char>((high << 4) | low);
    if (byte == '\0') return std::nullopt;
    directory.push_back(byte);
  }
  return directory;
}
