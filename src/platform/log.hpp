// The log channel: information and error lines on stderr.
#pragma once

#include <functional>
#include <string>

namespace pf {

enum class LogLevel { Info, Error };

void log_info(const std::string& line);
void log_error(const std::string& line);
/// Replaces where log lines go (tests capture them); null restores stderr.
void set_log_sink(std::function<void(LogLevel, const std::string&)> sink);

}  // namespace pf
