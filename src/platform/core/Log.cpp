/*
 * Sends each message to one process-wide sink, or to stderr while no sink is set.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace Platform {

namespace {
Log::Sink& CurrentSink() {
    // A local static is built on first use, so logging also works during static initialisation
    // elsewhere.
    static Log::Sink sink;
    return sink;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only by a value outside the enumeration.
    return "log";
}
} // namespace

void Log::Debug(std::string_view message, const Object* context) {
    Write(LogLevel::Debug, message, context);
}
void Log::Info(std::string_view message, const Object* context) {
    Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, const Object* context) {
    Write(LogLevel::Error, message, context);
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, message, context);
    } else {
        WriteToStderr(level, message, context);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    // The old sink is handed back so the caller can restore it later; setting an empty one returns
    // output to stderr.
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

bool Log::HasSink() {
    return static_cast<bool>(CurrentSink());
}

void Log::WriteToStderr(LogLevel level, std::string_view message, const Object*) {
    // Debug messages are dropped only here; a sink still receives them.
    if (level == LogLevel::Debug) {
        return;
    }
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

} // namespace Platform
