// This file holds Chinese text; it is compiled with
// -finput-charset=UTF-8 -fexec-charset=GBK so the literals are GBK bytes.
#include "app/repair_message.h"

#include <windows.h>

RepairMessage RepairMessageFor(RepairOutcome outcome) {
  switch (outcome) {
    case RepairOutcome::NotInstalled:
      return {"抱歉.不能执行此操作.可能本机未安装易语言\r\n\r\n         请安装易语言或者重新安装易语言后重试。\r\n\r\n",
              nullptr, MB_ICONERROR};
    case RepairOutcome::Repaired:
      return {"定位问题已经修复.你的易语言可以静态编译了。", "提示：", MB_ICONINFORMATION};
    case RepairOutcome::RepairFailed:
      break;
  }
  return {"抱歉.修复未成功。请检测是否安装易语言或重新定位。", "提示：", MB_ICONERROR};
}
