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

// A GIF of `frames` frames, each width x height pixels of colour 0, LZW-coded as such a
// frame codes (about 12 KB for 4096 x 4096), without holding its pixels.
std::string BlankGif(std::uint32_t width, std::uint32_t height, int frames);

// A progressive JPEG of width x height grey (components 1) or colour (components 3) pixels:
// a first DC scan, one first AC scan a component, then `refinements` DC refinement scans,
// each of which the decoder runs over the whole picture. Its scans are 2 + refinements for
// grey, 4 + refinements for colour.
std::string ProgressiveJpeg(std::uint32_t width, std::uint32_t height, int components, int refinements);

// Writes `bytes` to `path`, replacing it.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

// The whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
