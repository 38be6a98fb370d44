// The tool's own log, "huebox.log" beside the state file: a line for each install, each Set
// Theme and each "End" run that found a request, so that a user whose IDE came back in its old
// look can learn why. It is no settings file and does not go through the store. Writing it never
// fails or holds up a run: a log that cannot be written is skipped, and nothing waits for it.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace huebox {

// The most the log grows to: past it, its older half goes.
inline constexpr std::uint64_t max_log_size = 64 * 1024;

// The modes as the log names them.
inline constexpr char install_log_mode[] = "Install";
inline constexpr char set_theme_log_mode[] = "Set Theme";
inline constexpr char end_log_mode[] = "End";

// Appends "<yyyy-mm-dd hh:mm:ss> <mode> "<theme>": <outcome>" and CR LF at the local time (the
// theme part left out when theme is ""), in one write that lines of other runs appending at the
// same time cannot split; control characters in the texts become blanks. The log's folder is
// the state file's, made when missing. A log that has grown past max_log_size is then cut to its
// lines from its middle on, when no other run holds it open; else it stays so until a later
// line. Nothing happens (and nothing is reported) when the log cannot be opened or written, nor
// out of memory.
void log_line(const Platform& os, std::string_view mode, std::string_view theme,
              std::string_view outcome);

// log_line with the outcome that make_outcome() gives, made here so that a run out of memory
// only loses its line: the caller goes on as if it had been written.
template <class MakeOutcome>
void log_outcome(const Platform& os, std::string_view mode, std::string_view theme,
                 MakeOutcome make_outcome) {
    try {
        log_line(os, mode, theme, make_outcome());
    } catch (const std::bad_alloc&) {
    }
}

// A file's failure as a log line tells it: "<path>: <the system's text>", or the path alone when
// the system gave no text. Take it right after the call that failed (see last_error_text).
std::string file_failure(const Platform& os, std::string_view path);

}  // namespace huebox
