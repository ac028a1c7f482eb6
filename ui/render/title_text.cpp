#include "ui/render/title_text.h"

void DrawTitle(WindowRecord&, const std::string&, int, bool, bool) {}
