/*
 * Passes log lines to one replaceable, process-wide function or, while that is empty, writes them
 * to stderr.
 */
#include "platform/log.hpp"

#include <cstdio>

namespace pf {

namespace {
// Built on the first call, so static initialisers in other files can already log.
std::function<void(LogLevel, const std::string&)>& sink() {
    static std::function<void(LogLevel, const std::string&)> s;
    return s;
}
void emit(LogLevel level, const std::string& line) {
    if (sink()) {
        // The sink gets the level separately and the line without a prefix.
        sink()(level, line);
        return;
    }
    std::fprintf(stderr, "%s %s\n", level == LogLevel::Info ? "info:" : "error:", line.c_str());
}
}  // namespace

void log_info(const std::string& line) {
    emit(LogLevel::Info, line);
}
void log_error(const std::string& line) {
    emit(LogLevel::Error, line);
}
void set_log_sink(std::function<void(LogLevel, const std::string&)> s) {
    sink() = std::move(s);
}

}  // namespace pf
