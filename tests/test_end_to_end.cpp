// The built program, driven from this process as a user drives it: mouse and key messages
// posted to its windows at the places its controls have, against a scratch IDE installation
// registered for .e files; what it then shows on screen and writes to disk is read back.
// The controls are found as a screen reader in another process finds them, through the
// windows' accessible objects, and what those objects tell is checked as well.
//
// The association is seen by every process of the Wine prefix: the tests of this program
// take turns through a named mutex, and each removes its association again.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>
#include <psapi.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/repair_message.h"
#include "tests/support/accessible_client.h"
#include "tests/support/file_association.h"
#include "tests/support/program_process.h"
#include "tests/support/picture_files.h"
#include "tests/support/test_support.h"
#include "ui/engine/text_codec.h"
#include "ui/model/window_state.h"

namespace {

// Window coordinates of points free of controls, left and right of the window's middle (the
// skinned window is all client area).
constexpr POINT kLeftStrip{10, 100};
constexpr POINT kRightStrip{278, 100};

// What the main window's accessible object names its controls.
constexpr wchar_t kRepairName[] = L"一键定位";
constexpr wchar_t kCloseName[] = L"关闭";
constexpr wchar_t kSkinName[] = L"换肤";

constexpr const char* kProgId = Association::kProgId;
constexpr char kBoxCaption[] = "提示：";
constexpr DWORD kWaitLimit = kProgramWaitLimit;

struct OwnedQuery {
  HWND Owner;
  HWND Found;
};

BOOL CALLBACK MatchOwned(HWND window, LPARAM parameter) {
  auto& query = *reinterpret_cast<OwnedQuery*>(parameter);
  if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != query.Owner) return TRUE;
  query.Found = window;
  return FALSE;
}

// A visible window that `owner` owns (a box it shows), or null.
HWND OwnedWindow(HWND owner) {
  OwnedQuery query{owner, nullptr};
  EnumWindows(MatchOwned, reinterpret_cast<LPARAM>(&query));
  return query.Found;
}

void PostClick(HWND window, POINT at) {
  const LPARAM where = MAKELPARAM(at.x, at.y);
  PostMessageA(window, WM_MOUSEMOVE, 0, where);
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
  PostMessageA(window, WM_LBUTTONUP, 0, where);
}

struct ReleaseObject {
  void operator()(IAccessible* object) const { object->Release(); }
};
// An accessible object of the program, held by this process: a proxy into the program.
using AccessiblePtr = std::unique_ptr<IAccessible, ReleaseObject>;

// Posts a click at the middle of the control that `window`'s accessible object names `name`,
// at the place the object gives for it.
testing::AssertionResult ClickControl(HWND window, const std::wstring& name) {
  const AccessiblePtr object(AccessibleOf(window));
  if (!object) return testing::AssertionFailure() << "the window gives no accessible object";
  const ChildInfo control = FindChild(object.get(), name);
  if (control.Id == 0) return testing::AssertionFailure() << "the window lists no control named " << name;
  const RECT& place = control.Screen;
  if (place.right <= place.left || place.bottom <= place.top) {
    return testing::AssertionFailure() << "the control " << name << " has no place on screen";
  }
  POINT at{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
  ScreenToClient(window, &at);
  PostClick(window, at);
  return testing::AssertionSuccess();
}

// The screen's pixel at window coordinates `at` of `window`, as 0x00BBGGRR.
COLORREF ScreenPixel(HWND window, POINT at) {
  RECT rect{};
  GetWindowRect(window, &rect);
  HDC screen = GetDC(nullptr);
  const COLORREF pixel = GetPixel(screen, rect.left + at.x, rect.top + at.y);
  ReleaseDC(nullptr, screen);
  return pixel;
}

bool RedDominates(COLORREF c) { return GetRValue(c) > GetBValue(c) + 40 && GetRValue(c) > GetGValue(c) + 40; }
bool BlueDominates(COLORREF c) { return GetBValue(c) > GetRValue(c) + 40 && GetBValue(c) > GetGValue(c) + 40; }

// Equal bytes; else the first line that differs.
testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  std::size_t line = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < actual.size() && i < expected.size() && actual[i] == expected[i]; ++i) {
    if (actual[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  auto lineAt = [&](const std::string& text) { return text.substr(start, text.find('\n', start) - start); };
  return testing::AssertionFailure() << actual.size() << " bytes instead of " << expected.size() << "; line " << line
                                     << " is \"" << lineAt(actual) << "\" instead of \"" << lineAt(expected) << "\"";
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The running program; ended by the test if it is still running at the end.
class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() {
    if (!process_.hProcess) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 3);
      WaitForSingleObject(process_.hProcess, 10000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  // Starts it and waits for its main window to take input.
  testing::AssertionResult Start(const std::string& arguments = {}) {
    return StartProgram(&process_, &main_, arguments);
  }

  // Moves the main window, as a user may, to a part of the screen where other test programs
  // place no windows, and keeps it above them: what the screen shows there is the program's.
  testing::AssertionResult MoveOutOfTheWay() {
    constexpr int kLeft = 960;
    constexpr int kTop = 560;
    SetWindowPos(main_, HWND_TOPMOST, kLeft, kTop, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    RECT rect{};
    if (!WaitUntil([&] { return GetWindowRect(main_, &rect) && rect.left == kLeft && rect.top == kTop; })) {
      return testing::AssertionFailure() << "the window stays at " << rect.left << ", " << rect.top;
    }
    return testing::AssertionSuccess();
  }

  DWORD Id() const { return process_.dwProcessId; }
  HANDLE Process() const { return process_.hProcess; }
  HWND Main() const { return main_; }

  HWND OpenMessageBox() const { return FindProcessWindow(Id(), "Ko_SkinHost", kBoxCaption); }
  HWND FileDialog() const { return FindProcessWindow(Id(), "#32770"); }

  // The box that opened and disabled the main window, or null when none did.
  HWND AwaitMessageBox() const {
    HWND box = nullptr;
    WaitUntil([&] { return (box = OpenMessageBox()) != nullptr && !IsWindowEnabled(main_); });
    return box && !IsWindowEnabled(main_) ? box : nullptr;
  }

  HWND AwaitFileDialog() const {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FileDialog()) != nullptr && !IsWindowEnabled(main_); });
    return found && !IsWindowEnabled(main_) ? found : nullptr;
  }

  // True once no box or dialog is open and the main window takes input again.
  bool AwaitMainWindowBack() const {
    return WaitUntil([&] { return !OpenMessageBox() && !FileDialog() && IsWindowEnabled(main_); });
  }

  // The picture the window shows (its handle inside the program; 0: none) and its theme colour.
  LRESULT Picture() const { return SendMessageA(main_, SKM_GETPICTURE, 0, 0); }
  LRESULT ThemeColour() const { return SendMessageA(main_, SKM_GETTHEMECOLOUR, 0, 0); }

  // Closes the main window and returns the exit code, or nothing when it does not end.
  std::optional<DWORD> CloseAndWait() {
    PostMessageA(main_, WM_CLOSE, 0, 0);
    return WaitForExit();
  }

  // The most memory the process has held in its working set so far.
  SIZE_T PeakWorkingSet() const {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(process_.hProcess, &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
  }

  std::optional<DWORD> WaitForExit(DWORD limit = kWaitLimit) {
    if (WaitForSingleObject(process_.hProcess, limit) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 1;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION process_{};
  HWND main_ = nullptr;
};

class EndToEndTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureEngineStarted();
    // The program's accessible objects are reached through COM from this thread.
    com_ = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(com_));
    turn_ = CreateMutexA(nullptr, FALSE, "Morvane.EndToEndTests");
    ASSERT_NE(turn_, nullptr);
    const DWORD waited = WaitForSingleObject(turn_, 100000);
    ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) << "another end-to-end test keeps its turn";
    haveTurn_ = true;
    association_ = std::make_unique<Association>();
    association_->Remove();

    // An IDE as installed: its program, tools\ and the linker it ships.
    ide_ = scratch_.Path() + "Demo IDE\\";
    for (const char* directory : {"", "tools", "VC98linker", "VC98linker\\Bin"}) {
      ASSERT_TRUE(CreateDirectoryA((ide_ + directory).c_str(), nullptr)) << ide_ << directory;
    }
    ASSERT_TRUE(WriteFileBytes(ide_ + "e.exe", "placeholder IDE program\r\n"));
    ASSERT_TRUE(WriteFileBytes(ide_ + "VC98linker\\Bin\\link.exe", "placeholder linker\r\n"));
  }

  void TearDown() override {
    program_.reset();
    association_.reset();
    if (haveTurn_) ReleaseMutex(turn_);
    if (turn_) CloseHandle(turn_);
    if (SUCCEEDED(com_)) CoUninitialize();
  }

  void RegisterIde() {
    EXPECT_TRUE(association_->Register("\"" + ide_ + "e.exe\" \"%1\""));
    ASSERT_EQ(ClassesRootAssociation(), std::optional<std::string>(kProgId))
        << "HKEY_CLASSES_ROOT does not show the association";
  }

  void StartProgram() {
    program_ = std::make_unique<Program>();
    ASSERT_TRUE(program_->Start());
  }

  // link.ini as the golden file has it, with this installation's linker.
  std::string ExpectedLinkIni() const {
    const std::vector<std::uint8_t> golden = ReadSourceFile("tests/golden/link.ini");
    std::string text(golden.begin(), golden.end());
    const std::string goldenLinker = "C:\\IDE\\VC98linker\\Bin\\link.exe";
    const std::size_t at = text.find(goldenLinker);
    EXPECT_NE(at, std::string::npos) << "the golden file names the linker of C:\\IDE\\";
    if (at != std::string::npos) text.replace(at, goldenLinker.size(), ide_ + "VC98linker\\Bin\\link.exe");
    return text;
  }

  // Closes the message box with Enter and checks that the main window takes input again.
  void ConfirmMessageBox(HWND box) {
    PostKey(box, VK_RETURN);
    EXPECT_TRUE(program_->AwaitMainWindowBack()) << "the box did not close, or left the main window disabled";
  }

  void ChooseInFileDialog(const std::string& path) {
    ASSERT_NO_FATAL_FAILURE(TypeInFileDialog(path));
    ASSERT_TRUE(program_->AwaitMainWindowBack()) << "the dialog did not take " << path;
  }

  // Types `path` into the open file dialog and presses its "Open" button; returns the dialog.
  HWND TypeInFileDialog(const std::string& path) {
    const HWND dialog = program_->AwaitFileDialog();
    EXPECT_NE(dialog, nullptr) << "no open-file dialog";
    if (!dialog) return nullptr;
    // The file name box is a combo box or an edit, depending on the dialog's style.
    HWND name = GetDlgItem(dialog, 0x47C /* cmb13 */);
    if (!name) name = GetDlgItem(dialog, 0x480 /* edt1 */);
    EXPECT_NE(name, nullptr) << "no file name box in the dialog";
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_ABORTIFHUNG, kWaitLimit,
                        &ignored);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    return dialog;
  }

  // Starts the program and picks `path` as its background, which it refuses like any
  // unusable picture: no picture, the same theme colour, and both sides of the window alike.
  void StartAndChooseUnusablePicture(const std::string& path) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(program_->MoveOutOfTheWay());
    const HWND main = program_->Main();
    const LRESULT theme = program_->ThemeColour();
    ASSERT_TRUE(ClickControl(main, kSkinName));
    ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog(path));
    EXPECT_TRUE(WaitUntil([&] { return program_->Picture() == 0; })) << "the old picture is gone";
    EXPECT_EQ(program_->ThemeColour(), theme);
    // The theme colour alone: the same on both sides.
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(main, kLeftStrip) == ScreenPixel(main, kRightStrip); }));
  }

  std::string WriteTestPicture() {
    const std::string path = scratch_.Path() + "red and blue.png";
    EXPECT_TRUE(WriteTwoColourPng(path, 260, 260, 0xFFE01010, 0xFF1010E0));
    return path;
  }

  ScratchDirectory scratch_;
  std::string ide_;
  std::unique_ptr<Association> association_;
  std::unique_ptr<Program> program_;
  HANDLE turn_ = nullptr;
  bool haveTurn_ = false;
  HRESULT com_ = E_FAIL;
};

// ---------------------------------------------------------------------------
// The repair, started by the mouse or the keyboard, and what it reports.

enum class Installation { Registered, NotRegistered, NoToolsDirectory, ReadOnlyLinkIni };
enum class Trigger { MouseOnButton, TabThenSpace };

struct RepairRow {
  const char* Name;
  Installation Setup;
  Trigger How;
  UINT_PTR IconKind;  // the box's "msg_wnd"
};

void PrintTo(const RepairRow& row, std::ostream* os) { *os << row.Name; }

const RepairRow kRepairRows[] = {
    {"ClickOnTheButtonRepairs", Installation::Registered, Trigger::MouseOnButton, MB_ICONINFORMATION},
    {"TabThenSpaceRepairs", Installation::Registered, Trigger::TabThenSpace, MB_ICONINFORMATION},
    {"WithoutAssociationNothingIsWritten", Installation::NotRegistered, Trigger::MouseOnButton, MB_ICONERROR},
    {"WithoutToolsDirectoryNothingIsCreated", Installation::NoToolsDirectory, Trigger::MouseOnButton, MB_ICONERROR},
    {"ReadOnlyLinkIniStaysAsItWas", Installation::ReadOnlyLinkIni, Trigger::MouseOnButton, MB_ICONERROR},
};

class RepairTest : public EndToEndTest, public testing::WithParamInterface<RepairRow> {};

TEST_P(RepairTest, ReportsTheOutcomeInAMessageBox) {
  const RepairRow& row = GetParam();
  const std::string linkIni = ide_ + "tools\\link.ini";
  const std::string oldContents = "[linker]\r\nlinker=\"D:\\old\\link.exe\"\r\n";
  switch (row.Setup) {
    case Installation::Registered:
      RegisterIde();
      break;
    case Installation::NotRegistered:
      if (ClassesRootAssociation()) GTEST_SKIP() << "this machine associates .e files elsewhere";
      break;
    case Installation::NoToolsDirectory:
      RegisterIde();
      ASSERT_TRUE(RemoveDirectoryA((ide_ + "tools").c_str()));
      break;
    case Installation::ReadOnlyLinkIni:
      RegisterIde();
      ASSERT_TRUE(WriteFileBytes(linkIni, oldContents));
      ASSERT_TRUE(SetFileAttributesA(linkIni.c_str(), FILE_ATTRIBUTE_READONLY));
      break;
  }
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const HWND main = program_->Main();

  if (row.How == Trigger::MouseOnButton) {
    ASSERT_TRUE(ClickControl(main, kRepairName));
  } else {
    PostKey(main, VK_TAB);  // the focus goes to the first control Tab can reach
    PostKey(main, VK_SPACE);
  }
  const HWND box = program_->AwaitMessageBox();
  ASSERT_NE(box, nullptr) << "no message box \"提示：\" that disables the main window";
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(GetPropA(box, "msg_wnd")), row.IconKind);

  // The file is as it is when the user reads the message.
  switch (row.Setup) {
    case Installation::Registered:
      EXPECT_TRUE(SameText(ReadFileBytes(linkIni), ExpectedLinkIni()));
      EXPECT_EQ(ListDirectory(ide_ + "tools\\"), std::vector<std::string>{"link.ini"});
      break;
    case Installation::NotRegistered:
      EXPECT_TRUE(ListDirectory(ide_ + "tools\\").empty());
      break;
    case Installation::NoToolsDirectory:
      EXPECT_FALSE(Exists(ide_ + "tools"));
      break;
    case Installation::ReadOnlyLinkIni:
      EXPECT_EQ(ReadFileBytes(linkIni), oldContents);
      EXPECT_EQ(ListDirectory(ide_ + "tools\\"), std::vector<std::string>{"link.ini"});
      SetFileAttributesA(linkIni.c_str(), FILE_ATTRIBUTE_NORMAL);
      break;
  }

  ConfirmMessageBox(box);
  EXPECT_EQ(program_->OpenMessageBox(), nullptr);
  EXPECT_EQ(program_->CloseAndWait(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(Installations, RepairTest, testing::ValuesIn(kRepairRows),
                         [](const auto& param) { return std::string(param.param.Name); });

// ---------------------------------------------------------------------------
// The skin button's picture dialog.

TEST_F(EndToEndTest, CancellingThePictureDialogChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_TRUE(program_->MoveOutOfTheWay());
  const HWND main = program_->Main();
  const LRESULT picture = program_->Picture();
  const LRESULT theme = program_->ThemeColour();
  ASSERT_NE(picture, 0);
  const COLORREF left = ScreenPixel(main, kLeftStrip);
  const COLORREF right = ScreenPixel(main, kRightStrip);

  ASSERT_TRUE(ClickControl(main, kSkinName));
  const HWND dialog = program_->AwaitFileDialog();
  ASSERT_NE(dialog, nullptr) << "no open-file dialog disabling the main window";
  // Escape, where the dialog has its keyboard focus.
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread);
  PostKey(thread.hwndFocus && IsChild(dialog, thread.hwndFocus) ? thread.hwndFocus : dialog, VK_ESCAPE);
  ASSERT_TRUE(program_->AwaitMainWindowBack());

  EXPECT_EQ(program_->Picture(), picture);
  EXPECT_EQ(program_->ThemeColour(), theme);
  EXPECT_EQ(ScreenPixel(main, kLeftStrip), left);
  EXPECT_EQ(ScreenPixel(main, kRightStrip), right);
  EXPECT_EQ(program_->CloseAndWait(), std::optional<DWORD>(0));
}

TEST_F(EndToEndTest, AChosenPictureBecomesTheBackground) {
  const std::string path = WriteTestPicture();
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_TRUE(program_->MoveOutOfTheWay());
  const HWND main = program_->Main();
  EXPECT_FALSE(RedDominates(ScreenPixel(main, kLeftStrip))) << "the program's own picture is blue";

  ASSERT_TRUE(ClickControl(main, kSkinName));
  ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog(path));

  // Blue is the colour at the picture's sample point, 85 % across and down.
  EXPECT_TRUE(WaitUntil([&] { return program_->ThemeColour() == 0x00E01010; }))
      << std::hex << program_->ThemeColour();
  EXPECT_NE(program_->Picture(), 0);
  // On screen: the picture's red half at the left, its theme colour right of it.
  COLORREF left = 0;
  COLORREF right = 0;
  EXPECT_TRUE(WaitUntil([&] {
    left = ScreenPixel(main, kLeftStrip);
    right = ScreenPixel(main, kRightStrip);
    return RedDominates(left) && BlueDominates(right);
  })) << std::hex << "left " << left << ", right " << right;
  EXPECT_EQ(program_->CloseAndWait(), std::optional<DWORD>(0));
}

TEST_F(EndToEndTest, ATextFileNamedPngLeavesTheWindowWorking) {
  RegisterIde();
  const std::string path = scratch_.Path() + "not a picture.png";
  ASSERT_TRUE(WriteFileBytes(path, "This is a text file, not a picture.\r\n"));
  ASSERT_NO_FATAL_FAILURE(StartAndChooseUnusablePicture(path));
  const HWND main = program_->Main();
  // And the window still repairs.
  ASSERT_TRUE(ClickControl(main, kRepairName));
  const HWND box = program_->AwaitMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(SameText(ReadFileBytes(ide_ + "tools\\link.ini"), ExpectedLinkIni()));
  ConfirmMessageBox(box);
  EXPECT_EQ(program_->CloseAndWait(), std::optional<DWORD>(0));
}

// A small file of a huge picture (16000 x 16000, 1 GB once decoded) is refused like any
// unusable picture, before it is decoded: the window keeps working and never holds it.
TEST_F(EndToEndTest, AHugePictureInASmallFileIsRefused) {
  const std::string path = scratch_.Path() + "huge.png";
  ASSERT_TRUE(WriteBlankPng(path, 16000, 16000));
  ASSERT_NO_FATAL_FAILURE(StartAndChooseUnusablePicture(path));
  const SIZE_T peak = program_->PeakWorkingSet();
  EXPECT_GT(peak, 0u);
  EXPECT_LT(peak, SIZE_T{256} << 20) << "peak working set " << (peak >> 20) << " MB";
  EXPECT_EQ(program_->CloseAndWait(), std::optional<DWORD>(0));
}

// ---------------------------------------------------------------------------
// Closing.

TEST_F(EndToEndTest, TheCloseButtonEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_TRUE(ClickControl(program_->Main(), kCloseName));
  EXPECT_EQ(program_->WaitForExit(), std::optional<DWORD>(0));
}

TEST_F(EndToEndTest, AnEndTaskUnderThePictureDialogsOwnBoxWaitsForTheDialog) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const HWND main = program_->Main();
  ASSERT_TRUE(ClickControl(main, kSkinName));
  // A file that does not exist: the dialog says so in a box of its own.
  const HWND dialog = TypeInFileDialog(scratch_.Path() + "no such picture.png");
  ASSERT_NE(dialog, nullptr);
  HWND dialogBox = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (dialogBox = OwnedWindow(dialog)) != nullptr; })) << "the dialog shows no box";

  PostMessageA(main, WM_CLOSE, 0, 0);
  const std::optional<DWORD> early = program_->WaitForExit(1500);
  ASSERT_EQ(early, std::nullopt) << "the program ended under its dialog, with code 0x" << std::hex << *early;
  EXPECT_TRUE(IsWindow(dialog) && IsWindow(main));

  // Once the dialog is gone, the close goes ahead.
  PostMessageA(dialogBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialogBox); }));
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_EQ(program_->WaitForExit(), std::optional<DWORD>(0));
}

// ---------------------------------------------------------------------------
// The program as a screen reader in another process reads and works it.

std::wstring DescriptionOf(IAccessible* object, long child) {
  return Text([&](BSTR* out) { return object->get_accDescription(Child(child), out); });
}

// What a screen reader starts from on the main window: its object, the repair button's child
// id, and the program's events from then on.
struct MainWindowReader {
  AccessiblePtr Object;
  long Repair = 0;
  std::unique_ptr<WinEventRecorder> Events;
};

void StartReading(const Program& program, MainWindowReader& reader) {
  reader.Object.reset(AccessibleOf(program.Main()));
  ASSERT_NE(reader.Object, nullptr) << "the program gives no accessible object for its window";
  reader.Repair = FindChild(reader.Object.get(), kRepairName).Id;
  ASSERT_NE(reader.Repair, 0) << "no control named " << kRepairName;
  reader.Events = std::make_unique<WinEventRecorder>(program.Id());
  ASSERT_TRUE(reader.Events->Hooked());
}

TEST_F(EndToEndTest, AScreenReaderReadsTheMainWindow) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const HWND main = program_->Main();
  const AccessiblePtr object(AccessibleOf(main));
  ASSERT_NE(object, nullptr) << "the program gives no accessible object for its window";
  EXPECT_EQ(Text([&](BSTR* out) { return object->get_accName(Child(CHILDID_SELF), out); }), L"Morvane");

  // The repair button, where the window shows it: (17, 32), 256 x 136 of its client area.
  const ChildInfo repair = FindChild(object.get(), kRepairName);
  ASSERT_NE(repair.Id, 0) << "no control named " << kRepairName;
  EXPECT_EQ(repair.Role, ROLE_SYSTEM_PUSHBUTTON);
  POINT origin{17, 32};
  ClientToScreen(main, &origin);
  const RECT& place = repair.Screen;
  EXPECT_TRUE(place.left == origin.x && place.top == origin.y && place.right - place.left == 256 &&
              place.bottom - place.top == 136)
      << "(" << place.left << ", " << place.top << ") " << place.right - place.left << " x "
      << place.bottom - place.top << " instead of (" << origin.x << ", " << origin.y << ") 256 x 136";
  EXPECT_NE(repair.State & STATE_SYSTEM_FOCUSABLE, 0);
  EXPECT_EQ(DescriptionOf(object.get(), repair.Id), L"轻轻一点 问题解决");
  EXPECT_EQ(Text([&](BSTR* out) { return object->get_accDefaultAction(Child(repair.Id), out); }), L"按下");

  const ChildInfo label = FindChild(object.get(), L"一秒解决问题 让问题不再是问题 程序不再更新。");
  EXPECT_EQ(label.Role, ROLE_SYSTEM_STATICTEXT) << "the label, read by its text";
  EXPECT_EQ(DescriptionOf(object.get(), label.Id), L"点击上方按钮，修复易语言静态编译的链接器设置");

  for (const wchar_t* name : {kCloseName, L"最小化", kSkinName}) {
    EXPECT_EQ(FindChild(object.get(), name).Role, ROLE_SYSTEM_PUSHBUTTON) << name;
  }
  EXPECT_EQ(FindChild(object.get(), L"Morvane").Role, ROLE_SYSTEM_GRAPHIC) << "the window icon, named by the title";
  EXPECT_EQ(program_->CloseAndWait(), std::optional<DWORD>(0));
}

TEST_F(EndToEndTest, TabMovesTheFocusAScreenReaderFollows) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const HWND main = program_->Main();
  MainWindowReader reader;
  ASSERT_NO_FATAL_FAILURE(StartReading(*program_, reader));
  const long repair = reader.Repair;
  WinEventRecorder& events = *reader.Events;

  // Asked right behind the key, as Space follows Tab in the repair by keyboard: the program
  // answers in the run of its loop that handled the key, before a window of another process
  // can take the keyboard focus (and with it the focus control) away.
  PostKey(main, VK_TAB);
  VARIANT focus;
  EXPECT_EQ(reader.Object->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_I4);
  EXPECT_EQ(focus.lVal, repair);
  EXPECT_TRUE(events.AwaitEvent(WinEvent{EVENT_OBJECT_FOCUS, main, OBJID_CLIENT, repair}, kWaitLimit))
      << "heard: " << testing::PrintToString(events.Take(main));
  EXPECT_EQ(program_->CloseAndWait(), std::optional<DWORD>(0));
}

TEST_F(EndToEndTest, AScreenReaderPressesTheRepairButtonAndReadsTheBox) {
  ASSERT_NO_FATAL_FAILURE(RegisterIde());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  MainWindowReader reader;
  ASSERT_NO_FATAL_FAILURE(StartReading(*program_, reader));
  WinEventRecorder& events = *reader.Events;

  // The press runs in the program's loop; the call comes back while the box is up.
  EXPECT_EQ(reader.Object->accDoDefaultAction(Child(reader.Repair)), S_OK);
  const HWND box = program_->AwaitMessageBox();
  ASSERT_NE(box, nullptr) << "no message box \"提示：\" that disables the main window";
  EXPECT_TRUE(SameText(ReadFileBytes(ide_ + "tools\\link.ini"), ExpectedLinkIni()));
  EXPECT_EQ(ListDirectory(ide_ + "tools\\"), std::vector<std::string>{"link.ini"});
  EXPECT_TRUE(events.AwaitEvent(WinEvent{EVENT_SYSTEM_DIALOGSTART, box, OBJID_WINDOW, CHILDID_SELF}, kWaitLimit));

  const AccessiblePtr boxObject(AccessibleOf(box));
  ASSERT_NE(boxObject, nullptr) << "the box gives no accessible object";
  EXPECT_EQ(RoleOf(boxObject.get()), ROLE_SYSTEM_DIALOG);
  EXPECT_EQ(Text([&](BSTR* out) { return boxObject->get_accName(Child(CHILDID_SELF), out); }), L"提示：");
  // The whole text, the folder repaired included, is the label's name.
  const std::wstring told = L"定位问题已经修复.你的易语言可以静态编译了。\r\n已修复的易语言文件夹：\r\n" +
                            AnsiToWide(DisplayPath(ide_), CP_ACP);
  EXPECT_EQ(FindChild(boxObject.get(), told.c_str()).Role, ROLE_SYSTEM_STATICTEXT);
  EXPECT_EQ(FindChild(boxObject.get(), L"确认").Role, ROLE_SYSTEM_PUSHBUTTON);

  // Under its box the main window and its controls read as unavailable, and take no press:
  // its close button does not end the program under the box.
  VARIANT state;
  ASSERT_EQ(reader.Object->get_accState(Child(CHILDID_SELF), &state), S_OK);
  EXPECT_TRUE(state.lVal & STATE_SYSTEM_UNAVAILABLE);
  const ChildInfo close = FindChild(reader.Object.get(), kCloseName);
  EXPECT_TRUE(close.State & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_TRUE(FAILED(reader.Object->accDoDefaultAction(Child(close.Id))));
  EXPECT_EQ(program_->WaitForExit(500), std::nullopt) << "the program ended under its box";
  ASSERT_TRUE(IsWindow(box));

  ConfirmMessageBox(box);
  EXPECT_TRUE(events.AwaitEvent(WinEvent{EVENT_SYSTEM_DIALOGEND, box, OBJID_WINDOW, CHILDID_SELF}, kWaitLimit));
  // The object of the box that is gone answers no more; the program goes on.
  long count = -1;
  EXPECT_EQ(boxObject->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(program_->CloseAndWait(), std::optional<DWORD>(0));
}

// Started with an IDE's folder or its e.exe (what Windows passes when either is dropped onto
// the program's icon), the program repairs that IDE although no association names it; the
// repair button tells a screen reader which folder it repairs.
TEST_F(EndToEndTest, StartedWithAnIdeItRepairsThatOne) {
  if (ClassesRootAssociation()) GTEST_SKIP() << "this machine associates .e files elsewhere";
  const std::string linkIni = ide_ + "tools\\link.ini";
  for (const std::string& argument : {ide_.substr(0, ide_.size() - 1), ide_ + "e.exe"}) {
    SCOPED_TRACE(argument);
    DeleteFileA(linkIni.c_str());
    program_ = std::make_unique<Program>();
    ASSERT_TRUE(program_->Start("\"" + argument + "\""));
    const AccessiblePtr object(AccessibleOf(program_->Main()));
    ASSERT_NE(object, nullptr);
    const long repair = FindChild(object.get(), kRepairName).Id;
    ASSERT_NE(repair, 0);
    EXPECT_EQ(DescriptionOf(object.get(), repair), L"轻轻一点 修复这里的易语言：" + AnsiToWide(ide_, CP_ACP));

    ASSERT_TRUE(ClickControl(program_->Main(), kRepairName));
    const HWND box = program_->AwaitMessageBox();
    ASSERT_NE(box, nullptr) << "no message box \"提示：\" that disables the main window";
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(GetPropA(box, "msg_wnd")), UINT_PTR{MB_ICONINFORMATION});
    EXPECT_TRUE(SameText(ReadFileBytes(linkIni), ExpectedLinkIni()));
    EXPECT_EQ(ListDirectory(ide_ + "tools\\"), std::vector<std::string>{"link.ini"});
    ConfirmMessageBox(box);
    EXPECT_EQ(program_->CloseAndWait(), std::optional<DWORD>(0));
  }
}

TEST_F(EndToEndTest, ObjectsHeldWhenTheProgramEndsFailCleanly) {
  ASSERT_NO_FATAL_FAILURE(RegisterIde());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const HWND main = program_->Main();
  AccessiblePtr object(AccessibleOf(main));
  ASSERT_NE(object, nullptr);
  ASSERT_TRUE(ClickControl(main, kRepairName));
  const HWND box = program_->AwaitMessageBox();
  ASSERT_NE(box, nullptr);
  AccessiblePtr boxObject(AccessibleOf(box));
  ASSERT_NE(boxObject, nullptr);
  long count = 0;
  ASSERT_EQ(boxObject->get_accChildCount(&count), S_OK);

  // Ended from outside with its box still up, as a task list's "end" does.
  PostMessageA(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(program_->WaitForExit(), std::optional<DWORD>(0)) << "the program did not end, or not cleanly";

  for (IAccessible* held : {object.get(), boxObject.get()}) {
    EXPECT_TRUE(FAILED(held->get_accChildCount(&count)));
    BSTR name = nullptr;
    EXPECT_TRUE(FAILED(held->get_accName(Child(CHILDID_SELF), &name)));
    SysFreeString(name);
    VARIANT focus;
    EXPECT_TRUE(FAILED(held->get_accFocus(&focus)));
    EXPECT_TRUE(FAILED(held->accDoDefaultAction(Child(1))));
  }
  object.reset();
  boxObject.reset();
}

// ---------------------------------------------------------------------------
// The user's animation setting, switched as the user switches it (for every program).

// Not in the headers of the oldest system the program builds for.
constexpr UINT kGetClientAreaAnimation = 0x1042;
constexpr UINT kSetClientAreaAnimation = 0x1043;

// Sets the system's client-area animation for the test's length and puts back what was set
// before, however the test ends.
class ClientAreaAnimation {
 public:
  explicit ClientAreaAnimation(bool on) {
    had_ = SystemParametersInfoA(kGetClientAreaAnimation, 0, &before_, 0) != FALSE;
    Set(on);
  }
  ~ClientAreaAnimation() {
    if (had_) Set(before_ != FALSE);
  }
  ClientAreaAnimation(const ClientAreaAnimation&) = delete;
  ClientAreaAnimation& operator=(const ClientAreaAnimation&) = delete;

  // What the system reads back now.
  static std::optional<bool> Current() {
    BOOL on = FALSE;
    if (!SystemParametersInfoA(kGetClientAreaAnimation, 0, &on, 0)) return std::nullopt;
    return on != FALSE;
  }

 private:
  static void Set(bool on) {
    SystemParametersInfoA(kSetClientAreaAnimation, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(on ? TRUE : FALSE)),
                          SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  }
  BOOL before_ = TRUE;
  bool had_ = false;
};

// The screen's pixels at `at` of `window`, sampled as fast as they can be read until `done`;
// the values in the order they first appeared.
template <typename Done>
std::vector<COLORREF> ScreenPixelsUntil(HWND window, POINT at, Done done) {
  RECT rect{};
  GetWindowRect(window, &rect);
  std::vector<COLORREF> seen;
  HDC screen = GetDC(nullptr);
  for (DWORD start = GetTickCount(); !done() && GetTickCount() - start < kWaitLimit;) {
    const COLORREF pixel = GetPixel(screen, rect.left + at.x, rect.top + at.y);
    if (std::find(seen.begin(), seen.end(), pixel) == seen.end()) seen.push_back(pixel);
  }
  ReleaseDC(nullptr, screen);
  return seen;
}

class AnimationSettingTest : public EndToEndTest, public testing::WithParamInterface<bool> {};

// A close plays the zoom effect only while animations are on: with them off the screen goes
// from the window straight to what lies behind it.
TEST_P(AnimationSettingTest, TheCloseEffectRunsOnlyWithAnimationsOn) {
  const bool animations = GetParam();
  const ClientAreaAnimation setting(animations);
  ASSERT_EQ(ClientAreaAnimation::Current(), std::optional<bool>(animations)) << "the setting does not read back";
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_TRUE(program_->MoveOutOfTheWay());
  const HWND main = program_->Main();
  const COLORREF shown = ScreenPixel(main, kLeftStrip);
  PostMessageA(main, WM_CLOSE, 0, 0);
  const std::vector<COLORREF> closing = ScreenPixelsUntil(
      main, kLeftStrip, [&] { return WaitForSingleObject(program_->Process(), 0) == WAIT_OBJECT_0; });
  // The window's own look, then whatever the screen shows once it is gone.
  std::vector<COLORREF> between = closing;
  between.erase(std::remove(between.begin(), between.end(), shown), between.end());
  if (animations) {
    EXPECT_GT(between.size(), 1u) << "no close frames were seen: the test cannot tell the settings apart";
  } else {
    EXPECT_LE(between.size(), 1u) << "close frames were shown";
  }
  EXPECT_EQ(program_->WaitForExit(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(Settings, AnimationSettingTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) {
                           return std::string(row.param ? "AnimationsOn" : "AnimationsOff");
                         });

}  // namespace
