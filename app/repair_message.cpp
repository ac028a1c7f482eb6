// This file holds Chinese text; it is compiled with
// -finput-charset=UTF-8 -fexec-charset=GBK so the literals are GBK bytes.
#include "app/repair_message.h"

#include <windows.h>

#include "app/repair/ide_command.h"

namespace {

constexpr const char* kLineBreak = "\r\n";
constexpr const char* kReasonPrefix = "原因：";
constexpr const char* kHintPrefix = "建议：";

// One row of kCauseTexts. CauseLines finds a cause's row by scanning the table, so a cause with no
// row gives empty text.
struct CauseText {
  RepairCause Cause;
  const char* Reason;  // GBK, one short line; the path follows on lines of its own
  const char* Hint;    // GBK, one short line: what to do
};

// Causes the user meets alike share the hint, never the reason.
constexpr CauseText kCauseTexts[] = {
    {RepairCause::LinkerMissing, "找不到链接器 link.exe", "请修复或重新安装易语言的静态编译组件。"},
    {RepairCause::ToolsMissing, "找不到 tools 文件夹", "请修复或重新安装易语言。"},
    {RepairCause::LinkIniInUse, "link.ini 正被其他程序使用", "请关闭易语言后再点一次。"},
    {RepairCause::NotPlainFile, "link.ini 或其上级文件夹是链接或不是普通文件",
     "为安全起见未写入。请改用普通文件夹和文件。"},
    {RepairCause::LinkIniReadOnly, "link.ini 是只读文件", "请去掉它的只读属性后再点一次。"},
    {RepairCause::OldUnreadable, "无法读取原有的 link.ini", "请确认该文件能打开，或把它移走后再点一次。"},
    {RepairCause::AccessDenied, "没有写入权限，管理员权限未获准或无济于事",
     "请在权限提示中选“是”，或把易语言放到本机可写的文件夹。"},
    {RepairCause::NamesTaken, "link.ini 旁的临时文件名已全部被占用", "请删除 tools 中以 link~ 开头的文件后再点一次。"},
    {RepairCause::WriteFailed, "写入 link.ini 失败", "请检查磁盘空间和磁盘状态后再点一次。"},
    {RepairCause::ElevatedFailed, "以管理员权限运行的修复失败或写入有误", "请再点一次；仍不成功请以管理员身份运行本程序。"},
    {RepairCause::VirtualStoreFailed, "无法更新 VirtualStore 中 link.ini 的副本", "请关闭易语言后再点一次，或删除该副本。"},
    {RepairCause::PathTooLong, "路径太长", "请把易语言放到较短的路径下。"},
    {RepairCause::PathNotGbk, "路径中有本程序不能处理的字符", "请把易语言放到只含中英文字符的路径下。"},
    {RepairCause::NetworkPath, "这是网络位置，不能在此修复", "请把易语言复制到本机磁盘后再拖放。"},
    {RepairCause::PathMissing, "找不到这个位置", "请确认文件夹或驱动器还在。"},
};

constexpr const char* kRepairedFolder = "已修复的易语言文件夹：";
constexpr const char* kDropHint = "若易语言是绿色版或装在别处，请把它的文件夹拖放到本窗口上。";
constexpr const char* kRefusedIde = "抱歉.这个位置不是可以修复的易语言文件夹。";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

RepairMessage RepairMessageFor(RepairOutcome outcome) {
  switch (outcome) {
    case RepairOutcome::NotInstalled:
      // The text already ends with a blank line, so RepairReportText appends the drop hint with no
      // break of its own.
      return {"抱歉.不能执行此操作.可能本机未安装易语言\r\n\r\n         请安装易语言或者重新安装易语言后重试。\r\n\r\n",
              nullptr, MB_ICONERROR};
    case RepairOutcome::Repaired:
      return {"定位问题已经修复.你的易语言可以静态编译了。", "提示：", MB_ICONINFORMATION};
    case RepairOutcome::RepairFailed:
      // RepairFailed, and any value outside the listed outcomes, falls through to the failure text
      // below.
      break;
  }
  return {"抱歉.修复未成功。请检测是否安装易语言或重新定位。", "提示：", MB_ICONERROR};
}

std::string DisplayPath(const std::string& path) {
  std::string lines;
  std::size_t start = 0;
  // Cuts one line per pass while more than kPathLineBytes bytes remain. A 100-byte path with no
  // separators and no GBK characters gives lines of 48, 48 and 4 bytes.
  while (path.size() - start > kPathLineBytes) {
    // The last break within the line's bytes: after a separator where there is one, else
    // before the first character that no longer fits.
    std::size_t lastFit = start;
    std::size_t afterSeparator = start;
    for (std::size_t at = start; at < path.size();) {
      // A lead byte counts two bytes together with its trail byte, so a character is never split
      // across lines. A lead byte in the last position counts as one byte.
      const std::size_t width = IsGbkLeadByte(path[at]) && at + 1 < path.size() ? 2 : 1;
      if (at + width - start > kPathLineBytes) break;
      at += width;
      lastFit = at;
      // Only single-byte characters count as separators, because a GBK trail byte can have the
      // same value as a backslash.
      if (width == 1 && IsSeparator(path[at - 1])) afterSeparator = at;
    }
    // Prefers the break after the line's last separator. With no separator in the line, it breaks
    // at the byte budget. Either way the line advances at least one character.
    const std::size_t end = afterSeparator > start ? afterSeparator : lastFit;
    lines.append(path, start, end - start);
    lines += kLineBreak;
    start = end;
  }
  lines.append(path, start, std::string::npos);
  return lines;
}

std::string CauseLines(RepairCause cause, const std::string& path) {
  for (const CauseText& text : kCauseTexts) {
    if (text.Cause != cause) continue;
    std::string lines = std::string(kReasonPrefix) + text.Reason;
    // With no path, the reason stands alone on its line. Otherwise a full-width colon ends the
    // reason and the wrapped path follows on lines of its own.
    if (!path.empty()) lines = lines + "：" + kLineBreak + DisplayPath(path);
    return lines + kLineBreak + kHintPrefix + text.Hint;
  }
  // A cause with no row, None included, gives empty text. RepairReportText then shows no cause
  // lines.
  return {};
}

std::string RepairReportText(const RepairResult& result) {
  // Every branch below appends to the outcome's text and never replaces it.
  std::string text = RepairMessageFor(result.Outcome).Text;
  switch (result.Outcome) {
    case RepairOutcome::NotInstalled:
      // The outcome's text ends with an empty line already.
      return text + kDropHint;
    case RepairOutcome::Repaired:
      return text + kLineBreak + kRepairedFolder + kLineBreak + DisplayPath(result.IdeDirectory);
    case RepairOutcome::RepairFailed:
      break;
  }
  const std::string cause = CauseLines(result.Cause, result.CausePath);
  // A failure whose cause has no text shows the outcome's line alone, with no trailing break.
  return cause.empty() ? text : text + kLineBreak + cause;
}

std::string RefusedIdeText(RepairCause cause, const std::string& path) {
  // When the cause has no row, the text ends with a line break after the refusal line.
  return std::string(kRefusedIde) + kLineBreak + CauseLines(cause, path);
}
