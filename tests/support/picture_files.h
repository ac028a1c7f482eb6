// Files the main-window tests hand to the picture dialog.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/engine/gdiplus_api.h"

// Writes a width x height PNG whose left half is `left` and right half `right` (0xAARRGGBB).
// The engine must be started. False when GDI+ could not write it.
bool WriteTwoColourPng(const std::string& path, int width, int height, ARGB left, ARGB right);

// Writes a width x height PNG of transparent black pixels (8-bit RGBA), compressed the way
// such a picture compresses (about 1:160), without holding its pixels: a small file of a
// huge picture.
std::string BlankPng(std::uint32_t width, std::uint32_t height);
bool WriteBlankPng(const std::string& path, std::uint32_t width, std::uint32_t height);

// Writes `bytes` to `path`, replacing it.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

// The whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
