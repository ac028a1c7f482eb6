// The repair that needs administrator rights. The window that asks is this process's: the
// main window composed as the program composes it, its write of link.ini denied through the
// writer's seams. What it starts to repair is the real program with the repair argument,
// which finds the IDE through the .e association of the Wine prefix, as any other process.
//
// Wine has no elevation prompt: its "runas" starts the program as it is.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_globals.h"
#include "app/main_window.h"
#include "app/message_box/message_box_objects.h"
#include "app/program_main.h"
#include "app/repair/elevated_repair.h"
#include "app/repair/file_identity.h"
#include "app/repair/link_ini_keep.h"
#include "app/repair/link_ini_text.h"
#include "app/repair/link_ini_writer.h"
#include "app/repair/repair_exit_code.h"
#include "app/repair/repair_only_main.h"
#include "app/repair/repair_target.h"
#include "app/repair_message.h"
#include "tests/support/accessible_client.h"
#include "tests/support/file_association.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/picture_files.h"
#include "tests/support/program_process.h"
#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/engine/engine_globals.h"

namespace {

namespace elevation = elevated_repair_detail;
namespace writer = link_ini_writer_detail;

constexpr char kOldContents[] = "[linker]\r\nlinker=\"D:\\old\\link.exe\"\r\n";
constexpr DWORD kWaitLimit = 20000;

// The IDE's tools directory may not be written by this process; other places may.
struct Denial {
  std::string Directory;
  writer::CreateStep Create = nullptr;
  writer::OpenStep Open = nullptr;
} denial;

bool IsDenied(const char* path) { return std::strncmp(path, denial.Directory.c_str(), denial.Directory.size()) == 0; }

HANDLE DeniedCreate(const char* name) {
  if (!IsDenied(name)) return denial.Create(name);
  SetLastError(ERROR_ACCESS_DENIED);
  return INVALID_HANDLE_VALUE;
}

HANDLE DeniedOpen(const char* path, DWORD attributes) {
  if (!IsDenied(path)) return denial.Open(path, attributes);
  SetLastError(ERROR_ACCESS_DENIED);
  return INVALID_HANDLE_VALUE;
}

// Tokens as the system hands them out.
TokenRights LimitedToken() { return {true, TokenElevationTypeLimited, false}; }
TokenRights FullToken() { return {true, TokenElevationTypeFull, true}; }
TokenRights StandardUserToken() { return {true, TokenElevationTypeDefault, false}; }
TokenRights AdministratorWithoutUac() { return {true, TokenElevationTypeDefault, true}; }
TokenRights NoElevationKnown() { return {false, 0, false}; }
std::string RealProgram() { return ProgramExeWindowsPath(); }

// The starts the repair asked for, and the start that really runs.
struct StartLog {
  int Calls = 0;
  std::string Program;
  std::string Arguments;
  HWND Owner = nullptr;
  elevation::ElevatedStart Shell = nullptr;  // the program's own start, for the seams below
  HANDLE SuspendedThread = nullptr;
} starts;

void Record(const std::string& program, const char* arguments, HWND owner) {
  ++starts.Calls;
  starts.Program = program;
  starts.Arguments = arguments ? arguments : "";
  starts.Owner = owner;
}

HANDLE ShellStart(const std::string& program, const char* arguments, HWND owner, DWORD* error) {
  Record(program, arguments, owner);
  return starts.Shell(program, arguments, owner, error);
}

HANDLE DeclinedStart(const std::string& program, const char* arguments, HWND owner, DWORD* error) {
  Record(program, arguments, owner);
  *error = ERROR_CANCELLED;
  return nullptr;
}

// A denied swap of the temporary file for link.ini: a directory where the user may add files
// but not replace another's.
BOOL DeniedSwap(const char* from, const char* to, DWORD flags) {
  if (!IsDenied(to)) return MoveFileExA(from, to, flags);
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

// "program" arguments
std::string QuotedCommand(const std::string& program, const char* arguments) {
  std::string command(1, '"');
  command.append(program).append("\" ").append(arguments);
  return command;
}

// The program, started with the argument it was given but held until the window was seen
// waiting.
HANDLE SuspendedStart(const std::string& program, const char* arguments, HWND owner, DWORD* error) {
  Record(program, arguments, owner);
  std::string command = QuotedCommand(program, arguments);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                      &process)) {
    *error = GetLastError();
    return nullptr;
  }
  starts.SuspendedThread = process.hThread;
  return process.hProcess;
}

// In place of the program: a process that ends with the code `fakeExit.Code` and writes
// nothing.
struct FakeExit {
  DWORD Code = 0;
} fakeExit;

HANDLE ExitCodeOnly(const std::string& program, const char* arguments, HWND owner, DWORD* error) {
  Record(program, arguments, owner);
  std::string command = "cmd.exe /c exit " + std::to_string(fakeExit.Code);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                      &process)) {
    *error = GetLastError();
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

// Between the window's look-up and the start of the program: the association is changed to
// name another IDE, as the elevated user's own registry may.
struct Switch {
  Association* Registry = nullptr;
  std::string Command;
} switchTo;

HANDLE SwitchAssociationThenStart(const std::string& program, const char* arguments, HWND owner, DWORD* error) {
  switchTo.Registry->Register(switchTo.Command);
  return ShellStart(program, arguments, owner, error);
}

// What the main window was like while the started program ran, seen by a thread timer
// that the waiting loop dispatches: the first tick invalidates the window, the second
// looks whether it was painted, then lets the program go.
struct WaitSeen {
  int Ticks = 0;
  bool Disabled = false;
  bool Painted = false;
} waitSeen;

void CALLBACK WatchTheWait(HWND, UINT, UINT_PTR, DWORD) {
  if (!starts.SuspendedThread) return;
  if (++waitSeen.Ticks == 1) {
    waitSeen.Disabled = !IsWindowEnabled(MainWindowHandle);
    InvalidateRect(MainWindowHandle, nullptr, FALSE);
    return;
  }
  RECT update{};
  waitSeen.Painted = !GetUpdateRect(MainWindowHandle, &update, FALSE);
  waitSeen.Disabled = waitSeen.Disabled && !IsWindowEnabled(MainWindowHandle);
  ResumeThread(starts.SuspendedThread);
  CloseHandle(starts.SuspendedThread);
  starts.SuspendedThread = nullptr;
}

// While the started program is held: a close of the main window (a task list's "end task")
// and the session's question whether it may end; then the program goes on.
struct CloseSeen {
  int Ticks = 0;
  LRESULT EndSession = TRUE;
  bool WindowThereWhileWaiting = false;
} closeSeen;

void CALLBACK CloseWhileWaiting(HWND, UINT, UINT_PTR, DWORD) {
  if (!starts.SuspendedThread) return;
  if (++closeSeen.Ticks == 1) {
    PostMessageA(MainWindowHandle, WM_CLOSE, 0, 0);
    closeSeen.EndSession = SendMessageA(MainWindowHandle, WM_QUERYENDSESSION, 0, 0);
    return;
  }
  closeSeen.WindowThereWhileWaiting = IsWindow(MainWindowHandle) != FALSE;
  ResumeThread(starts.SuspendedThread);
  CloseHandle(starts.SuspendedThread);
  starts.SuspendedThread = nullptr;
}

BOOL CALLBACK CollectMessageBox(HWND window, LPARAM found) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::strcmp(name, "Ko_SkinHost") == 0) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  return TRUE;
}

// What the message box of the click showed; the timer closes it with Enter.
struct SeenBox {
  int Count = 0;
  std::string Text;
  HANDLE IconKind = nullptr;
} seenBox;

void CALLBACK InspectAndConfirmBox(HWND, UINT, UINT_PTR timer, DWORD) {
  std::vector<HWND> boxes;
  EnumThreadWindows(GetCurrentThreadId(), CollectMessageBox, reinterpret_cast<LPARAM>(&boxes));
  if (boxes.empty()) return;
  KillTimer(nullptr, timer);
  ++seenBox.Count;
  seenBox.Text = MessageBoxLabel->Text();
  seenBox.IconKind = GetPropA(boxes.front(), "msg_wnd");
  if (MessageBoxSkin->FocusControl == 0) MessageBoxSkin->SetFocusControl(MessageBoxButton1->GetId());
  SendMessageA(boxes.front(), WM_KEYDOWN, VK_RETURN, 1);
}

class ElevatedRepairTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(turn_.Held()) << "another test keeps the association";
    EnsureEngineStarted();
    association_.Remove();
    ide_ = scratch_.Path() + "Demo IDE\\";
    for (const char* directory : {"", "tools", "VC98linker", "VC98linker\\Bin"}) {
      ASSERT_TRUE(CreateDirectoryA((ide_ + directory).c_str(), nullptr)) << ide_ << directory;
    }
    ASSERT_TRUE(WriteFileBytes(ide_ + "e.exe", "placeholder IDE program\r\n"));
    ASSERT_TRUE(WriteFileBytes(ide_ + "VC98linker\\Bin\\link.exe", "placeholder linker\r\n"));
    ASSERT_TRUE(WriteFileBytes(LinkIni(), kOldContents));
    ASSERT_TRUE(association_.Register("\"" + ide_ + "e.exe\" \"%1\"")) << "HKEY_CLASSES_ROOT does not show it";

    starts = StartLog{};
    starts.Shell = original_.Start;
    waitSeen = WaitSeen{};
    seenBox = SeenBox{};
    closeSeen = CloseSeen{};
    fakeExit = FakeExit{};
    switchTo = Switch{&association_, {}};
    // The first instance as on Windows' default set-up: not elevated, write access denied.
    OsMajorVersion = 6;
    elevation::ProcessToken = LimitedToken;
    elevation::ProgramFile = RealProgram;
    elevation::StartElevated = ShellStart;
    denial = Denial{ide_ + "tools\\", original_.Create, original_.Open};
    writer::CreateTemporary = DeniedCreate;
    writer::OpenInPlace = DeniedOpen;
    // The user's VirtualStore, in the scratch directory.
    localAppData_ = scratch_.Path() + "Local";
    ASSERT_TRUE(CreateDirectoryA(localAppData_.c_str(), nullptr));
    SetEnvironmentVariableA("LOCALAPPDATA", localAppData_.c_str());

    window_ = OpenMainWindowAsAtStart();
    ASSERT_NE(window_, nullptr);
  }

  void TearDown() override {
    OsMajorVersion = original_.OsMajor;
    elevation::ProcessToken = original_.Token;
    elevation::ProgramFile = original_.Program;
    elevation::StartElevated = original_.Start;
    writer::CreateTemporary = original_.Create;
    writer::OpenInPlace = original_.Open;
    writer::Move = original_.Move;
    SetEnvironmentVariableA("LOCALAPPDATA", nullptr);
    CloseMainWindowAsAtExit(window_);
  }

  std::string LinkIni() const { return ide_ + "tools\\link.ini"; }

  // link.ini as the golden file has it, with this installation's linker.
  std::string GoldenLinkIni() const {
    const std::vector<std::uint8_t> golden = ReadSourceFile("tests/golden/link.ini");
    std::string text(golden.begin(), golden.end());
    const std::string goldenLinker = "C:\\IDE\\VC98linker\\Bin\\link.exe";
    const std::size_t at = text.find(goldenLinker);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.replace(at, goldenLinker.size(), ide_ + "VC98linker\\Bin\\link.exe");
    return text;
  }

  // The click on the repair button, its message box read and confirmed.
  void ClickRepair() {
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, InspectAndConfirmBox);
    const RectF bounds = RepairButton->GetBounds();
    const LPARAM where = MAKELPARAM(static_cast<int>(bounds.X + bounds.Width / 2),
                                    static_cast<int>(bounds.Y + bounds.Height / 2));
    SendMessageA(window_, WM_MOUSEMOVE, 0, where);
    SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageA(window_, WM_LBUTTONUP, 0, where);
    KillTimer(nullptr, timer);
  }

  // The box of `outcome`: its own text first, byte for byte, then the repaired folder or the
  // failure's `cause`, which concerns link.ini.
  void ExpectBoxOf(RepairOutcome outcome, RepairCause cause = RepairCause::None, std::string causePath = {}) {
    const RepairMessage message = RepairMessageFor(outcome);
    EXPECT_EQ(seenBox.Count, 1);
    EXPECT_EQ(seenBox.Text.substr(0, std::strlen(message.Text)), message.Text);
    RepairResult told;
    told.Outcome = outcome;
    told.IdeDirectory = ide_;
    told.Cause = cause;
    told.CausePath = causePath.empty() ? LinkIni() : causePath;
    EXPECT_EQ(seenBox.Text, RepairReportText(told));
    EXPECT_EQ(seenBox.IconKind, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(message.IconKind)));
    EXPECT_TRUE(IsWindowEnabled(window_));
  }

  // Runs the real program (or its copy `program`) with `arguments` and returns its exit code; a program that has not
  // ended in time (it showed its window) is ended with code 3.
  DWORD RunProgram(const std::string& arguments, const std::string& program = ProgramExeWindowsPath()) {
    std::string command = QuotedCommand(program, arguments.c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
      ADD_FAILURE() << "cannot start " << command;
      return 0;
    }
    if (WaitForSingleObject(process.hProcess, kWaitLimit) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 3);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
  }

  void ExpectNothingWritten() {
    EXPECT_EQ(ReadFileBytes(LinkIni()), kOldContents);
    EXPECT_EQ(ListDirectory(ide_ + "tools\\"), std::vector<std::string>{"link.ini"});
  }

  struct Originals {
    int OsMajor = OsMajorVersion;
    elevation::TokenQuery Token = elevation::ProcessToken;
    elevation::ProgramQuery Program = elevation::ProgramFile;
    elevation::ElevatedStart Start = elevation::StartElevated;
    writer::CreateStep Create = writer::CreateTemporary;
    writer::OpenStep Open = writer::OpenInPlace;
    writer::MoveStep Move = writer::Move;
  } original_;
  TestTurn turn_;
  Association association_;
  ScratchDirectory scratch_;
  std::string ide_;
  std::string localAppData_;
  HWND window_ = nullptr;
};

}  // namespace

// End to end: denied, the window starts the real program with the repair argument; that
// writes link.ini, and the window reports the repair. A copy of link.ini in the user's
// VirtualStore gets the same bytes from the window's own process.
TEST_F(ElevatedRepairTest, TheProgramStartedAgainRepairsAndTheWindowReportsIt) {
  std::string rest = LinkIni().substr(3);  // without "C:\"
  const std::string copy = localAppData_ + "\\VirtualStore\\" + rest;
  for (std::size_t at = copy.find('\\', localAppData_.size() + 1); at != std::string::npos;
       at = copy.find('\\', at + 1)) {
    CreateDirectoryA(copy.substr(0, at).c_str(), nullptr);
  }
  ASSERT_TRUE(WriteFileBytes(copy, kOldContents));

  ClickRepair();

  EXPECT_EQ(starts.Calls, 1);
  EXPECT_EQ(starts.Program, ProgramExeWindowsPath());
  EXPECT_EQ(starts.Arguments, RepairArguments(ide_));
  EXPECT_EQ(starts.Owner, window_);
  EXPECT_EQ(ReadFileBytes(LinkIni()), GoldenLinkIni());
  EXPECT_EQ(ListDirectory(ide_ + "tools\\"), std::vector<std::string>{"link.ini"});
  EXPECT_EQ(ReadFileBytes(copy), GoldenLinkIni());
  ExpectBoxOf(RepairOutcome::Repaired);
}

TEST_F(ElevatedRepairTest, TheWindowsStayDisabledAndPaintedWhileTheRepairRuns) {
  elevation::StartElevated = SuspendedStart;
  const UINT_PTR watch = SetTimer(nullptr, 0, 50, WatchTheWait);
  ClickRepair();
  KillTimer(nullptr, watch);

  EXPECT_EQ(starts.Calls, 1);
  EXPECT_GE(waitSeen.Ticks, 2) << "the window's messages were not dispatched while it waited";
  EXPECT_TRUE(waitSeen.Disabled);
  EXPECT_TRUE(waitSeen.Painted);
  EXPECT_EQ(ReadFileBytes(LinkIni()), GoldenLinkIni());
  ExpectBoxOf(RepairOutcome::Repaired);
}

// Who is asked, and what a declined prompt leaves: the failure, and nothing written. The
// token decides, not the version number, which compatibility modes lower.
TEST_F(ElevatedRepairTest, OnlyADeniedWriteAsksAndADeclinedPromptWritesNothing) {
  struct Row {
    const char* Name;
    int OsMajor;
    elevation::TokenQuery Token;
    bool ReadOnly;  // link.ini read-only; the writes are not denied
    int Asked;
    RepairCause Cause = RepairCause::AccessDenied;
  };
  const Row rows[] = {
      {"denied, declined", 6, LimitedToken, false, 1},
      {"denied on Windows 10", 10, LimitedToken, false, 1},
      {"denied in XP compatibility mode", 5, LimitedToken, false, 1},
      {"denied, a standard user's token", 6, StandardUserToken, false, 1},
      {"denied on the XP family", 5, NoElevationKnown, false, 0},
      {"denied, already elevated", 6, FullToken, false, 0},
      {"denied, an administrator without UAC", 10, AdministratorWithoutUac, false, 0},
      {"read-only link.ini", 6, LimitedToken, true, 0, RepairCause::LinkIniReadOnly},
  };
  elevation::StartElevated = DeclinedStart;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    starts.Calls = 0;
    seenBox = SeenBox{};
    OsMajorVersion = row.OsMajor;
    elevation::ProcessToken = row.Token;
    writer::CreateTemporary = row.ReadOnly ? original_.Create : DeniedCreate;
    writer::OpenInPlace = row.ReadOnly ? original_.Open : DeniedOpen;
    if (row.ReadOnly) SetFileAttributesA(LinkIni().c_str(), FILE_ATTRIBUTE_READONLY);

    ClickRepair();

    SetFileAttributesA(LinkIni().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(starts.Calls, row.Asked);
    ExpectBoxOf(RepairOutcome::RepairFailed, row.Cause);
    ExpectNothingWritten();
  }
}

// Only the exact argument runs the repair; anything else starts the window, and nothing is
// written.
TEST_F(ElevatedRepairTest, AnUnknownOrMalformedArgumentStartsTheWindow) {
  EXPECT_TRUE(IsRepairArgument("/repair-link-ini"));
  for (const char* arguments : {"", "/repair-link-ini ", " /repair-link-ini", "/REPAIR-LINK-INI", "/repair-link-in",
                                "\"/repair-link-ini\"", "-repair-link-ini", "/repair-link-ini x"}) {
    EXPECT_FALSE(IsRepairArgument(arguments)) << arguments;
  }
  EXPECT_FALSE(IsRepairArgument(nullptr));

  for (const char* arguments : {"/repair-link-ini2", "/Repair-Link-Ini", "/repair-link-ini x", "\"/repair-link-ini\"",
                                "repair-link-ini", "/repair"}) {
    SCOPED_TRACE(arguments);
    std::string command = QuotedCommand(ProgramExeWindowsPath(), arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    HWND main = nullptr;
    for (DWORD waited = 0; waited < kWaitLimit && !main; waited += 20) {
      Sleep(20);
      for (HWND window = FindWindowA("MorvaneMainWindow", "Morvane"); window;
           window = FindWindowExA(nullptr, window, "MorvaneMainWindow", "Morvane")) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process.dwProcessId) main = window;
      }
    }
    EXPECT_NE(main, nullptr) << "no window";
    if (main) PostMessageA(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, kWaitLimit) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 3);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ExpectNothingWritten();
  }
}

// The program started elevated repairs the IDE the window found, not the one its own
// registry names: the association changed between the two (another user's registry under
// over-the-shoulder elevation). The user's own entries are kept, and the window, having
// read link.ini back, reports the repair.
TEST_F(ElevatedRepairTest, TheProgramStartedAgainRepairsTheDirectoryTheWindowFound) {
  const std::string other = scratch_.Path() + "Other IDE\\";
  for (const char* directory : {"", "tools", "VC98linker", "VC98linker\\Bin"}) {
    ASSERT_TRUE(CreateDirectoryA((other + directory).c_str(), nullptr));
  }
  ASSERT_TRUE(WriteFileBytes(other + "e.exe", "another IDE\r\n"));
  ASSERT_TRUE(WriteFileBytes(other + "VC98linker\\Bin\\link.exe", "another linker\r\n"));
  ASSERT_TRUE(WriteFileBytes(other + "tools\\link.ini", kOldContents));
  const std::string userOld = std::string(kOldContents) + "extra_args=/MAP\r\npost_link_action1=$(ECHO) done\r\n";
  ASSERT_TRUE(WriteFileBytes(LinkIni(), userOld));
  switchTo.Command = "\"" + other + "e.exe\" \"%1\"";
  elevation::StartElevated = SwitchAssociationThenStart;

  ClickRepair();

  EXPECT_EQ(starts.Calls, 1);
  EXPECT_EQ(starts.Arguments, RepairArguments(ide_));
  EXPECT_EQ(ReadFileBytes(other + "tools\\link.ini"), kOldContents) << "the other IDE was written";
  EXPECT_EQ(ReadFileBytes(LinkIni()), ComposeLinkIniKeeping(ide_ + "VC98linker\\Bin\\link.exe", userOld));
  ExpectBoxOf(RepairOutcome::Repaired);
}

// Its exit code is not the outcome: "repaired" without the bytes in link.ini, and "not
// installed" for an IDE the window has just found, are failures. A code that names a cause
// tells that cause; any other code is the failure of the run itself.
TEST_F(ElevatedRepairTest, TheWindowBelievesOnlyWhatLinkIniHolds) {
  struct Row {
    DWORD Code;
    RepairOutcome Shown;
    RepairCause Cause;
  };
  const RepairCause failed = RepairCause::ElevatedFailed;
  for (const Row row : {Row{11, RepairOutcome::RepairFailed, failed}, Row{10, RepairOutcome::RepairFailed, failed},
                        Row{12, RepairOutcome::RepairFailed, failed}, Row{0, RepairOutcome::RepairFailed, failed},
                        Row{19, RepairOutcome::RepairFailed, failed}, Row{99, RepairOutcome::RepairFailed, failed},
                        Row{*ExitCodeForCause(RepairCause::LinkIniInUse), RepairOutcome::RepairFailed,
                            RepairCause::LinkIniInUse},
                        Row{*ExitCodeForCause(RepairCause::NotPlainFile), RepairOutcome::RepairFailed,
                            RepairCause::NotPlainFile}}) {
    SCOPED_TRACE(row.Code);
    fakeExit.Code = row.Code;
    elevation::StartElevated = ExitCodeOnly;
    seenBox = SeenBox{};
    starts.Calls = 0;

    ClickRepair();

    EXPECT_EQ(starts.Calls, 1);
    ExpectBoxOf(row.Shown, row.Cause);
    ExpectNothingWritten();
  }
}

// A close that reaches the window while the program started elevated still writes waits
// until the outcome has been shown, then goes ahead; the session may not end meanwhile.
TEST_F(ElevatedRepairTest, ACloseDuringTheWaitWaitsForTheOutcome) {
  elevation::StartElevated = SuspendedStart;
  const UINT_PTR watch = SetTimer(nullptr, 0, 50, CloseWhileWaiting);
  ClickRepair();
  KillTimer(nullptr, watch);

  EXPECT_GE(closeSeen.Ticks, 2);
  EXPECT_EQ(closeSeen.EndSession, FALSE);
  EXPECT_TRUE(closeSeen.WindowThereWhileWaiting);
  EXPECT_EQ(ReadFileBytes(LinkIni()), GoldenLinkIni());
  ExpectBoxOf(RepairOutcome::Repaired);
  // The close that waited: the window goes once the box is gone.
  for (int i = 0; i < 100 && IsWindow(window_); ++i) {
    PumpMessages();
    Sleep(20);
  }
  EXPECT_FALSE(IsWindow(window_));
}

// Where the user may add a file but not replace link.ini (the swap denied), the repair asks.
TEST_F(ElevatedRepairTest, ADeniedSwapAsks) {
  writer::CreateTemporary = original_.Create;
  writer::OpenInPlace = original_.Open;
  writer::Move = DeniedSwap;
  elevation::StartElevated = DeclinedStart;

  ClickRepair();

  EXPECT_EQ(starts.Calls, 1);
  ExpectBoxOf(RepairOutcome::RepairFailed, RepairCause::AccessDenied);
  ExpectNothingWritten();
}

// The repair-only run writes exactly <directory>tools\link.ini of the directory it is told,
// and only when that directory is an IDE's on a local drive with no link on the way; any
// other argument ends with the failure code and writes nothing.
TEST_F(ElevatedRepairTest, TheRepairOnlyRunChecksTheDirectoryItIsTold) {
  const DWORD failed = ExitCodeForOutcome(RepairOutcome::RepairFailed);
  const std::string bare = scratch_.Path() + "Bare\\";
  ASSERT_TRUE(CreateDirectoryA(bare.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((bare + "tools").c_str(), nullptr));
  const std::string toolless = scratch_.Path() + "No tools\\";
  for (const char* directory : {"", "VC98linker", "VC98linker\\Bin"}) {
    ASSERT_TRUE(CreateDirectoryA((toolless + directory).c_str(), nullptr));
  }
  ASSERT_TRUE(WriteFileBytes(toolless + "VC98linker\\Bin\\link.exe", "linker\r\n"));
  // A user's folder with a linker of its own, whose "tools" is a link to the IDE's.
  const std::string attacker = scratch_.Path() + "attacker\\";
  for (const char* directory : {"", "VC98linker", "VC98linker\\Bin"}) {
    ASSERT_TRUE(CreateDirectoryA((attacker + directory).c_str(), nullptr));
  }
  ASSERT_TRUE(WriteFileBytes(attacker + "VC98linker\\Bin\\link.exe", "attacker's linker\r\n"));
  using LinkCall = BOOLEAN(WINAPI*)(const char*, const char*, DWORD);
  const auto makeLink =
      reinterpret_cast<LinkCall>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreateSymbolicLinkA"));
  const bool linked = makeLink && makeLink((attacker + "tools").c_str(), (ide_ + "tools").c_str(), 1) &&
                      (GetFileAttributesA((attacker + "tools").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);

  // Cause: the one its exit code must name; none: any failure code.
  struct Row {
    const char* Name;
    std::string Arguments;
    std::optional<RepairCause> Cause = std::nullopt;
  };
  std::vector<Row> rows = {
      {"the switch alone", kRepairArgument},
      {"not hexadecimal", "/repair-link-ini \"C:\\IDE\\\""},
      {"an odd number of digits", RepairArguments(ide_).erase(20, 1)},
      {"a relative directory", RepairArguments("Demo IDE\\")},
      {"a device path", RepairArguments("\\\\?\\" + ide_)},
      {"a network path", RepairArguments("\\\\localhost\\c$\\")},
      {"a dot-dot part", RepairArguments(ide_ + "..\\Demo IDE\\")},
      {"without its final separator", RepairArguments(ide_.substr(0, ide_.size() - 1))},
      {"no linker", RepairArguments(bare), RepairCause::LinkerMissing},
      {"no tools folder", RepairArguments(toolless), RepairCause::ToolsMissing},
  };
  // Wine may show the link as nothing at all: any failure will do.
  if (linked) rows.push_back({"tools is a link", RepairArguments(attacker)});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    const DWORD code = RunProgram(row.Arguments);
    if (row.Cause) {
      EXPECT_EQ(code, *ExitCodeForCause(*row.Cause));
    } else {
      EXPECT_TRUE(code == failed || CauseForExitCode(code)) << code;
    }
    ExpectNothingWritten();
    EXPECT_EQ(ListDirectory(bare + "tools\\"), std::vector<std::string>{});
  }

  const std::string userOld = std::string(kOldContents) + "show_warning=yes\r\nmine=1\r\n";
  ASSERT_TRUE(WriteFileBytes(LinkIni(), userOld));
  EXPECT_EQ(RunProgram(RepairArguments(ide_)), ExitCodeForOutcome(RepairOutcome::Repaired));
  EXPECT_EQ(ReadFileBytes(LinkIni()), ComposeLinkIniKeeping(ide_ + "VC98linker\\Bin\\link.exe", userOld));
  EXPECT_EQ(ListDirectory(ide_ + "tools\\"), std::vector<std::string>{"link.ini"});
  if (linked) RemoveDirectoryA((attacker + "tools").c_str());
  if (!linked) GTEST_SKIP() << "no symbolic link could be made here; every other row was checked";
}

// While a repair-only run holds its target, no folder on the way from the drive's root to
// "tools" can be renamed, so none can be swapped for a link while it writes. The control: a
// folder off that way, beside "tools", can be renamed meanwhile.
TEST_F(ElevatedRepairTest, NoFolderOnTheWayCanBeRenamedWhileTheRunHoldsIt) {
  const RepairTarget target(ide_);
  ASSERT_TRUE(target.Accepted());
  struct Row {
    std::string Folder;
    bool Held;
  };
  std::vector<Row> rows;
  const std::string tools = ide_ + "tools";
  for (std::size_t at = tools.find('\\', 3); at != std::string::npos; at = tools.find('\\', at + 1)) {
    rows.push_back({tools.substr(0, at), true});
  }
  rows.push_back({tools, true});
  rows.push_back({ide_ + "VC98linker", false});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Folder);
    const std::string moved = row.Folder + "-moved";
    const bool renamed = MoveFileA(row.Folder.c_str(), moved.c_str()) != FALSE;
    if (renamed) {
      ASSERT_TRUE(MoveFileA(moved.c_str(), row.Folder.c_str())) << "cannot put it back";
    }
    EXPECT_EQ(renamed, !row.Held);
  }
}

// What the run asks of the folder of link.ini it asks of the folder it holds, not of a name:
// a file of that name in another folder does not pass for one in the held "tools".
TEST_F(ElevatedRepairTest, TheHeldToolsFolderAnswersForTheFolderOfLinkIni) {
  const RepairTarget target(ide_);
  ASSERT_TRUE(target.Accepted());
  const std::string other = scratch_.Path() + "Other tools\\";
  ASSERT_TRUE(CreateDirectoryA(other.c_str(), nullptr));
  ASSERT_TRUE(WriteFileBytes(other + "link.ini", kOldContents));
  EXPECT_TRUE(IsPlainExistingFile(LinkIni(), target.ToolsFolder()));
  EXPECT_TRUE(IsPlainExistingFile(other + "link.ini"));
  EXPECT_FALSE(IsPlainExistingFile(other + "link.ini", target.ToolsFolder()));
}

// The registry may name the IDE's program in any form the system reads: a doubled separator,
// a "." or ".." part, the "\\?\" prefix, short names. Denied, the window asks in each case,
// and hands over the one plain form of the directory, which the run started again repairs.
// A device path of another kind is still refused.
TEST_F(ElevatedRepairTest, EveryFormOfTheIdeDirectoryIsHandedOverPlain) {
  struct Row {
    const char* Name;
    std::string Directory;  // as the registry's command names it
    bool Asked;
  };
  const std::string base = scratch_.Path();  // ends with its separator
  std::vector<Row> rows = {
      {"a doubled separator", base + "\\Demo IDE\\", true},
      {"a dot part", base + ".\\Demo IDE\\.\\", true},
      {"a dot-dot part", base + "Demo IDE\\..\\Demo IDE\\", true},
      {"the unparsed prefix", "\\\\?\\" + ide_, true},
      {"a device path", "\\\\.\\" + ide_, false},
  };
  char shortName[MAX_PATH + 1] = {};
  const DWORD shortLength = GetShortPathNameA(ide_.c_str(), shortName, sizeof shortName);
  if (shortLength > 0 && shortLength < sizeof shortName && ide_ != shortName) rows.push_back({"short names", shortName, true});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    ASSERT_TRUE(WriteFileBytes(LinkIni(), kOldContents));
    ASSERT_TRUE(association_.Register("\"" + row.Directory + "e.exe\" \"%1\""));
    denial.Directory = row.Directory + "tools\\";
    starts.Calls = 0;
    starts.Arguments.clear();
    seenBox = SeenBox{};

    ClickRepair();

    EXPECT_EQ(starts.Calls, row.Asked ? 1 : 0);
    if (!row.Asked) {
      // Denied, and the form cannot be handed over: the box says so, naming the file as the
      // registry spelled it.
      ExpectBoxOf(RepairOutcome::RepairFailed, RepairCause::AccessDenied, row.Directory + "tools\\link.ini");
      ExpectNothingWritten();
      continue;
    }
    EXPECT_EQ(starts.Arguments, RepairArguments(ide_));
    EXPECT_EQ(ReadFileBytes(LinkIni()), GoldenLinkIni());
    EXPECT_EQ(ListDirectory(ide_ + "tools\\"), std::vector<std::string>{"link.ini"});
    ExpectBoxOf(RepairOutcome::Repaired);
  }
}

// An environment variable set for the processes this one starts, removed afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) { SetEnvironmentVariableA(name, value.c_str()); }
  ~ScopedVariable() { SetEnvironmentVariableA(name_, nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
};

// Wine takes its own DLLs over copies in a program's folder. For the programs named here,
// it is told (in its per-program settings) to take the folder's copies of `dlls` first, as
// Windows' search order does; the settings go again afterwards.
class FolderDllsFirst {
 public:
  FolderDllsFirst(std::vector<std::string> programs, const std::vector<std::string>& dlls)
      : programs_(std::move(programs)) {
    for (const std::string& program : programs_) {
      HKEY key = nullptr;
      if (RegCreateKeyExA(HKEY_CURRENT_USER, (KeyOf(program) + "\\DllOverrides").c_str(), 0, nullptr, 0,
                          KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot write Wine's settings for " << program;
        continue;
      }
      for (const std::string& dll : dlls) {
        static constexpr char kFolderFirst[] = "native,builtin";
        RegSetValueExA(key, dll.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(kFolderFirst), sizeof kFolderFirst);
      }
      RegCloseKey(key);
    }
  }
  ~FolderDllsFirst() {
    for (const std::string& program : programs_) {
      RegDeleteKeyA(HKEY_CURRENT_USER, (KeyOf(program) + "\\DllOverrides").c_str());
      RegDeleteKeyA(HKEY_CURRENT_USER, KeyOf(program).c_str());
    }
  }
  FolderDllsFirst(const FolderDllsFirst&) = delete;
  FolderDllsFirst& operator=(const FolderDllsFirst&) = delete;

 private:
  static std::string KeyOf(const std::string& program) { return "Software\\Wine\\AppDefaults\\" + program; }
  std::vector<std::string> programs_;
};

// Started from a folder where someone put a DLL named like each system DLL the program uses
// that is not a known DLL of every system (a downloads folder, say), the program loads none
// of them: neither the repair-only run, which repairs, nor the window run, which draws,
// fades and hands a screen reader its accessible object, so calling into each of them. The
// control: a program that imports them at load time, started there, does load them.
TEST_F(ElevatedRepairTest, NeitherRunLoadsADllFromItsOwnFolder) {
  const std::string folder = scratch_.Path() + "Downloads\\";
  const std::string markers = scratch_.Path() + "Loaded\\";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(markers.c_str(), nullptr));
  const std::string planted = WindowsPath(MORVANE_PLANTED_DLL_DIR) + "\\";
  std::vector<std::string> dlls;
  const std::string names = MORVANE_PLANTED_DLL_NAMES;
  for (std::size_t start = 0; start <= names.size();) {
    const std::size_t end = std::min(names.find(',', start), names.size());
    dlls.push_back(names.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> everyMarker;
  for (const std::string& dll : dlls) {
    ASSERT_TRUE(CopyFileA((planted + dll + ".dll").c_str(), (folder + dll + ".dll").c_str(), TRUE)) << planted << dll;
    everyMarker.push_back(dll + ".loaded");
  }
  std::sort(everyMarker.begin(), everyMarker.end());
  const std::string programName = "Morvane (2).exe";
  const std::string probeName = "planted_probe.exe";
  ASSERT_TRUE(CopyFileA(ProgramExeWindowsPath().c_str(), (folder + programName).c_str(), TRUE));
  ASSERT_TRUE(CopyFileA((planted + probeName).c_str(), (folder + probeName).c_str(), TRUE));
  // Wine's own user32 loads uxtheme.dll by its bare name while the process starts, before
  // the program's first instruction (the system's user32 takes it from the system folder):
  // for the program, the folder's uxtheme.dll is left to Wine's choice.
  std::vector<std::string> programDlls = dlls;
  std::erase(programDlls, "uxtheme");
  FolderDllsFirst probeFolderFirst({probeName}, dlls);
  FolderDllsFirst programFolderFirst({programName}, programDlls);
  ScopedVariable markerFolder("MORVANE_PLANTED_MARKERS", markers.substr(0, markers.size() - 1));

  RunProgram("", folder + probeName);
  ASSERT_EQ(ListDirectory(markers), everyMarker) << "the planted DLLs do not win over the system's here";
  for (const std::string& marker : everyMarker) DeleteFileA((markers + marker).c_str());

  EXPECT_EQ(RunProgram(RepairArguments(ide_), folder + programName), ExitCodeForOutcome(RepairOutcome::Repaired));
  EXPECT_EQ(ListDirectory(markers), std::vector<std::string>{}) << "the repair-only run";
  EXPECT_EQ(ReadFileBytes(LinkIni()), ComposeLinkIniKeeping(ide_ + "VC98linker\\Bin\\link.exe", kOldContents));

  PROCESS_INFORMATION process{};
  HWND main = nullptr;
  const testing::AssertionResult started = StartProgram(&process, &main, {}, folder + programName);
  EXPECT_TRUE(started);
  if (started) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* object = AccessibleOf(main);
    EXPECT_NE(object, nullptr) << "the window gives no accessible object";
    if (object) object->Release();
    if (SUCCEEDED(com)) CoUninitialize();
    PostMessageA(main, WM_CLOSE, 0, 0);
  }
  if (process.hProcess) {
    // A program that could not go on shows why and waits: it is ended here.
    const bool exited = WaitForSingleObject(process.hProcess, kWaitLimit) == WAIT_OBJECT_0;
    if (!exited) TerminateProcess(process.hProcess, 3);
    DWORD code = 3;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u) << "the window run did not end cleanly";
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  EXPECT_EQ(ListDirectory(markers), std::vector<std::string>{}) << "the window run";
}

// A link.ini that is a hard link of a file outside the IDE is neither mined nor written by the
// repair-only run: it fails, and the other file keeps its bytes.
TEST_F(ElevatedRepairTest, TheRepairOnlyRunRefusesAHardLinkedLinkIni) {
  const std::string outside = scratch_.Path() + "outside.txt";
  ASSERT_TRUE(WriteFileBytes(outside, kOldContents));
  ASSERT_TRUE(DeleteFileA(LinkIni().c_str()));
  if (!CreateHardLinkA(LinkIni().c_str(), outside.c_str(), nullptr)) GTEST_SKIP() << "no hard link could be made here";
  EXPECT_EQ(RunProgram(RepairArguments(ide_)), *ExitCodeForCause(RepairCause::NotPlainFile));
  EXPECT_EQ(ReadFileBytes(outside), kOldContents);
  EXPECT_EQ(ListDirectory(ide_ + "tools\\"), std::vector<std::string>{"link.ini"});
}

// The repair-only run never writes in place: neither where its temporary names are all taken
// nor where the folder refuses new files.
TEST_F(ElevatedRepairTest, TheRepairOnlyRunNeverWritesInPlace) {
  writer::CreateTemporary = original_.Create;
  writer::OpenInPlace = original_.Open;
  const std::string tools = ide_ + "tools\\";
  constexpr char kHex[] = "0123456789abcdef";
  const auto nameOf = [&](int number) {
    return tools + "link~" + kHex[number >> 8] + kHex[(number >> 4) & 0xF] + kHex[number & 0xF];
  };
  for (int number = 0; number < 0x1000; ++number) ASSERT_TRUE(CreateDirectoryA(nameOf(number).c_str(), nullptr));
  EXPECT_EQ(RunProgram(RepairArguments(ide_)), *ExitCodeForCause(RepairCause::NamesTaken));
  EXPECT_EQ(ReadFileBytes(LinkIni()), kOldContents);
  for (int number = 0; number < 0x1000; ++number) RemoveDirectoryA(nameOf(number).c_str());

  // A folder where nothing may be added, in this process: the file itself could be written.
  writer::CreateTemporary = DeniedCreate;
  EXPECT_EQ(RepairOnlyMain(RepairArguments(ide_).c_str()), static_cast<int>(*ExitCodeForCause(RepairCause::AccessDenied)));
  ExpectNothingWritten();
}

// A "tools" folder that is a symbolic link made on the host side (a Unix link, which Wine
// shows as a reparse point by path but not on a handle opened on the link itself): the
// repair-only run refuses it and writes nothing through it. The same IDE with a real folder
// is repaired.
TEST_F(ElevatedRepairTest, TheRepairOnlyRunRefusesAToolsFolderLinkedOnTheHost) {
  std::string fixture = "Z:" MORVANE_LINK_FIXTURE "\\";
  std::replace(fixture.begin(), fixture.end(), '/', '\\');
  // The repair refuses any folder on its way that is a reparse point, and Wine shows a host
  // mount point (a tmpfs /tmp, a bind mount) as one: a build tree below such a folder cannot
  // show the repair of the real folder.
  for (std::size_t at = fixture.find('\\', 3); at != std::string::npos; at = fixture.find('\\', at + 1)) {
    const std::string folder = fixture.substr(0, at);
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
      GTEST_SKIP() << "the build tree lies below " << folder << ", which Wine shows as a reparse point (a host mount point)";
  }
  const std::string real = fixture + "ide\\";
  const std::string attacker = fixture + "attacker\\";
  for (const std::string& directory : {real, attacker}) {
    for (const char* part : {"VC98linker", "VC98linker\\Bin"}) CreateDirectoryA((directory + part).c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(directory + "VC98linker\\Bin\\link.exe", "linker\r\n"));
  }
  ASSERT_TRUE(WriteFileBytes(real + "tools\\link.ini", kOldContents));
  const DWORD linked = GetFileAttributesA((attacker + "tools").c_str());
  if (linked == INVALID_FILE_ATTRIBUTES || !(linked & FILE_ATTRIBUTE_REPARSE_POINT) ||
      ReadFileBytes(attacker + "tools\\link.ini") != kOldContents)
    GTEST_SKIP() << "the host made no link " << attacker << "tools to " << real << "tools (attributes " << linked << ")";

  EXPECT_EQ(RunProgram(RepairArguments(attacker)), *ExitCodeForCause(RepairCause::NotPlainFile));
  EXPECT_EQ(ReadFileBytes(real + "tools\\link.ini"), kOldContents) << "written through the link";
  EXPECT_EQ(RunProgram(RepairArguments(real)), ExitCodeForOutcome(RepairOutcome::Repaired));
  EXPECT_EQ(ReadFileBytes(real + "tools\\link.ini"), ComposeLinkIni(real + "VC98linker\\Bin\\link.exe"));
  ASSERT_TRUE(WriteFileBytes(real + "tools\\link.ini", kOldContents));
}

namespace {

constexpr int kRepairOnlyRounds = 3;

struct RepairOnlyRun {
  std::string Arguments;
  int Repaired = 0;
};

DWORD WINAPI RepeatRepairOnly(void* parameter) {
  RepairOnlyRun& run = *static_cast<RepairOnlyRun*>(parameter);
  for (int round = 0; round < kRepairOnlyRounds; ++round) {
    if (RepairOnlyMain(run.Arguments.c_str()) == static_cast<int>(ExitCodeForOutcome(RepairOutcome::Repaired)))
      ++run.Repaired;
  }
  return 0;
}

}  // namespace

// Many repair-only runs on one IDE at once each succeed: a run that reads the old file while
// another has just put its new one in place and still holds it tries again, as the swap does.
TEST_F(ElevatedRepairTest, ConcurrentRepairOnlyRunsEachSucceed) {
  writer::CreateTemporary = original_.Create;
  writer::OpenInPlace = original_.Open;
  constexpr int kRuns = 20;
  std::vector<RepairOnlyRun> runs(kRuns, RepairOnlyRun{RepairArguments(ide_)});
  std::vector<HANDLE> threads;
  for (RepairOnlyRun& run : runs) threads.push_back(CreateThread(nullptr, 0, RepeatRepairOnly, &run, 0, nullptr));
  for (HANDLE thread : threads) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  for (const RepairOnlyRun& run : runs) EXPECT_EQ(run.Repaired, kRepairOnlyRounds);
  EXPECT_EQ(ReadFileBytes(LinkIni()), GoldenLinkIni());
  EXPECT_EQ(ListDirectory(ide_ + "tools\\"), std::vector<std::string>{"link.ini"});
}

namespace {

constexpr int kQuitCode = 7;

void CALLBACK QuitWhileWaiting(HWND, UINT, UINT_PTR, DWORD) {
  if (!starts.SuspendedThread) return;
  PostQuitMessage(kQuitCode);
  ResumeThread(starts.SuspendedThread);
  CloseHandle(starts.SuspendedThread);
  starts.SuspendedThread = nullptr;
}

}  // namespace

// A quit that reaches the window while it waits for the elevated run does not hide the
// outcome: the box is shown, then the quit is honoured.
TEST_F(ElevatedRepairTest, AQuitDuringTheWaitComesAfterTheOutcome) {
  elevation::StartElevated = SuspendedStart;
  const UINT_PTR watch = SetTimer(nullptr, 0, 50, QuitWhileWaiting);
  ClickRepair();
  KillTimer(nullptr, watch);
  MSG quit{};
  const bool quitKept = PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;

  EXPECT_EQ(ReadFileBytes(LinkIni()), GoldenLinkIni());
  ExpectBoxOf(RepairOutcome::Repaired);
  EXPECT_TRUE(quitKept);
  EXPECT_EQ(quit.wParam, static_cast<WPARAM>(kQuitCode));
}
