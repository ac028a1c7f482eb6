// Compiled with -fexec-charset=GBK, like the program.
#include "app/repair/link_ini_keep.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Same path as the golden file's linker line, so expected texts built from the golden file need no
// change to that line.
const std::string kLinker = "C:\\IDE\\VC98linker\\Bin\\link.exe";

// Reads in binary mode so every CR LF pair survives byte for byte; if the file cannot be opened
// the failure is recorded and an empty string comes back.
std::string ReadGolden() {
  std::ifstream in(MORVANE_GOLDEN_DIR "/link.ini", std::ios::binary);
  EXPECT_TRUE(in) << "cannot open the golden link.ini";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The golden file with lines (1-based) replaced and lines added before its final empty one.
std::string Golden(const std::map<int, std::string>& replaced = {}, const std::vector<std::string>& added = {}) {
  const std::string golden = ReadGolden();
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < golden.size();) {
    const std::size_t end = golden.find("\r\n", start);
    lines.push_back(golden.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(lines.size(), 76u);
  for (const auto& [line, text] : replaced) lines[line - 1] = text;
  lines.insert(lines.end() - 1, added.begin(), added.end());
  std::string text;
  // Every line, the empty last one included, gets its CR LF back, so the result keeps the golden
  // file's closing CR LF CR LF.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(LinkIniKeepTest, CarriesTheUsersEntries) {
  const std::string entries = "[linker]\r\nextra_args=/DEBUG\r\n";
  // A file of exactly the bound, its settings kept; one byte more, and it is not mined.
  std::string atBound = entries + ";" + std::string(kMaxOldLinkIniSize - entries.size() - 3, 'x') + "\r\n";
  // atBound is exactly kMaxOldLinkIniSize bytes: the entries, one ';', size minus entries minus 3
  // 'x' bytes, and CR LF; this adds one byte.
  std::string overBound = atBound + "x";
  std::string nearBound = "[linker]\r\n";
  std::vector<std::string> nearBoundEntries;
  // Each entry line is 1008 bytes plus CR LF, so 1010. The loop adds one only while it still fits,
  // leaving nearBound under the bound. Counting from 100000 keeps every name at six digits and
  // every line the same length.
  for (int i = 0; nearBound.size() + 1010 < kMaxOldLinkIniSize; ++i) {
    nearBoundEntries.push_back("k" + std::to_string(100000 + i) + "=" + std::string(1000, 'v'));
    nearBound += nearBoundEntries.back() + "\r\n";
  }
  // How many 1010-byte entry lines fit after the golden bytes within the bound, rounded down. For
  // example, 5000 bytes of room gives 4 lines, or 4040 bytes.
  const std::size_t room = (kMaxOldLinkIniSize - ReadGolden().size()) / (nearBoundEntries.front().size() + 2);
  // The first `room` entries are kept in their order; the rest are dropped.
  const std::string nearBoundKept =
      Golden({}, std::vector<std::string>(nearBoundEntries.begin(), nearBoundEntries.begin() + room));
  struct Case {
    const char* Name;
    std::string Old;
    std::string Written;
  };
  const Case cases[] = {
      {"no old file", "", Golden()},
      {"the golden file", ReadGolden(), Golden()},
      {"the old file the repair finds", "[linker]\r\nlinker=\"D:\\old\\link.exe\"\r\n", Golden()},
      {"entries in the template's positions, in another order",
       "[linker]\r\nlinker=\"D:\\old\\link.exe\"\r\nshow_warning=yes\r\nextra_args=/DEBUG /MAP\r\n"
       "output_file=\"D:\\out.txt\"\r\nlinker_type=vc6\r\nstop_if_too_many_errors=no\r\n"
       "retain_intermediate_files=yes\r\nshow_command_line=yes\r\n",
       Golden({{11, "linker_type=vc6"},
               {20, "output_file=\"D:\\out.txt\""},
               {25, "extra_args=/DEBUG /MAP"},
               {29, "show_command_line=yes"},
               {34, "stop_if_too_many_errors=no"},
               {39, "retain_intermediate_files=yes"},
               {44, "show_warning=yes"}})},
      {"unknown entries follow the template in their order",
       "[linker]\r\npost_link_action3=cmd.exe /c copy $(TARGET) D:\\\r\nextra_args=-x\r\nmine=\xD2\xD7\xD3\xEF\r\n"
       "post_link_action1=$(ECHO) ok\r\n",
       Golden({{25, "extra_args=-x"}},
              {"post_link_action3=cmd.exe /c copy $(TARGET) D:\\", "mine=\xD2\xD7\xD3\xEF",
               "post_link_action1=$(ECHO) ok"})},
      {"only the first [linker] section",
       "extra_args=before\r\n[other]\r\nshow_warning=yes\r\n[ Linker ]\r\nextra_args=1\r\n[other]\r\nfoo=2\r\n"
       "[linker]\r\noutput_file=x\r\n",
       Golden({{25, "extra_args=1"}})},
      {"the first of entries with one name",
       "[linker]\r\nextra_args=1\r\nEXTRA_ARGS=2\r\nmine=1\r\n mine =2\r\n",
       Golden({{25, "extra_args=1"}}, {"mine=1"})},
      {"blank and comment noise",
       "\r\n; extra_args=comment\r\n\t\r\n  [linker]  \r\n;show_warning=yes\r\n\r\n   Extra_Args = -x \r\n"
       "\t; mine=1\r\nno equals sign\r\n=no name\r\n ;\r\n",
       Golden({{25, "   Extra_Args = -x "}})},
      {"CR-only line ends", "[linker]\rextra_args=1\rmine=2\r", Golden({{25, "extra_args=1"}}, {"mine=2"})},
      {"LF-only line ends", "[linker]\nextra_args=1\nmine=2", Golden({{25, "extra_args=1"}}, {"mine=2"})},
      {"mixed line ends", "[linker]\n\rextra_args=1\r\r\nmine=2\n\n", Golden({{25, "extra_args=1"}}, {"mine=2"})},
      {"a byte-order mark", "\xEF\xBB\xBF[linker]\r\nextra_args=1\r\n", Golden()},
      {"a UTF-16 byte-order mark", "\xFF\xFE[\0l\0", Golden()},
      {"a zero byte", std::string("[linker]\r\nextra_args=1\r\n\0", 25), Golden()},
      {"the euro sign is a character", "[linker]\r\nextra_args=\x80\r\nmine=\x80\xD2\xD7\r\n",
       Golden({{25, "extra_args=\x80"}}, {"mine=\x80\xD2\xD7"})},
      {"no GBK character", "[linker]\r\nextra_args=\xFF\r\n", Golden()},
      // As the profile reader finds names and sections.
      {"spaces the profile reader skips", "\x0B[linker]\x1A\r\n\x0Blinker=\"D:\\x\"\r\nlinker\x1A=y\r\n"
       "\x0C" "extra_args\x0B=1\r\n",
       Golden({{25, "\x0C" "extra_args\x0B=1"}})},
      {"a section ends at its last bracket", "[linker]x]\r\nextra_args=1\r\n[linker]\r\nmine=2\r\n",
       Golden({}, {"mine=2"})},
      {"a bare name hides a later entry", "[linker]\r\nextra_args\r\nextra_args=1\r\nmine=2\r\n",
       Golden({}, {"mine=2"})},
      {"a trail byte out of range", "[linker]\r\nextra_args=\xB0\x7F\r\n", Golden()},
      {"a lead byte at the end", "[linker]\r\nextra_args=1\r\n\xB0", Golden()},
      {"at the bound", atBound, Golden({{25, "extra_args=/DEBUG"}})},
      {"over the bound", overBound, Golden()},
      // Just under the bound, all of it entries: the file written stays within it, so the
      // next repair mines it too. The entries that would not fit are left out.
      {"entries just under the bound", nearBound, nearBoundKept},
  };
  // Every case is checked three ways: the expected text fits the bound, composing from Old gives
  // it, and composing again from that text gives it unchanged.
  for (const Case& c : cases) {
    EXPECT_LE(c.Written.size(), kMaxOldLinkIniSize) << c.Name;
    // The first argument supplies the linker line; Old is the file found on disk, empty when there
    // is none.
    EXPECT_EQ(ComposeLinkIniKeeping(kLinker, c.Old), c.Written) << c.Name;
    // The file written keeps what it carries when it is repaired again.
    EXPECT_EQ(ComposeLinkIniKeeping(kLinker, c.Written), c.Written) << c.Name;
  }
}

TEST(LinkIniKeepTest, GbkText) {
  struct Case {
    std::string Bytes;
    bool Text;
  };
  // These cases fix the rules: a lead byte needs a trail byte from 0x40 up to 0xFE other than
  // 0x7F; 0x80 stands alone; 0xFF, a lead byte at the end, a zero byte and either byte-order mark
  // make the text fail; empty text passes.
  const Case cases[] = {
      {"", true},
      {"plain\r\n", true},
      {"\x81\x40\xFE\xFE\xD2\xD7", true},
      {"\x81\x3F", false},
      {"\x81\x7F", false},
      {"\x81\xFF", false},
      {"\x80", true},
      {"\x80\x5C\xD2\xD7", true},
      {"\xFF", false},
      {"a\xD2", false},
      {std::string("a\0b", 3), false},
      {"\xEF\xBB\xBF", false},
      {"\xFE\xFF", false},
  };
  // PrintToString shows the bytes of a failing case in a readable form.
  for (const Case& c : cases) EXPECT_EQ(IsGbkText(c.Bytes), c.Text) << testing::PrintToString(c.Bytes);
}

}  // namespace
