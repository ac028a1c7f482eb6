// The linker configuration repair against a scratch registry and scratch
// directories: HKEY_CLASSES_ROOT is redirected to a key under HKEY_CURRENT_USER
// for the length of each test.
#include <aclapi.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app_globals.h"
#include "app/repair/elevated_repair.h"
#include "app/repair/ide_command.h"
#include "app/repair/link_ini_keep.h"
#include "app/repair/link_ini_reader.h"
#include "app/repair/link_ini_reader.h"
#include "app/repair/link_ini_text.h"
#include "app/repair/link_ini_writer.h"
#include "app/repair/linker_config_repair.h"
#include "app/repair/registry_text.h"
#include "app/repair_message.h"
#include "tests/support/test_support.h"

namespace {

// A repair as the main window runs it: what it found goes to the program's globals.
RepairOutcome RepairAsTheWindowDoes() {
  const RepairResult result = LinkerConfigRepair(nullptr);
  RememberRepair(result);
  return result.Outcome;
}

constexpr char kProgId[] = "Morvane.TestFile";
constexpr char kCommandKey[] = "Morvane.TestFile\\Shell\\Open\\Command";
constexpr char kOldContents[] = "[linker]\r\nlinker=\"D:\\old\\link.exe\"\r\n";

// What the test doubles of the writer's steps see and do; reset by the fixture.
struct StepLog {
  int Moves = 0;       // calls of the rename step
  std::string LostTo;  // where a swap that loses the old file puts it
} steps;

BOOL CountedMove(const char* from, const char* to, DWORD flags) {
  ++steps.Moves;
  return MoveFileExA(from, to, flags);
}

BOOL RefusedMove(const char*, const char*, DWORD) {
  ++steps.Moves;
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

BOOL SharingViolationMove(const char*, const char*, DWORD) {
  ++steps.Moves;
  SetLastError(ERROR_SHARING_VIOLATION);
  return FALSE;
}

// The first rename, the swap, takes the old file away and then fails, as a
// swap made of two renames does when its second rename fails.
BOOL LosingSwap(const char* from, const char* to, DWORD flags) {
  if (++steps.Moves > 1) return MoveFileExA(from, to, flags);
  MoveFileExA(to, steps.LostTo.c_str(), 0);
  SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
  return FALSE;
}

BOOL LosingSwapThenRefused(const char* from, const char* to, DWORD flags) {
  if (steps.Moves == 0) return LosingSwap(from, to, flags);
  return RefusedMove(from, to, flags);
}

// One of several runs that replace `Path` at the same time, kConcurrentRounds times over.
constexpr int kConcurrentRuns = 8;
constexpr int kConcurrentRounds = 10;
struct ConcurrentRun {
  std::string Path;
  int Succeeded = 0;
};

DWORD WINAPI RepeatReplace(void* parameter) {
  auto& run = *static_cast<ConcurrentRun*>(parameter);
  for (int round = 0; round < kConcurrentRounds; ++round) run.Succeeded += ReplaceFileContents(run.Path, "contents") == WriteResult::Written;
  return 0;
}

// Looks for the file `Path` until told to stop, counting the looks that miss it.
struct Watch {
  std::string Path;
  std::atomic<bool> Done{false};
  std::atomic<long> Looks{0};
  std::atomic<long> Missing{0};
};

DWORD WINAPI WatchForMissingFile(void* parameter) {
  auto& watch = *static_cast<Watch*>(parameter);
  while (!watch.Done) {
    if (GetFileAttributesA(watch.Path.c_str()) == INVALID_FILE_ATTRIBUTES) ++watch.Missing;
    ++watch.Looks;
  }
  return 0;
}

// A directory that lets no file be added.
HANDLE RefusedCreate(const char*) {
  SetLastError(ERROR_ACCESS_DENIED);
  return INVALID_HANDLE_VALUE;
}

// A link.ini the user may not write.
HANDLE DeniedOpen(const char*, DWORD) {
  SetLastError(ERROR_ACCESS_DENIED);
  return INVALID_HANDLE_VALUE;
}

// Half of the bytes reach the file, then the disk is full.
BOOL HalfWrite(HANDLE file, const void* data, DWORD size, DWORD* written) {
  WriteFile(file, data, size / 2, written, nullptr);
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}

BOOL ShortWriteReportedAsSuccess(HANDLE file, const void* data, DWORD size, DWORD* written) {
  return WriteFile(file, data, size - 1, written, nullptr);
}

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "cannot read " << path;
    return bytes;
  }
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  return bytes;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  CloseHandle(file);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void RemoveTree(const std::string& directory) {
  for (const std::string& name : ListDirectory(directory)) {
    const std::string full = directory + name;
    SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (GetFileAttributesA(full.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
      RemoveTree(full + "\\");
    } else {
      DeleteFileA(full.c_str());
    }
  }
  RemoveDirectoryA(directory.substr(0, directory.size() - 1).c_str());
}

// Creates the directories of `relative` (ending with a backslash) below `base`.
void MakeDirectories(const std::string& base, const std::string& relative) {
  for (std::size_t end = FindByteGbk(relative, '\\'); end != std::string::npos;
       end = FindByteGbk(relative, '\\', end + 1)) {
    CreateDirectoryA((base + relative.substr(0, end)).c_str(), nullptr);
  }
}

class LinkerConfigTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), 936u) << "the tests need the Chinese (GBK) ANSI code page";
    scratchKeyPath_ = "Software\\Morvane tests\\linker-config-" + std::to_string(GetCurrentProcessId());
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, scratchKeyPath_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &classes_, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, classes_), ERROR_SUCCESS);
    IdeDirectory = "previous ide\\";
    LinkerPath = "previous linker";
    LinkIniPath = "previous ini";
    steps = StepLog{};
    steps.LostTo = scratch_.Path() + "lost.ini";
  }

  void TearDown() override {
    link_ini_writer_detail::Write = originalWrite_;
    link_ini_writer_detail::CreateTemporary = originalCreate_;
    link_ini_writer_detail::Move = originalMove_;
    link_ini_writer_detail::OpenInPlace = originalOpen_;
    SetEnvironmentVariableA("LOCALAPPDATA", nullptr);
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    if (classes_) RegCloseKey(classes_);
    SHDeleteKeyA(HKEY_CURRENT_USER, scratchKeyPath_.c_str());
  }

  void SetDefault(const std::string& subKey, DWORD type, std::string_view data, bool terminated = true) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(classes_, subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::string stored(data);
    if (terminated) stored.push_back('\0');
    EXPECT_EQ(RegSetValueExA(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(stored.data()),
                             static_cast<DWORD>(stored.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  void Associate(std::string_view command, DWORD type = REG_SZ, bool terminated = true) {
    SetDefault(".e", REG_SZ, kProgId);
    SetDefault(kCommandKey, type, command, terminated);
  }

  // An IDE directory below the scratch directory, with the program file in it and,
  // when asked, its tools directory and the linker it ships. Returns the directory
  // with its trailing backslash.
  std::string MakeIde(const std::string& relative = "IDE\\", const std::string& program = "ide.exe",
                      bool withTools = true, bool withLinker = true) {
    MakeDirectories(scratch_.Path(), relative);
    const std::string directory = scratch_.Path() + relative;
    if (!program.empty()) WriteBytes(directory + program, "MZ");
    if (withTools) CreateDirectoryA((directory + "tools").c_str(), nullptr);
    if (withLinker) {
      MakeDirectories(directory, "VC98linker\\Bin\\");
      WriteBytes(directory + "VC98linker\\Bin\\link.exe", "MZ");
    }
    return directory;
  }

  void ExpectPathsUntouched() {
    EXPECT_EQ(IdeDirectory, "previous ide\\");
    EXPECT_EQ(LinkerPath, "previous linker");
    EXPECT_EQ(LinkIniPath, "previous ini");
  }

  // A RepairFailed case: the old link.ini is unchanged and nothing was added beside it.
  void ExpectFailedAndUnchanged(const std::string& ide) {
    EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::RepairFailed);
    EXPECT_EQ(ReadBytes(ide + "tools\\link.ini"), kOldContents);
    EXPECT_EQ(ListDirectory(ide + "tools\\"), std::vector<std::string>{"link.ini"});
  }

  ScratchDirectory scratch_;
  std::string scratchKeyPath_;
  HKEY classes_ = nullptr;
  link_ini_writer_detail::WriteStep originalWrite_ = link_ini_writer_detail::Write;
  link_ini_writer_detail::CreateStep originalCreate_ = link_ini_writer_detail::CreateTemporary;
  link_ini_writer_detail::MoveStep originalMove_ = link_ini_writer_detail::Move;
  link_ini_writer_detail::OpenStep originalOpen_ = link_ini_writer_detail::OpenInPlace;
};

// ---------------------------------------------------------------------------
// Open commands, end to end.

struct CommandRow {
  const char* Name;
  const char* IdeSubdirectory;  // below the scratch directory
  const char* Program;          // created in it; empty: none
  DWORD Type;
  std::string Command;  // "<ide>" stands for the IDE directory
  bool Terminated;      // stored with its terminating zero byte
  RepairOutcome Outcome;
};

// "\x9c\x5c" is the GBK character 淺, whose trail byte is the backslash byte.
const CommandRow kCommandRows[] = {
    {"QuotedWithQuotedArgument", "IDE\\", "ide.exe", REG_SZ, "\"<ide>ide.exe\" \"%1\"", true, RepairOutcome::Repaired},
    {"QuotedPathWithSpaces", "Program Files\\IDE\\", "ide.exe", REG_SZ, "\"<ide>ide.exe\" \"%1\"", true,
     RepairOutcome::Repaired},
    {"UnquotedWithBlank", "IDE\\", "ide.exe", REG_SZ, "<ide>ide.exe %1", true, RepairOutcome::Repaired},
    {"UnquotedWithoutBlank", "IDE\\", "ide.exe", REG_SZ, "<ide>ide.exe", true, RepairOutcome::Repaired},
    {"UnquotedThenQuotedArgument", "IDE\\", "ide.exe", REG_SZ, "<ide>ide.exe \"%1\"", true, RepairOutcome::Repaired},
    // Unquoted blanks are read as Windows reads them: the shortest prefix that names a file.
    {"UnquotedPathWithSpaces", "Program Files\\IDE\\", "ide.exe", REG_SZ, "<ide>ide.exe %1", true,
     RepairOutcome::Repaired},
    {"UnquotedPathWithSpacesThenQuotedArgument", "Program Files\\IDE\\", "ide.exe", REG_SZ, "<ide>ide.exe \"%1\"",
     true, RepairOutcome::Repaired},
    {"UnquotedPathWithSpacesAlone", "My IDE\\", "my ide.exe", REG_SZ, "<ide>my ide.exe", true,
     RepairOutcome::Repaired},
    // Windows appends ".exe" to a candidate without an extension.
    {"UnquotedPathWithoutExtension", "Program Files\\IDE\\", "ide.exe", REG_SZ, "<ide>ide %1", true,
     RepairOutcome::Repaired},
    {"UnquotedPathWithSpacesMissing", "Program Files\\IDE\\", "", REG_SZ, "<ide>ide.exe %1", true,
     RepairOutcome::NotInstalled},
    // Slashes separate as backslashes do ("<ide/>" is the IDE directory written with slashes).
    {"ForwardSlashes", "Program Files\\IDE\\", "ide.exe", REG_SZ, "\"<ide/>ide.exe\" \"%1\"", true,
     RepairOutcome::Repaired},
    {"UnclosedQuote", "IDE\\", "ide.exe", REG_SZ, "\"<ide>ide.exe %1", true, RepairOutcome::NotInstalled},
    {"ExpandSz", "IDE\\", "ide.exe", REG_EXPAND_SZ, "\"%MORVANE_TEST_IDE%ide.exe\" \"%1\"", true,
     RepairOutcome::Repaired},
    {"GbkTrailBackslashInDirectory", "\x9c\x5c\\", "ide.exe", REG_SZ, "\"<ide>ide.exe\" \"%1\"", true,
     RepairOutcome::Repaired},
    {"GbkTrailBackslashInProgramName", "IDE\\", "\x9c\x5c.exe", REG_SZ, "<ide>\x9c\x5c.exe %1", true,
     RepairOutcome::Repaired},
    {"LongerThan1000Bytes", "IDE\\", "ide.exe", REG_SZ, "\"<ide>ide.exe\" \"%1\" " + std::string(1500, 'a'), true,
     RepairOutcome::Repaired},
    {"StoredWithoutZeroByte", "IDE\\", "ide.exe", REG_SZ, "<ide>ide.exe", false, RepairOutcome::Repaired},
    {"WrongValueType", "IDE\\", "ide.exe", REG_BINARY, "\"<ide>ide.exe\" \"%1\"", true, RepairOutcome::NotInstalled},
    {"ProgramMissing", "IDE\\", "", REG_SZ, "\"<ide>ide.exe\" \"%1\"", true, RepairOutcome::NotInstalled},
};

void PrintTo(const CommandRow& row, std::ostream* os) { *os << row.Name; }

class OpenCommandTest : public LinkerConfigTest, public testing::WithParamInterface<CommandRow> {};

TEST_P(OpenCommandTest, Repairs) {
  const CommandRow& row = GetParam();
  const std::string ide = MakeIde(row.IdeSubdirectory, row.Program);
  SetEnvironmentVariableA("MORVANE_TEST_IDE", ide.c_str());
  std::string slashed = ide;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  std::string command = row.Command;
  std::string named = ide;  // the directory as the command writes it
  if (const std::size_t at = command.find("<ide>"); at != std::string::npos) command.replace(at, 5, ide);
  if (const std::size_t at = command.find("<ide/>"); at != std::string::npos) {
    command.replace(at, 6, slashed);
    named = slashed;
  }
  Associate(command, row.Type, row.Terminated);

  const RepairOutcome outcome = RepairAsTheWindowDoes();

  EXPECT_EQ(outcome, row.Outcome);
  if (row.Outcome == RepairOutcome::Repaired) {
    EXPECT_EQ(FindIdeDirectory(), named);
    EXPECT_EQ(IdeDirectory, named);
    EXPECT_EQ(LinkerPath, named + "VC98linker\\Bin\\link.exe");
    EXPECT_EQ(LinkIniPath, named + "tools\\link.ini");
    EXPECT_EQ(ReadBytes(ide + "tools\\link.ini"), ComposeLinkIni(named + "VC98linker\\Bin\\link.exe"));
  } else {
    EXPECT_FALSE(FindIdeDirectory().has_value());
    ExpectPathsUntouched();
    EXPECT_TRUE(ListDirectory(ide + "tools\\").empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, OpenCommandTest, testing::ValuesIn(kCommandRows),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(LinkerConfigTest, NoAssociationWritesNothing) {
  const std::string ide = MakeIde();
  EXPECT_FALSE(FindIdeDirectory().has_value());
  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::NotInstalled);
  ExpectPathsUntouched();
  EXPECT_TRUE(ListDirectory(ide + "tools\\").empty());
}

// A directory that is not where the program is (a path read wrongly) has no linker:
// nothing is written there, and no success is reported.
TEST_F(LinkerConfigTest, ProgramWithSlashesNeverWritesInTheCurrentDirectory) {
  const std::string ide = MakeIde("Program Files\\IDE\\");
  const std::string elsewhere = MakeIde("Current\\", "", true, false);
  char previous[MAX_PATH + 1] = {};
  GetCurrentDirectoryA(sizeof previous, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(elsewhere.c_str()));
  std::string slashed = ide;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  Associate("\"" + slashed + "ide.exe\" \"%1\"");

  const RepairOutcome outcome = RepairAsTheWindowDoes();
  SetCurrentDirectoryA(previous);

  EXPECT_EQ(outcome, RepairOutcome::Repaired);
  EXPECT_TRUE(ListDirectory(elsewhere + "tools\\").empty());
  EXPECT_EQ(ListDirectory(ide + "tools\\"), std::vector<std::string>{"link.ini"});
}

TEST_F(LinkerConfigTest, ProgramWithoutBackslashUsesCurrentDirectory) {
  const std::string ide = MakeIde();
  char previous[MAX_PATH + 1] = {};
  GetCurrentDirectoryA(sizeof previous, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(ide.c_str()));
  Associate("ide.exe %1");

  const RepairOutcome outcome = RepairAsTheWindowDoes();
  SetCurrentDirectoryA(previous);

  EXPECT_EQ(outcome, RepairOutcome::Repaired);
  EXPECT_EQ(IdeDirectory, "");
  EXPECT_EQ(LinkerPath, "VC98linker\\Bin\\link.exe");
  EXPECT_EQ(LinkIniPath, "tools\\link.ini");
  EXPECT_EQ(ReadBytes(ide + "tools\\link.ini"), ComposeLinkIni("VC98linker\\Bin\\link.exe"));
}

// ---------------------------------------------------------------------------
// Reading registry values.

TEST_F(LinkerConfigTest, ReadsDefaultValuesAsText) {
  const std::string longText(5000, 'x');
  const std::string longVariable(3000, 'v');
  SetEnvironmentVariableA("MORVANE_TEST_VALUE", longVariable.c_str());
  struct Row {
    const char* Key;
    DWORD Type;
    std::string Data;
    bool Terminated;
    std::string Text;
  };
  const Row rows[] = {
      {"sz", REG_SZ, "C:\\IDE\\ide.exe", true, "C:\\IDE\\ide.exe"},
      {"sz-unterminated", REG_SZ, "C:\\IDE\\ide.exe", false, "C:\\IDE\\ide.exe"},
      {"sz-embedded-zero", REG_SZ, std::string("ab\0cd", 5), true, "ab"},
      {"sz-empty", REG_SZ, "", true, ""},
      {"sz-long", REG_SZ, longText, true, longText},
      {"sz-gbk", REG_SZ, "\xD2\xD7\x9c\x5c", true, "\xD2\xD7\x9c\x5c"},
      {"expand", REG_EXPAND_SZ, "<%MORVANE_TEST_VALUE%>", true, "<" + longVariable + ">"},
      {"expand-unterminated", REG_EXPAND_SZ, "%MORVANE_TEST_VALUE%", false, longVariable},
      {"multi-sz", REG_MULTI_SZ, std::string("a\0b\0", 4), true, ""},
      {"binary", REG_BINARY, "C:\\IDE\\ide.exe", true, ""},
      {"dword", REG_DWORD, std::string("\x01\x00\x00\x00", 4), false, ""},
  };
  for (const Row& row : rows) {
    SetDefault(row.Key, row.Type, row.Data, row.Terminated);
    EXPECT_EQ(ReadDefaultValueText(HKEY_CLASSES_ROOT, row.Key), row.Text) << row.Key;
    EXPECT_TRUE(HasDefaultValue(HKEY_CLASSES_ROOT, row.Key)) << row.Key;
  }

  HKEY bare = nullptr;
  ASSERT_EQ(RegCreateKeyExA(classes_, "bare", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &bare, nullptr), ERROR_SUCCESS);
  RegCloseKey(bare);
  EXPECT_FALSE(HasDefaultValue(HKEY_CLASSES_ROOT, "bare"));
  EXPECT_EQ(ReadDefaultValueText(HKEY_CLASSES_ROOT, "bare"), "");
  EXPECT_FALSE(HasDefaultValue(HKEY_CLASSES_ROOT, "missing"));
  EXPECT_EQ(ReadDefaultValueText(HKEY_CLASSES_ROOT, "missing"), "");
}

TEST_F(LinkerConfigTest, AssociationWithoutUsableProgIdIsNotInstalled) {
  const std::string ide = MakeIde();
  SetDefault(kCommandKey, REG_SZ, "\"" + ide + "ide.exe\" \"%1\"");

  HKEY bare = nullptr;  // .e without a default value
  ASSERT_EQ(RegCreateKeyExA(classes_, ".e", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &bare, nullptr), ERROR_SUCCESS);
  RegCloseKey(bare);
  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::NotInstalled);

  SetDefault(".e", REG_BINARY, kProgId);  // present, but not text
  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::NotInstalled);

  ExpectPathsUntouched();
  EXPECT_TRUE(ListDirectory(ide + "tools\\").empty());
}

// ---------------------------------------------------------------------------
// The file written.

TEST_F(LinkerConfigTest, RepairedFileEqualsGoldenAndRepeats) {
  const std::string ide = "C:\\IDE\\";
  if (Exists(ide)) GTEST_SKIP() << ide << " exists on this machine; not touching it";
  ASSERT_TRUE(CreateDirectoryA("C:\\IDE", nullptr));
  CreateDirectoryA("C:\\IDE\\tools", nullptr);
  MakeDirectories(ide, "VC98linker\\Bin\\");
  WriteBytes(ide + "VC98linker\\Bin\\link.exe", "MZ");
  WriteBytes(ide + "ide.exe", "MZ");
  Associate("\"C:\\IDE\\ide.exe\" \"%1\"");
  const std::vector<std::uint8_t> golden = ReadSourceFile("tests/golden/link.ini");
  const std::string expected(golden.begin(), golden.end());

  const RepairOutcome first = RepairAsTheWindowDoes();
  const std::string firstBytes = ReadBytes(ide + "tools\\link.ini");
  const RepairOutcome second = RepairAsTheWindowDoes();
  const std::string secondBytes = ReadBytes(ide + "tools\\link.ini");
  const std::vector<std::string> tools = ListDirectory(ide + "tools\\");
  RemoveTree(ide);

  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(first, RepairOutcome::Repaired);
  EXPECT_EQ(second, RepairOutcome::Repaired);
  EXPECT_EQ(firstBytes, expected);
  EXPECT_EQ(secondBytes, expected);
  EXPECT_EQ(tools, std::vector<std::string>{"link.ini"});
  EXPECT_EQ(LinkerPath, "C:\\IDE\\VC98linker\\Bin\\link.exe");
}

// Both ways of writing: the swap, and the write in place used when nothing may
// be added beside link.ini.
TEST_F(LinkerConfigTest, ReplacesLongerFileWholeAndKeepsItsAttributes) {
  const DWORD carried = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  const std::string probe = scratch_.Path() + "probe";
  WriteBytes(probe, "x");
  ASSERT_TRUE(SetFileAttributesA(probe.c_str(), carried));
  const bool attributesKept = (GetFileAttributesA(probe.c_str()) & carried) == carried;
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "written in place" : "swapped in");
    link_ini_writer_detail::CreateTemporary = inPlace ? RefusedCreate : originalCreate_;
    const std::string ide = MakeIde(inPlace ? "InPlace\\" : "Swapped\\");
    const std::string ini = ide + "tools\\link.ini";
    WriteBytes(ini, std::string(20000, 'x'));
    ASSERT_TRUE(SetFileAttributesA(ini.c_str(), carried));
    Associate("\"" + ide + "ide.exe\" \"%1\"");

    EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::Repaired);
    EXPECT_EQ(ReadBytes(ini), ComposeLinkIni(ide + "VC98linker\\Bin\\link.exe"));
    EXPECT_EQ(ListDirectory(ide + "tools\\"), std::vector<std::string>{"link.ini"});
    if (attributesKept) {
      EXPECT_EQ(GetFileAttributesA(ini.c_str()) & carried, carried);
    }
  }
  if (!attributesKept)
    GTEST_SKIP() << "the contents were checked, but this file system drops the hidden, system or archive "
                    "attribute, so their carry-over could not be";
}

TEST_F(LinkerConfigTest, LinkIniNeverMissingWhileReplaced) {
  const std::string ide = MakeIde();
  const std::string ini = ide + "tools\\link.ini";
  WriteBytes(ini, kOldContents);
  Associate("\"" + ide + "ide.exe\" \"%1\"");

  // Another thread looks for link.ini all the time the repair runs, again and again.
  Watch watch;
  watch.Path = ini;
  const HANDLE watcher = CreateThread(nullptr, 0, WatchForMissingFile, &watch, 0, nullptr);
  ASSERT_NE(watcher, nullptr);
  int repaired = 0;
  for (int round = 0; round < 150; ++round) repaired += RepairAsTheWindowDoes() == RepairOutcome::Repaired;
  watch.Done = true;
  WaitForSingleObject(watcher, INFINITE);
  CloseHandle(watcher);

  EXPECT_EQ(repaired, 150);
  EXPECT_GT(watch.Looks, 1000);
  EXPECT_EQ(watch.Missing, 0) << "of " << watch.Looks << " looks";
  EXPECT_EQ(ListDirectory(ide + "tools\\"), std::vector<std::string>{"link.ini"});
}

// Temporary files of runs killed before their swap are removed by the next
// repair; nothing else beside link.ini is touched.
TEST_F(LinkerConfigTest, LeftoversOfKilledRunsAreRemovedAndNothingElse) {
  const std::string ide = MakeIde();
  const std::string tools = ide + "tools\\";
  WriteBytes(tools + "link.ini", kOldContents);
  const std::vector<std::string> leftovers = {"link~0a3", "link~fff"};
  const std::vector<std::string> others = {"link.ini.1234-1.old", "link~12",      "link~1234", "link~xyz",
                                           "link~abc.ini",        "link~abc.tmp", "notes.txt", "xlink~abc"};
  for (const std::string& name : leftovers) WriteBytes(tools + name, "partial");
  ASSERT_TRUE(SetFileAttributesA((tools + leftovers[1]).c_str(), FILE_ATTRIBUTE_HIDDEN));
  for (const std::string& name : others) WriteBytes(tools + name, "someone else's");
  ASSERT_TRUE(CreateDirectoryA((tools + "link~abd").c_str(), nullptr));
  Associate("\"" + ide + "ide.exe\" \"%1\"");

  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::Repaired);

  std::vector<std::string> expected = others;
  expected.push_back("link.ini");
  expected.push_back("link~abd");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ListDirectory(tools), expected);
  for (const std::string& name : others) EXPECT_EQ(ReadBytes(tools + name), "someone else's") << name;
}

// A link.ini path close to the longest a path may be (256: its tools directory
// is the longest one that can be created): the temporary name is no longer than
// "link.ini", so the file is still swapped in whole.
TEST_F(LinkerConfigTest, SwapsNearTheLongestPath) {
  for (const std::size_t length : {std::size_t{248}, std::size_t{256}}) {
    SCOPED_TRACE(length);
    const std::string tail = "\\tools\\link.ini";
    ASSERT_LT(scratch_.Path().size() + tail.size(), length);
    const std::string directory =
        scratch_.Path() + std::string(length - scratch_.Path().size() - tail.size(), length == 248 ? 'a' : 'b');
    ASSERT_TRUE(CreateDirectoryA(directory.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((directory + "\\tools").c_str(), nullptr));
    const std::string ini = directory + tail;
    ASSERT_EQ(ini.size(), length);
    WriteBytes(ini, kOldContents);
    steps.Moves = 0;
    link_ini_writer_detail::Move = CountedMove;

    EXPECT_EQ(ReplaceFileContents(ini, "new contents"), WriteResult::Written);
    EXPECT_EQ(ReadBytes(ini), "new contents");
    EXPECT_EQ(steps.Moves, 1) << "link.ini was not swapped in";
    EXPECT_EQ(ListDirectory(directory + "\\tools\\"), std::vector<std::string>{"link.ini"});
  }
}

TEST_F(LinkerConfigTest, IniReaderFindsTheLinker) {
  const std::string ide = MakeIde("\xD2\xD7 \x9c\x5c\\");  // 易 淺: blank and trail byte 0x5C
  Associate("\"" + ide + "ide.exe\" \"%1\"");
  ASSERT_EQ(RepairAsTheWindowDoes(), RepairOutcome::Repaired);

  const std::string ini = ide + "tools\\link.ini";
  std::vector<char> value(4096);
  const DWORD length =
      GetPrivateProfileStringA("linker", "linker", "", value.data(), static_cast<DWORD>(value.size()), ini.c_str());
  EXPECT_EQ(std::string(value.data(), length), ide + "VC98linker\\Bin\\link.exe");
  // Everything else is commented out.
  for (const char* key : {"linker_type", "output_file", "extra_args", "show_command_line", "post_link_action1"}) {
    const DWORD other =
        GetPrivateProfileStringA("linker", key, "<none>", value.data(), static_cast<DWORD>(value.size()), ini.c_str());
    EXPECT_EQ(std::string(value.data(), other), "<none>") << key;
  }
}

// ---------------------------------------------------------------------------
// Failures leave the old file as it was and nothing beside it.

class RepairFailureTest : public LinkerConfigTest {
 protected:
  void SetUp() override {
    LinkerConfigTest::SetUp();
    if (HasFatalFailure()) return;
    ide_ = MakeIde();
    WriteBytes(ide_ + "tools\\link.ini", kOldContents);
    Associate("\"" + ide_ + "ide.exe\" \"%1\"");
  }

  std::string ide_;
};

TEST_F(RepairFailureTest, LinkIniHeldOpenWithoutSharing) {
  HANDLE held = CreateFileA((ide_ + "tools\\link.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::RepairFailed);
  CloseHandle(held);
  EXPECT_EQ(ReadBytes(ide_ + "tools\\link.ini"), kOldContents);
  EXPECT_EQ(ListDirectory(ide_ + "tools\\"), std::vector<std::string>{"link.ini"});
}

TEST_F(RepairFailureTest, LinkIniReadOnly) {
  const std::string ini = ide_ + "tools\\link.ini";
  ASSERT_TRUE(SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY));
  ExpectFailedAndUnchanged(ide_);
  EXPECT_TRUE(GetFileAttributesA(ini.c_str()) & FILE_ATTRIBUTE_READONLY);
}

// The file would point the IDE at a linker that is not there.
TEST_F(RepairFailureTest, LinkerMissing) {
  const std::string linker = ide_ + "VC98linker\\Bin\\link.exe";
  ASSERT_TRUE(DeleteFileA(linker.c_str()));
  ExpectFailedAndUnchanged(ide_);
  // A directory of that name is no linker either.
  ASSERT_TRUE(CreateDirectoryA(linker.c_str(), nullptr));
  ExpectFailedAndUnchanged(ide_);
  EXPECT_EQ(LinkerPath, linker);

  // Without an old file, none is made.
  ASSERT_TRUE(DeleteFileA((ide_ + "tools\\link.ini").c_str()));
  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::RepairFailed);
  EXPECT_TRUE(ListDirectory(ide_ + "tools\\").empty());
}

TEST_F(RepairFailureTest, ToolsDirectoryMissing) {
  const std::string ide = MakeIde("Other\\", "ide.exe", false);
  Associate("\"" + ide + "ide.exe\" \"%1\"");
  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::RepairFailed);
  EXPECT_EQ(IdeDirectory, ide);
  EXPECT_EQ(ListDirectory(ide), (std::vector<std::string>{"VC98linker", "ide.exe"}));
}

// Denies everyone creating files in a directory and writing or deleting a
// file; the old access control lists come back with the object's destruction.
class DenyWrites {
 public:
  explicit DenyWrites(std::vector<std::string> targets) : targets_(std::move(targets)) {
    for (const std::string& target : targets_) {
      PACL old = nullptr;
      PSECURITY_DESCRIPTOR descriptor = nullptr;
      GetNamedSecurityInfoA(target.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &old, nullptr,
                            &descriptor);
      saved_.push_back(descriptor);
      oldAcls_.push_back(old);
    }
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof sid;
    if (!CreateWellKnownSid(WinWorldSid, nullptr, sid, &sidSize)) return;
    EXPLICIT_ACCESSA deny = {};
    deny.grfAccessPermissions = FILE_ADD_FILE | FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE | FILE_DELETE_CHILD;
    deny.grfAccessMode = DENY_ACCESS;
    deny.grfInheritance = NO_INHERITANCE;
    deny.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    deny.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    deny.Trustee.ptstrName = reinterpret_cast<LPSTR>(sid);
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      PACL acl = nullptr;
      if (SetEntriesInAclA(1, &deny, oldAcls_[i], &acl) != ERROR_SUCCESS) continue;
      applied_ += SetNamedSecurityInfoA(const_cast<char*>(targets_[i].c_str()), SE_FILE_OBJECT,
                                        DACL_SECURITY_INFORMATION, nullptr, nullptr, acl, nullptr) == ERROR_SUCCESS;
      LocalFree(acl);
    }
  }
  ~DenyWrites() {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      SetNamedSecurityInfoA(const_cast<char*>(targets_[i].c_str()), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, oldAcls_[i], nullptr);
      LocalFree(saved_[i]);
    }
  }
  DenyWrites(const DenyWrites&) = delete;
  DenyWrites& operator=(const DenyWrites&) = delete;

  bool Applied() const { return applied_ == targets_.size(); }

 private:
  std::vector<std::string> targets_;
  std::vector<PSECURITY_DESCRIPTOR> saved_;
  std::vector<PACL> oldAcls_;
  std::size_t applied_ = 0;
};

TEST_F(RepairFailureTest, NoWritePermission) {
  const std::string tools = ide_ + "tools";
  DenyWrites deny({tools, tools + "\\link.ini"});
  ASSERT_TRUE(deny.Applied());
  const std::string probe = tools + "\\probe.tmp";
  HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    DeleteFileA(probe.c_str());
    GTEST_SKIP() << "this file system does not enforce access control lists";
  }
  ExpectFailedAndUnchanged(ide_);
}

TEST_F(RepairFailureTest, WriteFailsHalfway) {
  link_ini_writer_detail::Write = HalfWrite;
  ExpectFailedAndUnchanged(ide_);
}

TEST_F(RepairFailureTest, ShortWriteReportedAsSuccess) {
  link_ini_writer_detail::Write = ShortWriteReportedAsSuccess;
  ExpectFailedAndUnchanged(ide_);
}

TEST_F(RepairFailureTest, FailedFirstWriteLeavesNoFile) {
  // Without an old file, a failed write must not leave a partial link.ini either.
  const std::string ini = ide_ + "tools\\link.ini";
  ASSERT_TRUE(DeleteFileA(ini.c_str()));
  link_ini_writer_detail::Write = [](HANDLE file, const void* data, DWORD size, DWORD* written) -> BOOL {
    WriteFile(file, data, size / 2, written, nullptr);
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  };
  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::RepairFailed);
  EXPECT_TRUE(ListDirectory(ide_ + "tools\\").empty());
}

// A swap that fails never ends with neither the old nor the new file at
// link.ini.
TEST_F(RepairFailureTest, FailedSwaps) {
  enum class Left { OldFile, NewFile, NewFileUnderTemporaryName };
  struct Row {
    const char* Name;
    link_ini_writer_detail::MoveStep Move;
    RepairOutcome Outcome;
    Left Result;
  };
  const Row rows[] = {
      {"refused", RefusedMove, RepairOutcome::RepairFailed, Left::OldFile},
      {"old file lost, new one put in place", LosingSwap, RepairOutcome::Repaired, Left::NewFile},
      {"old file lost, every rename refused", LosingSwapThenRefused, RepairOutcome::RepairFailed,
       Left::NewFileUnderTemporaryName},
  };
  const std::string tools = ide_ + "tools\\";
  const std::string expected = ComposeLinkIni(ide_ + "VC98linker\\Bin\\link.exe");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    for (const std::string& name : ListDirectory(tools)) DeleteFileA((tools + name).c_str());
    DeleteFileA(steps.LostTo.c_str());
    WriteBytes(tools + "link.ini", kOldContents);
    steps.Moves = 0;
    link_ini_writer_detail::Move = row.Move;

    EXPECT_EQ(RepairAsTheWindowDoes(), row.Outcome);
    const std::vector<std::string> names = ListDirectory(tools);
    ASSERT_EQ(names.size(), 1u);
    switch (row.Result) {
      case Left::OldFile:
        EXPECT_EQ(names[0], "link.ini");
        EXPECT_EQ(ReadBytes(tools + "link.ini"), kOldContents);
        break;
      case Left::NewFile:
        EXPECT_EQ(names[0], "link.ini");
        EXPECT_EQ(ReadBytes(tools + "link.ini"), expected);
        break;
      case Left::NewFileUnderTemporaryName:
        EXPECT_NE(names[0], "link.ini");
        EXPECT_EQ(ReadBytes(tools + names[0]), expected) << "the only copy left was deleted";
        break;
    }
  }
}

// Where no file may be added beside link.ini, link.ini itself is rewritten.
// Only a complete, flushed write counts as repaired; a file the repair created
// and could not fill is removed.
TEST_F(RepairFailureTest, NoFileMayBeAddedBesideLinkIni) {
  struct Row {
    const char* Name;
    const char* OldContents;  // nullptr: no link.ini before
    link_ini_writer_detail::WriteStep Write;
    RepairOutcome Outcome;
    bool NewContents;  // link.ini holds the new contents; else, without an old file, there is none
  };
  const std::string longer(20000, 'x');
  const Row rows[] = {
      {"longer old file", longer.c_str(), nullptr, RepairOutcome::Repaired, true},
      {"no old file", nullptr, nullptr, RepairOutcome::Repaired, true},
      {"write fails halfway", kOldContents, HalfWrite, RepairOutcome::RepairFailed, false},
      {"short write reported as success", kOldContents, ShortWriteReportedAsSuccess, RepairOutcome::RepairFailed,
       false},
      {"write fails halfway, no old file", nullptr, HalfWrite, RepairOutcome::RepairFailed, false},
  };
  const std::string ini = ide_ + "tools\\link.ini";
  link_ini_writer_detail::CreateTemporary = RefusedCreate;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    DeleteFileA(ini.c_str());
    if (row.OldContents) WriteBytes(ini, row.OldContents);
    link_ini_writer_detail::Write = row.Write ? row.Write : originalWrite_;

    EXPECT_EQ(RepairAsTheWindowDoes(), row.Outcome);
    if (row.NewContents) {
      EXPECT_EQ(ReadBytes(ini), ComposeLinkIni(ide_ + "VC98linker\\Bin\\link.exe"));
    }
    // A failed write in place leaves what any plain write leaves; only the file list is certain.
    EXPECT_EQ(ListDirectory(ide_ + "tools\\"),
              row.OldContents || row.NewContents ? std::vector<std::string>{"link.ini"} : std::vector<std::string>{});
  }
}

// Only a write the system refused the user is a reason to ask for more rights.
TEST_F(RepairFailureTest, SaysWhetherAccessWasDenied) {
  struct Row {
    const char* Name;
    link_ini_writer_detail::CreateStep Create;  // nullptr: the real one
    link_ini_writer_detail::OpenStep Open;
    link_ini_writer_detail::MoveStep Move;
    link_ini_writer_detail::WriteStep Write;
    bool ReadOnly;
    WriteResult Result;
  };
  const Row rows[] = {
      {"nothing may be added, link.ini may not be written", RefusedCreate, DeniedOpen, nullptr, nullptr, false,
       WriteResult::AccessDenied},
      {"nothing may be added, link.ini written in place", RefusedCreate, nullptr, nullptr, nullptr, false,
       WriteResult::Written},
      {"read-only link.ini", nullptr, nullptr, nullptr, nullptr, true, WriteResult::ReadOnly},
      // A directory where the user may add files but not replace another's.
      {"swap refused", nullptr, nullptr, RefusedMove, nullptr, false, WriteResult::AccessDenied},
      // Another program holds link.ini open.
      {"swap refused as shared", nullptr, nullptr, SharingViolationMove, nullptr, false, WriteResult::InUse},
      {"write fails halfway", nullptr, nullptr, nullptr, HalfWrite, false, WriteResult::Failed},
  };
  const std::string ini = ide_ + "tools\\link.ini";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteBytes(ini, kOldContents);
    if (row.ReadOnly) {
      ASSERT_TRUE(SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    link_ini_writer_detail::CreateTemporary = row.Create ? row.Create : originalCreate_;
    link_ini_writer_detail::OpenInPlace = row.Open ? row.Open : originalOpen_;
    link_ini_writer_detail::Move = row.Move ? row.Move : originalMove_;
    link_ini_writer_detail::Write = row.Write ? row.Write : originalWrite_;

    EXPECT_EQ(ReplaceFileContents(ini, "new contents"), row.Result);
  }
  SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Every failure names its cause, with the path it concerns, after the failure's own text; no
// two causes read alike, and none of them writes a byte.
TEST_F(LinkerConfigTest, EachFailureTellsItsCauseAndPath) {
  struct Row {
    const char* Name;
    RepairCause Cause;
    // Makes the fault in the IDE `ide` (which has tools\link.ini with kOldContents) and
    // returns the path the box must name.
    std::function<std::string(const std::string& ide)> Arrange;
    bool WritesNothing = true;
  };
  std::vector<HANDLE> held;
  const std::string local = scratch_.Path() + "Local\\";
  const Row rows[] = {
      {"linker missing", RepairCause::LinkerMissing,
       [](const std::string& ide) {
         const std::string linker = ide + "VC98linker\\Bin\\link.exe";
         DeleteFileA(linker.c_str());
         return linker;
       }},
      {"tools folder missing", RepairCause::ToolsMissing,
       [](const std::string& ide) {
         DeleteFileA((ide + "tools\\link.ini").c_str());
         RemoveDirectoryA((ide + "tools").c_str());
         return ide + "tools";
       }},
      {"link.ini held open without sharing", RepairCause::LinkIniInUse,
       [&held](const std::string& ide) {
         const std::string ini = ide + "tools\\link.ini";
         held.push_back(CreateFileA(ini.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
         return ini;
       }},
      {"link.ini is a folder", RepairCause::NotPlainFile,
       [](const std::string& ide) {
         const std::string ini = ide + "tools\\link.ini";
         DeleteFileA(ini.c_str());
         CreateDirectoryA(ini.c_str(), nullptr);
         return ini;
       }},
      {"link.ini read-only", RepairCause::LinkIniReadOnly,
       [](const std::string& ide) {
         const std::string ini = ide + "tools\\link.ini";
         SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY);
         return ini;
       }},
      // Held open and shared for reading only, as an IDE may: the swap over it is refused.
      {"link.ini held open, shared for reading", RepairCause::LinkIniInUse,
       [&held](const std::string& ide) {
         const std::string ini = ide + "tools\\link.ini";
         held.push_back(CreateFileA(ini.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
         return ini;
       }},
      {"old link.ini opens but cannot be read", RepairCause::OldUnreadable,
       [](const std::string& ide) {
         link_ini_reader_detail::Read = [](HANDLE, void*, DWORD, DWORD*) -> BOOL {
           SetLastError(ERROR_IO_DEVICE);
           return FALSE;
         };
         return ide + "tools\\link.ini";
       }},
      // Wine's processes hold a full token: no administrator rights can be asked for.
      {"writing denied, no administrator rights to ask for", RepairCause::AccessDenied,
       [](const std::string& ide) {
         elevated_repair_detail::ProcessToken = [] { return TokenRights{true, TokenElevationTypeFull, true}; };
         link_ini_writer_detail::CreateTemporary = RefusedCreate;
         link_ini_writer_detail::OpenInPlace = DeniedOpen;
         return ide + "tools\\link.ini";
       }},
      {"every temporary name taken", RepairCause::NamesTaken,
       [](const std::string& ide) {
         link_ini_writer_detail::CreateTemporary = [](const char*) {
           SetLastError(ERROR_FILE_EXISTS);
           return INVALID_HANDLE_VALUE;
         };
         return ide + "tools\\link.ini";
       }},
      {"disk full", RepairCause::WriteFailed,
       [](const std::string& ide) {
         link_ini_writer_detail::Write = HalfWrite;
         return ide + "tools\\link.ini";
       }},
      {"VirtualStore copy held open", RepairCause::VirtualStoreFailed,
       [&](const std::string& ide) {
         const std::string copyDirectory = "VirtualStore\\" + ide.substr(3) + "tools\\";
         MakeDirectories(local, copyDirectory);
         const std::string copy = local + copyDirectory + "link.ini";
         WriteBytes(copy, kOldContents);
         held.push_back(CreateFileA(copy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
         return copy;
       },
       false},
  };
  ASSERT_TRUE(CreateDirectoryA(local.c_str(), nullptr));
  ASSERT_TRUE(SetEnvironmentVariableA("LOCALAPPDATA", local.substr(0, local.size() - 1).c_str()));
  const std::string failedText = RepairMessageFor(RepairOutcome::RepairFailed).Text;
  const elevated_repair_detail::TokenQuery originalToken = elevated_repair_detail::ProcessToken;
  const link_ini_reader_detail::ReadStep originalRead = link_ini_reader_detail::Read;
  std::map<int, std::string> causeLines;  // by cause
  int number = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    const std::string ide = MakeIde("Cause" + std::to_string(++number) + "\\");
    WriteBytes(ide + "tools\\link.ini", kOldContents);
    Associate("\"" + ide + "ide.exe\" \"%1\"");
    const std::string path = row.Arrange(ide);
    const std::vector<std::string> before = ListDirectory(ide + "tools\\");

    const RepairResult result = LinkerConfigRepair(nullptr);
    for (HANDLE file : held) CloseHandle(file);
    held.clear();
    link_ini_writer_detail::CreateTemporary = originalCreate_;
    link_ini_writer_detail::OpenInPlace = originalOpen_;
    link_ini_writer_detail::Write = originalWrite_;
    elevated_repair_detail::ProcessToken = originalToken;
    link_ini_reader_detail::Read = originalRead;
    SetFileAttributesA((ide + "tools\\link.ini").c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_EQ(result.Outcome, RepairOutcome::RepairFailed);
    EXPECT_EQ(result.Cause, row.Cause);
    EXPECT_EQ(result.CausePath, path);
    const std::string text = RepairReportText(result);
    EXPECT_EQ(text.substr(0, failedText.size() + 2), failedText + "\r\n") << "the failure's own text comes first";
    EXPECT_NE(text.find(DisplayPath(path)), std::string::npos) << text;
    causeLines[static_cast<int>(result.Cause)] = CauseLines(result.Cause, {});
    if (row.WritesNothing) {
      EXPECT_EQ(ListDirectory(ide + "tools\\"), before);
      if (Exists(ide + "tools\\link.ini") && !PathIsDirectoryA((ide + "tools\\link.ini").c_str())) {
        EXPECT_EQ(ReadBytes(ide + "tools\\link.ini"), kOldContents);
      }
    }
  }
  std::set<std::string> texts;
  for (const auto& [cause, lines] : causeLines) texts.insert(lines);
  EXPECT_EQ(texts.size(), causeLines.size()) << "two causes read alike";
}

// A link.ini that is a hard link of another file is refused: it is neither mined nor written,
// whether a temporary file can be made beside it or it would be written in place.
TEST_F(LinkerConfigTest, AHardLinkedLinkIniIsRefused) {
  const std::string ide = MakeIde();
  Associate("\"" + ide + "ide.exe\" \"%1\"");
  const std::string outside = scratch_.Path() + "outside.txt";
  const std::string outsideBytes = std::string(kOldContents) + "extra_args=/outside\r\n";
  WriteBytes(outside, outsideBytes);
  const std::string ini = ide + "tools\\link.ini";
  if (!CreateHardLinkA(ini.c_str(), outside.c_str(), nullptr)) GTEST_SKIP() << "no hard link could be made here";
  std::string read;
  EXPECT_EQ(ReadOldLinkIni(ini, &read), OldFileRead::Unreadable);

  for (const bool temporaryPossible : {true, false}) {
    SCOPED_TRACE(temporaryPossible ? "a temporary file beside it" : "no file may be added beside it");
    link_ini_writer_detail::CreateTemporary = temporaryPossible ? originalCreate_ : RefusedCreate;
    EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::RepairFailed);
    EXPECT_EQ(ReadBytes(outside), outsideBytes) << "the file outside the IDE was written";
    EXPECT_EQ(ListDirectory(ide + "tools\\"), std::vector<std::string>{"link.ini"});
    // The writer on its own refuses it too.
    EXPECT_EQ(ReplaceFileContents(ini, "written"), WriteResult::NotPlainFile);
    EXPECT_EQ(ReadBytes(outside), outsideBytes);
  }
}

// Taken temporary names never lead to a write in place: with every name but one taken by a
// folder, the one left is used; with all of them taken, the repair fails openly.
TEST_F(LinkerConfigTest, TakenTemporaryNamesNeverLeadToAWriteInPlace) {
  const std::string ide = MakeIde();
  Associate("\"" + ide + "ide.exe\" \"%1\"");
  const std::string tools = ide + "tools\\";
  WriteBytes(tools + "link.ini", kOldContents);
  constexpr char kHex[] = "0123456789abcdef";
  const auto nameOf = [&](int number) {
    return std::string("link~") + kHex[number >> 8] + kHex[(number >> 4) & 0xF] + kHex[number & 0xF];
  };
  const std::string spared = "link~9c4";
  for (int number = 0; number < 0x1000; ++number) {
    if (nameOf(number) != spared) {
      ASSERT_TRUE(CreateDirectoryA((tools + nameOf(number)).c_str(), nullptr));
    }
  }
  link_ini_writer_detail::OpenInPlace = DeniedOpen;  // a write in place fails, and is seen

  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::Repaired);
  EXPECT_EQ(ReadBytes(tools + "link.ini"), ComposeLinkIni(ide + "VC98linker\\Bin\\link.exe"));
  EXPECT_EQ(ListDirectory(tools).size(), 0x1000u) << "a folder was touched or a file was left";

  ASSERT_TRUE(CreateDirectoryA((tools + spared).c_str(), nullptr));
  link_ini_writer_detail::OpenInPlace = originalOpen_;
  WriteBytes(tools + "link.ini", kOldContents);
  EXPECT_EQ(ReplaceFileContents(tools + "link.ini", "in place"), WriteResult::NamesTaken);
  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::RepairFailed);
  EXPECT_EQ(ReadBytes(tools + "link.ini"), kOldContents);
  for (int number = 0; number < 0x1000; ++number) RemoveDirectoryA((tools + nameOf(number)).c_str());
}

// The old file is read as the IDE reads it, through the system's profile reader: an
// extra_args entry takes the template's place of that setting exactly when
// GetPrivateProfileStringA finds it in [linker], and what it finds as "linker" is never
// carried.
TEST_F(LinkerConfigTest, OldEntriesAreFoundAsTheProfileReaderFindsThem) {
  struct Row {
    const char* Name;
    std::string Text;
    const char* Key;
  };
  const Row rows[] = {
      {"a vertical tab before linker", "[linker]\r\n\x0Blinker=\"D:\\x.exe\"\r\n", "linker"},
      {"Ctrl-Z after linker", "[linker]\r\nlinker\x1A=\"D:\\x.exe\"\r\n", "linker"},
      {"a form feed before linker", "[linker]\r\n\x0C linker =x\r\n", "linker"},
      {"a bracket after the section's", "[linker]x]\r\nextra_args=1\r\n", "extra_args"},
      {"a vertical tab before the section", "\x0B[linker]\r\nextra_args=1\r\n", "extra_args"},
      {"text after the section's bracket", "[linker] ;x\r\nextra_args=1\r\n", "extra_args"},
      {"spaces inside the brackets", "[ Linker\x0B]\r\nextra_args=1\r\n", "extra_args"},
      {"a trail byte 0x5D closes no section", "[linker\x81]\r\nextra_args=1\r\n", "extra_args"},
      {"no closing bracket", "[linker\r\nextra_args=1\r\n", "extra_args"},
      {"a bare name first", "[linker]\r\nextra_args\r\nextra_args=1\r\n", "extra_args"},
      {"an ideographic space is no blank", "[linker]\r\n\xA1\xA1" "extra_args=1\r\n", "extra_args"},
      {"a lone CR ends a line", "[linker]\rextra_args=1\r", "extra_args"},
      {"the euro sign", "[linker]\r\nextra_args=\x80\r\n", "extra_args"},
      {"a commented entry", "[linker]\r\n\x0B;extra_args=1\r\n", "extra_args"},
  };
  const std::string ini = scratch_.Path() + "profile.ini";
  const std::string linker = "C:\\IDE\\VC98linker\\Bin\\link.exe";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    WriteBytes(ini, row.Text);
    char value[256] = {};
    const std::string missing = "\x01missing";
    GetPrivateProfileStringA("linker", row.Key, missing.c_str(), value, sizeof value, ini.c_str());
    const bool found = value != missing;
    const std::string composed = ComposeLinkIniKeeping(linker, row.Text);
    if (std::string(row.Key) == "linker") {
      EXPECT_TRUE(found);
      EXPECT_EQ(composed, ComposeLinkIni(linker));
    } else {
      const bool replaced = composed.find("\r\n;extra_args=\r\n") == std::string::npos;
      EXPECT_EQ(replaced, found);
    }
  }
}

// Every GBK scan takes the lead bytes of code page 936 as the system does.
TEST(GbkLeadByteTest, TheCodePagesOwnRule) {
  for (int byte = 0; byte < 0x100; ++byte) {
    EXPECT_EQ(IsGbkLeadByte(static_cast<char>(byte)), IsDBCSLeadByteEx(936, static_cast<BYTE>(byte)) != FALSE) << byte;
  }
}

// A copy that file virtualization keeps of link.ini for the user gets the same bytes when
// it exists; none is made.
TEST_F(LinkerConfigTest, AVirtualStoreCopyIsUpdatedOnlyWhenItExists) {
  const std::string ide = MakeIde();
  Associate("\"" + ide + "ide.exe\" \"%1\"");
  const std::string local = scratch_.Path() + "Local\\";
  ASSERT_TRUE(CreateDirectoryA(local.c_str(), nullptr));
  ASSERT_TRUE(SetEnvironmentVariableA("LOCALAPPDATA", local.substr(0, local.size() - 1).c_str()));
  const std::string expected = ComposeLinkIni(ide + "VC98linker\\Bin\\link.exe");

  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::Repaired);
  EXPECT_TRUE(ListDirectory(local).empty()) << "a copy was made";

  const std::string copyDirectory = "VirtualStore\\" + ide.substr(3) + "tools\\";
  MakeDirectories(local, copyDirectory);
  const std::string copy = local + copyDirectory + "link.ini";
  WriteBytes(copy, kOldContents);
  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::Repaired);
  EXPECT_EQ(ReadBytes(copy), expected);
  // The copy is what the IDE reads: the settings the user made are in it, not in the real
  // file. Each is composed from its own entries.
  const std::string copyOld = std::string(kOldContents) +
                              "extra_args=/MAP\r\npost_link_action1=$(ECHO) ok\r\nshow_command_line=yes\r\n";
  const std::string realOld = std::string(kOldContents) + "show_warning=yes\r\n";
  WriteBytes(copy, copyOld);
  WriteBytes(ide + "tools\\link.ini", realOld);
  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::Repaired);
  EXPECT_EQ(ReadBytes(copy), ComposeLinkIniKeeping(ide + "VC98linker\\Bin\\link.exe", copyOld));
  EXPECT_EQ(ReadBytes(ide + "tools\\link.ini"), ComposeLinkIniKeeping(ide + "VC98linker\\Bin\\link.exe", realOld));
  EXPECT_EQ(ListDirectory(local + copyDirectory), std::vector<std::string>{"link.ini"});

  // A copy that keeps its old bytes leaves the IDE reading them: no success.
  WriteBytes(copy, kOldContents);
  ASSERT_TRUE(SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::RepairFailed);
  SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadBytes(copy), kOldContents);
}

// The settings the user made in link.ini are carried into the repaired file; a file that is
// not the IDE's text, or is too large to be one, is not mined.
TEST_F(LinkerConfigTest, TheUsersEntriesAreKept) {
  const std::string ide = MakeIde();
  Associate("\"" + ide + "ide.exe\" \"%1\"");
  const std::string ini = ide + "tools\\link.ini";
  const std::string linker = ide + "VC98linker\\Bin\\link.exe";
  const std::string entries = std::string(kOldContents) + "extra_args=/MAP\r\npost_link_action2=$(START) $(TARGET)\r\n";
  // The expected bytes: the golden file for this IDE's linker, and with the two entries
  // the commented setting replaced in place and the unknown one before the final empty line.
  const std::vector<std::uint8_t> golden = ReadSourceFile("tests/golden/link.ini");
  std::string plain(golden.begin(), golden.end());
  const std::string goldenLinker = "linker=\"C:\\IDE\\VC98linker\\Bin\\link.exe\"\r\n";
  ASSERT_NE(plain.find(goldenLinker), std::string::npos);
  plain.replace(plain.find(goldenLinker), goldenLinker.size(), "linker=\"" + linker + "\"\r\n");
  std::string kept = plain;
  ASSERT_NE(kept.find("\r\n;extra_args=\r\n"), std::string::npos);
  kept.replace(kept.find("\r\n;extra_args=\r\n"), 16, "\r\nextra_args=/MAP\r\n");
  ASSERT_EQ(kept.substr(kept.size() - 4), "\r\n\r\n");
  kept.insert(kept.size() - 2, "post_link_action2=$(START) $(TARGET)\r\n");
  const std::pair<std::string, std::string> rows[] = {
      {entries, kept},
      {std::string(kOldContents), plain},
      {entries + std::string("\0", 1), plain},
      {entries + ";" + std::string(1024 * 1024, 'x') + "\r\n", plain},
  };
  for (const auto& [old, expected] : rows) {
    WriteBytes(ini, old);
    EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::Repaired);
    EXPECT_EQ(ReadBytes(ini), expected);
  }
}

// Runs at the same time each report truly: one never deletes another's temporary file
// between its write and its rename.
TEST_F(LinkerConfigTest, ConcurrentRepairsEachSucceed) {
  const std::string ide = MakeIde();
  const std::string tools = ide + "tools\\";
  const std::string ini = tools + "link.ini";
  WriteBytes(ini, kOldContents);
  Associate("\"" + ide + "ide.exe\" \"%1\"");

  // Another run's temporary file, written and not yet renamed: held open as the writer holds it.
  const std::string others = tools + "link~5a5";
  HANDLE held = CreateFileA(others.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::Repaired);
  EXPECT_TRUE(Exists(others)) << "another run's temporary file was deleted";
  CloseHandle(held);
  EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::Repaired);
  EXPECT_EQ(ListDirectory(tools), std::vector<std::string>{"link.ini"}) << "a leftover stayed";

  std::vector<ConcurrentRun> runs(kConcurrentRuns, ConcurrentRun{ini});
  std::vector<HANDLE> threads;
  for (ConcurrentRun& run : runs) threads.push_back(CreateThread(nullptr, 0, RepeatReplace, &run, 0, nullptr));
  for (HANDLE thread : threads) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  for (const ConcurrentRun& run : runs) EXPECT_EQ(run.Succeeded, kConcurrentRounds);
  EXPECT_EQ(ListDirectory(tools), std::vector<std::string>{"link.ini"});
}

// Only the system volume is virtualized, and a copy bears the long names of the path.
TEST_F(LinkerConfigTest, AVirtualStoreCopyBelongsToTheSystemVolumeAndTheLongPath) {
  const std::string local = scratch_.Path() + "Local\\";
  ASSERT_TRUE(CreateDirectoryA(local.c_str(), nullptr));
  ASSERT_TRUE(SetEnvironmentVariableA("LOCALAPPDATA", local.substr(0, local.size() - 1).c_str()));
  char windows[MAX_PATH] = {};
  ASSERT_GE(GetSystemWindowsDirectoryA(windows, MAX_PATH), 2u);

  // Written with its short names: the copy of the long path is the one the IDE reads.
  const std::string ide = MakeIde("A Long Folder Name\\Of The IDE\\");
  char shortName[MAX_PATH] = {};
  const DWORD shortLength = GetShortPathNameA(ide.c_str(), shortName, MAX_PATH);
  const std::string shortIde(shortName, shortLength);
  ASSERT_EQ(std::toupper(static_cast<unsigned char>(ide[0])), std::toupper(static_cast<unsigned char>(windows[0])));
  const std::string copyDirectory = "VirtualStore\\" + ide.substr(3) + "tools\\";
  MakeDirectories(local, copyDirectory);
  const std::string copy = local + copyDirectory + "link.ini";
  WriteBytes(copy, kOldContents);
  const bool shortNames = shortLength > 0 && shortIde != ide;
  if (shortNames) {
    Associate("\"" + shortIde + "ide.exe\" \"%1\"");
    EXPECT_EQ(RepairAsTheWindowDoes(), RepairOutcome::Repaired);
    EXPECT_EQ(ReadBytes(copy), ComposeLinkIni(shortIde + "VC98linker\\Bin\\link.exe"));
  }

  // Another drive's IDE has no copy in the store, even where one of its path exists.
  const std::string otherDrive = std::string(1, windows[0] == 'Z' ? 'Y' : 'Z') + ":\\";
  if (GetDriveTypeA(otherDrive.c_str()) == DRIVE_NO_ROOT_DIR) GTEST_SKIP() << "no drive " << otherDrive;
  const std::string base = otherDrive + "tmp\\morvane-store-" + std::to_string(GetCurrentProcessId()) + "\\";
  if (!CreateDirectoryA(base.substr(0, base.size() - 1).c_str(), nullptr)) GTEST_SKIP() << "cannot write " << base;
  const std::string elsewhere = base + "IDE\\";
  MakeDirectories(base, "IDE\\tools\\");
  MakeDirectories(base, "IDE\\VC98linker\\Bin\\");
  WriteBytes(elsewhere + "ide.exe", "MZ");
  WriteBytes(elsewhere + "VC98linker\\Bin\\link.exe", "MZ");
  const std::string otherCopyDirectory = "VirtualStore\\" + elsewhere.substr(3) + "tools\\";
  MakeDirectories(local, otherCopyDirectory);
  WriteBytes(local + otherCopyDirectory + "link.ini", kOldContents);
  Associate("\"" + elsewhere + "ide.exe\" \"%1\"");

  const RepairOutcome outcome = RepairAsTheWindowDoes();
  const std::string written = ReadBytes(elsewhere + "tools\\link.ini");
  const std::string otherCopy = ReadBytes(local + otherCopyDirectory + "link.ini");
  RemoveTree(base);

  EXPECT_EQ(outcome, RepairOutcome::Repaired);
  EXPECT_EQ(written, ComposeLinkIni(elsewhere + "VC98linker\\Bin\\link.exe"));
  EXPECT_EQ(otherCopy, kOldContents) << "the copy of a path on the system volume was written";
  if (!shortNames) GTEST_SKIP() << "this file system gives no short names; the other drive was checked";
}

// ---------------------------------------------------------------------------
// Messages: exact GBK bytes, written out so that they do not depend on the
// compiler's execution character set.

TEST(RepairMessageTest, TextsCaptionsAndIcons) {
  struct Row {
    RepairOutcome Outcome;
    const char* Text;
    const char* Caption;
    unsigned IconKind;
  };
  const char* const kHint = "\xCC\xE1\xCA\xBE\xA3\xBA";  // 提示：
  const Row rows[] = {
      {RepairOutcome::NotInstalled,
       "\xB1\xA7\xC7\xB8.\xB2\xBB\xC4\xDC\xD6\xB4\xD0\xD0\xB4\xCB\xB2\xD9\xD7\xF7.\xBF\xC9\xC4\xDC\xB1\xBE\xBB\xFA"
       "\xCE\xB4\xB0\xB2\xD7\xB0\xD2\xD7\xD3\xEF\xD1\xD4\r\n\r\n         \xC7\xEB\xB0\xB2\xD7\xB0\xD2\xD7\xD3\xEF"
       "\xD1\xD4\xBB\xF2\xD5\xDF\xD6\xD8\xD0\xC2\xB0\xB2\xD7\xB0\xD2\xD7\xD3\xEF\xD1\xD4\xBA\xF3\xD6\xD8\xCA\xD4"
       "\xA1\xA3\r\n\r\n",
       nullptr, 16},
      {RepairOutcome::Repaired,
       "\xB6\xA8\xCE\xBB\xCE\xCA\xCC\xE2\xD2\xD1\xBE\xAD\xD0\xDE\xB8\xB4.\xC4\xE3\xB5\xC4\xD2\xD7\xD3\xEF\xD1\xD4"
       "\xBF\xC9\xD2\xD4\xBE\xB2\xCC\xAC\xB1\xE0\xD2\xEB\xC1\xCB\xA1\xA3",
       kHint, 64},
      {RepairOutcome::RepairFailed,
       "\xB1\xA7\xC7\xB8.\xD0\xDE\xB8\xB4\xCE\xB4\xB3\xC9\xB9\xA6\xA1\xA3\xC7\xEB\xBC\xEC\xB2\xE2\xCA\xC7\xB7\xF1"
       "\xB0\xB2\xD7\xB0\xD2\xD7\xD3\xEF\xD1\xD4\xBB\xF2\xD6\xD8\xD0\xC2\xB6\xA8\xCE\xBB\xA1\xA3",
       kHint, 16},
  };
  for (const Row& row : rows) {
    const RepairMessage message = RepairMessageFor(row.Outcome);
    SCOPED_TRACE(static_cast<int>(row.Outcome));
    EXPECT_STREQ(message.Text, row.Text);
    if (row.Caption) {
      EXPECT_STREQ(message.Caption, row.Caption);
    } else {
      EXPECT_EQ(message.Caption, nullptr);
    }
    EXPECT_EQ(message.IconKind, row.IconKind);
  }
}

}  // namespace
