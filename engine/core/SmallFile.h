#pragma once
#include <cstddef>
#include <string>

namespace engine {

/// The longest input script or ad simulation taken (the whole game's script is some 18 KB).
inline constexpr size_t kMostScriptBytes = size_t(4) << 20;

/// Reads a file a user named (an input script, an ad simulation) whole, refusing what would hold or sink the game:
/// a FIFO or a device (read without blocking, never waited on), a folder, or a file longer than `maxBytes`. False
/// with `error` saying why ("is not a regular file (a FIFO, a device or a folder)", "is longer than 4 MiB", ...).
bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

/// Reads one of the game's own files (a scene, the art manifest, the font) whole; false if it cannot be read.
bool ReadDataFile(const std::string& path, std::string& text);

/// Why a small file was not read.
enum class SmallFileFault { None, Missing, CannotRead, NotRegular, TooLong };
/// ReadSmallFile for a caller that words the fault itself: `reason` is the system's for Missing and CannotRead.
SmallFileFault ReadSmallFileOrFault(const std::string& path, size_t maxBytes, std::string& text, std::string& reason);

} // namespace engine
