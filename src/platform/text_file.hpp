// A text file the player names on the command line (a scenario script, an
// event script), read whole and only up to a limit: a device that never ends
// (/dev/zero, /dev/urandom) or a file far larger than any script is refused
// with a message instead of being read for ever.
#pragma once

#include <cstddef>
#include <string>

namespace pf {

/// The most a script may hold: 16 MiB, hundreds of times a long script.
inline constexpr size_t kMostScriptBytes = size_t(16) << 20;

/// Reads the whole file at `path` into `text`. False, with one line in
/// `error` naming it as `what` ("the script"), when it is a folder, can't be
/// read, or holds more than `most` bytes.
bool read_text_file(const std::string& path, const char* what, std::string& text,
                    std::string& error, size_t most = kMostScriptBytes);

/// The message for a script longer than the limit.
std::string too_long(const std::string& what);

}  // namespace pf
