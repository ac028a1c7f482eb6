// Files the main-window tests hand to the picture dialog.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/engine/gdiplus_api.h"

// Writes a width x height PNG whose left half is `left` and right half `right` (0xAARRGGBB).
// The engine must be started. False when GDI+ could not write it.
bool WriteTwoColourPng(const std::string& path, int width, int height, ARGB left, ARGB right);

// Writes `bytes` to `path`, replacing it.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

// The whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
