/*
 * Shows no box: SkinMessageBox ignores its arguments and returns 0.
 */
#include "app/message_box.h"

int SkinMessageBox(HWND, const std::string&, const MessageBoxOptions&) { return 0; }
