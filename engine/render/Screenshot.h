#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// RGBA pixels of the bound framebuffer's rectangle, top row first.
std::vector<uint8_t> ReadPixels(int x, int y, int width, int height);
/// Writes tightly packed RGBA rows (top first) as a PNG; logs and returns false on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
/// Tightly packed RGBA rows (top first) as the bytes of a PNG (fully compressed: it is kept); empty on failure.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
/// Reads a PNG into RGBA rows (tests and tools); false when unreadable.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

} // namespace engine
