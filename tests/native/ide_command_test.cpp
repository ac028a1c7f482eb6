#include "app/repair/ide_command.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// "\x9c\x5c" is the GBK character 淺: its trail byte is the backslash byte.
#define SHALLOW "\x9c\x5c"

struct CommandCase {
  const char* Name;
  std::string Command;
  std::string Path;
};

const std::string kLongPath = "C:\\" + std::string(1200, 'a') + "\\ide.exe";

const CommandCase kCommandCases[] = {
    {"QuotedWithQuotedArgument", "\"C:\\IDE\\ide.exe\" \"%1\"", "C:\\IDE\\ide.exe"},
    {"QuotedWithSpaces", "\"C:\\Program Files\\IDE\\ide.exe\" \"%1\"", "C:\\Program Files\\IDE\\ide.exe"},
    {"QuotedAlone", "\"C:\\IDE\\ide.exe\"", "C:\\IDE\\ide.exe"},
    {"EmptyQuotes", "\"\" \"%1\"", ""},
    {"UnquotedWithBlank", "C:\\IDE\\ide.exe %1", "C:\\IDE\\ide.exe"},
    {"UnquotedWithoutBlank", "C:\\IDE\\ide.exe", "C:\\IDE\\ide.exe"},
    {"LeadingBlank", " C:\\IDE\\ide.exe", ""},
    // A blank before the first quote ends an unquoted program path there: the
    // quotes that follow belong to the argument.
    {"UnquotedThenQuotedArgument", "C:\\IDE\\ide.exe \"%1\"", "C:\\IDE\\ide.exe"},
    {"UnquotedSpacesPathThenQuotedArgument", "C:\\Program Files\\IDE\\ide.exe \"%1\"", "C:\\Program"},
    // Except a blank at the very start: the quoted path after it is taken.
    {"LeadingBlankThenQuotedPath", " \"C:\\IDE\\ide.exe\" \"%1\"", "C:\\IDE\\ide.exe"},
    {"UnclosedQuote", "\"C:\\Program Files\\IDE\\ide.exe %1", ""},
    {"Empty", "", ""},
    {"TrailBackslashQuoted", "\"C:\\" SHALLOW "\\ide.exe\" \"%1\"", "C:\\" SHALLOW "\\ide.exe"},
    {"TrailBackslashUnquoted", "C:\\" SHALLOW "\\ide.exe %1", "C:\\" SHALLOW "\\ide.exe"},
    // A byte after a lead byte is never a quote or a blank.
    {"TrailQuoteInsideQuotes", "\"C:\\\x81\"x\\ide.exe\" \"%1\"", "C:\\\x81\"x\\ide.exe"},
    {"TrailQuoteUnquoted", "C:\\\x81\"x\\ide.exe", "C:\\\x81\"x\\ide.exe"},
    {"TrailBlankUnquoted", "C:\\\x81 x\\ide.exe %1", "C:\\\x81 x\\ide.exe"},
    {"LeadHidesClosingQuote", "\"C:\\IDE\\x\x81\"", ""},
    {"LeadByteAtEndUnquoted", "C:\\IDE\\x\x81", "C:\\IDE\\x\x81"},
    {"LeadByteAtEndQuoted", "\"C:\\IDE\\x\x81", ""},
    {"LongQuoted", "\"" + kLongPath + "\" \"%1\"", kLongPath},
    {"LongUnquoted", kLongPath + " %1", kLongPath},
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.Name; }

class ExtractProgramPathTest : public testing::TestWithParam<CommandCase> {};

TEST_P(ExtractProgramPathTest, YieldsPath) { EXPECT_EQ(ExtractProgramPath(GetParam().Command), GetParam().Path); }

INSTANTIATE_TEST_SUITE_P(Commands, ExtractProgramPathTest, testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct DirectoryCase {
  const char* Name;
  std::string Path;
  std::string Directory;
};

const DirectoryCase kDirectoryCases[] = {
    {"Plain", "C:\\IDE\\ide.exe", "C:\\IDE\\"},
    {"Spaces", "C:\\Program Files\\IDE\\ide.exe", "C:\\Program Files\\IDE\\"},
    {"DriveRoot", "C:\\ide.exe", "C:\\"},
    {"EndsWithBackslash", "C:\\IDE\\", "C:\\IDE\\"},
    {"Unc", "\\\\server\\share\\ide.exe", "\\\\server\\share\\"},
    {"NoBackslash", "ide.exe", ""},
    {"Empty", "", ""},
    {"TrailBackslashInDirectory", "C:\\" SHALLOW "\\ide.exe", "C:\\" SHALLOW "\\"},
    {"TrailBackslashInFileName", "C:\\IDE\\" SHALLOW "ide.exe", "C:\\IDE\\"},
    {"TrailBackslashOnly", SHALLOW "ide.exe", ""},
    {"LeadByteAtEnd", "C:\\IDE\\x\x81", "C:\\IDE\\"},
    {"LeadByteBeforeFinalBackslash", "C:\\IDE\\x\x81\\", "C:\\IDE\\"},
    {"Long", kLongPath, kLongPath.substr(0, kLongPath.size() - 7)},
    // Windows reads a slash as a separator too.
    {"Slashes", "C:/Program Files/IDE/e.exe", "C:/Program Files/IDE/"},
    {"SlashAfterBackslash", "C:\\IDE/bin\\x/e.exe", "C:\\IDE/bin\\x/"},
    {"BackslashAfterSlash", "C:/IDE\\e.exe", "C:/IDE\\"},
    {"TrailSlashIsNoSeparator", "C:/" "\x81/" "e.exe", "C:/"},
};

void PrintTo(const DirectoryCase& c, std::ostream* os) { *os << c.Name; }

class DirectoryOfPathTest : public testing::TestWithParam<DirectoryCase> {};

TEST_P(DirectoryOfPathTest, YieldsDirectory) { EXPECT_EQ(DirectoryOfPath(GetParam().Path), GetParam().Directory); }

INSTANTIATE_TEST_SUITE_P(Paths, DirectoryOfPathTest, testing::ValuesIn(kDirectoryCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Files that exist, for the resolver.
const std::set<std::string> kFiles = {
    "C:\\Program Files\\IDE\\e.exe", "C:\\My IDE\\my e.exe", "D:\\a.exe", "D:\\a b\\c.exe", "E:\\" SHALLOW " x\\e.exe",
    "F:\\x", "F:\\x y\\z.exe"};

struct ResolveCase {
  const char* Name;
  std::string Command;
  std::string Path;
};

const ResolveCase kResolveCases[] = {
    {"UnquotedWithBlanks", "C:\\Program Files\\IDE\\e.exe \"%1\"", "C:\\Program Files\\IDE\\e.exe"},
    {"UnquotedWithBlanksUnquotedArgument", "C:\\Program Files\\IDE\\e.exe %1", "C:\\Program Files\\IDE\\e.exe"},
    {"WholeCommandIsTheFile", "C:\\My IDE\\my e.exe", "C:\\My IDE\\my e.exe"},
    // Shortest first: an existing program at the first blank wins, as it does for Windows,
    // which looks for "D:\a" as D:\a.exe.
    {"ShortestFirst", "D:\\a b\\c.exe %1", "D:\\a.exe"},
    // A candidate without an extension is the name with ".exe"; the bare name is no program.
    {"BareNameIsNoProgram", "F:\\x y\\z.exe %1", "F:\\x y\\z.exe"},
    {"ExtensionAppended", "C:\\Program Files\\IDE\\e %1", "C:\\Program Files\\IDE\\e.exe"},
    {"ExtensionAppendedToTheWholeCommand", "C:\\Program Files\\IDE\\e", "C:\\Program Files\\IDE\\e.exe"},
    {"ExtensionAppendedToAQuotedPath", "\"C:\\Program Files\\IDE\\e\" \"%1\"", "C:\\Program Files\\IDE\\e.exe"},
    {"ExtensionAppendedAtTheSecondBlank", "C:\\My IDE\\my e %1", "C:\\My IDE\\my e.exe"},
    {"NoCandidateIsAFile", "C:\\Program Files\\Other\\e.exe %1", "C:\\Program"},
    // Quoted paths and one-word commands are taken as they stand, existing or not.
    {"Quoted", "\"C:\\No Such\\e.exe\" \"%1\"", "C:\\No Such\\e.exe"},
    {"OneWord", "C:\\Nowhere\\e.exe", "C:\\Nowhere\\e.exe"},
    {"LeadingBlank", " C:\\Program Files\\IDE\\e.exe", ""},
    // A candidate never runs into a quote.
    {"QuoteEndsTheCandidates", "C:\\My IDE\\my e.exe\"", "C:\\My"},
    {"GbkCharacterBeforeBlank", "E:\\" SHALLOW " x\\e.exe %1", "E:\\" SHALLOW " x\\e.exe"},
};

void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.Name; }

class ResolveProgramPathTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveProgramPathTest, FindsTheProgramAsWindowsDoes) {
  std::vector<std::string> asked;
  const std::string path = ResolveProgramPath(GetParam().Command, [&](const std::string& candidate) {
    asked.push_back(candidate);
    return kFiles.count(candidate) != 0;
  });
  EXPECT_EQ(path, GetParam().Path);
  for (const std::string& candidate : asked) EXPECT_EQ(candidate.find('"'), std::string::npos) << candidate;
}

INSTANTIATE_TEST_SUITE_P(Commands, ResolveProgramPathTest, testing::ValuesIn(kResolveCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PathFormTest, ExtensionsAndAbsoluteDrivePaths) {
  struct Case {
    const char* Path;
    bool Extension;
    bool AbsoluteOnDrive;
  };
  const Case cases[] = {
      {"C:\\IDE\\", false, true},
      {"C:/Program Files/IDE/", false, true},
      {"C:\\", false, true},
      {"c:\\IDE\\e.exe", true, true},
      {"C:\\IDE.v2\\e", false, true},
      {"C:\\IDE\\e.", false, true},
      {"C:\\" SHALLOW "\\", false, true},
      {"C:\\IDE\\..\\Other\\", false, false},
      {"C:\\IDE\\.\\", false, false},
      {"C:\\IDE\\\\tools\\", false, false},
      {"C:IDE\\", false, false},
      {"\\\\server\\share\\IDE\\", false, false},
      {"\\\\?\\C:\\IDE\\", false, false},
      {"\\IDE\\", false, false},
      {"IDE\\", false, false},
      {"1:\\IDE\\", false, false},
      // 0x80 and 0xFF are characters of one byte: the backslash after them is a separator.
      {"C:\\t\\x\x80\\..\\plain\\IDE\\", false, false},
      {"C:\\t\\x\xFF\\..\\plain\\IDE\\", false, false},
      {"C:\\t\\x\x80\\.\\", false, false},
      {"C:\\t\\x\x81\\..\\", false, true},
      {"C:\\t\\x\xFE\\..\\", false, true},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasExtension(c.Path), c.Extension) << c.Path;
    EXPECT_EQ(IsAbsoluteDrivePath(c.Path), c.AbsoluteOnDrive) << c.Path;
  }
}

// Before the system makes a directory full, only a path rooted on a drive is taken: a "\\?\"
// prefix before one is dropped, every other form is no drive path.
TEST(DriveRootedPathTest, DropsTheUnparsedPrefixOfADrivePathOnly) {
  struct Case {
    const char* Path;
    const char* Rooted;
  };
  const Case cases[] = {
      {"C:\\IDE\\", "C:\\IDE\\"},
      {"c:/IDE/", "c:/IDE/"},
      {"C:\\IDE\\\\tools\\.\\", "C:\\IDE\\\\tools\\.\\"},
      {"\\\\?\\C:\\IDE\\", "C:\\IDE\\"},
      {"\\\\?\\c:\\", "c:\\"},
      {"\\\\?\\C:\\" SHALLOW "\\", "C:\\" SHALLOW "\\"},
      {"\\\\?\\UNC\\server\\share\\IDE\\", ""},
      {"\\\\?\\\\\\?\\C:\\IDE\\", ""},
      {"\\\\?\\C:IDE\\", ""},
      {"\\\\.\\C:\\IDE\\", ""},
      {"\\\\server\\share\\IDE\\", ""},
      {"//?/C:/IDE/", ""},
      {"C:IDE\\", ""},
      {"\\IDE\\", ""},
      {"IDE\\", ""},
      {"\\\\?\\", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DriveRootedPath(c.Path), c.Rooted) << c.Path;
}

TEST(FindByteGbkTest, SearchesFromPositionAndPastTheEnd) {
  const std::string text = "a\"b\x81\"c\"";
  EXPECT_EQ(FindByteGbk(text, '"'), 1u);
  EXPECT_EQ(FindByteGbk(text, '"', 2), 6u);
  EXPECT_EQ(FindByteGbk(text, '"', text.size()), std::string::npos);
  EXPECT_EQ(FindByteGbk(text, '"', text.size() + 5), std::string::npos);
  EXPECT_EQ(FindLastByteGbk(text, '"'), 6u);
  EXPECT_EQ(FindLastByteGbk("\x81\"", '"'), std::string::npos);
  // Only 0x81-0xFE lead a two-byte character.
  EXPECT_EQ(FindByteGbk("\x80\"", '"'), 1u);
  EXPECT_EQ(FindByteGbk("\xFF\\", '\\'), 1u);
  EXPECT_EQ(FindByteGbk("\xFE\\", '\\'), std::string::npos);
  EXPECT_EQ(DirectoryOfPath("C:\\x\x80\\e.exe"), "C:\\x\x80\\");
  EXPECT_EQ(DirectoryOfPath("C:\\x\xFF\\e.exe"), "C:\\x\xFF\\");
}

}  // namespace
