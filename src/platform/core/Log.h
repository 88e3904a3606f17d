#pragma once

#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

class Object;

// Debug lines are for a developer's sink: the default sink (stderr) leaves them out.
enum class LogLevel { Debug, Info, Warning, Error };

// The engine's log. Messages go to a sink (stderr by default); tests install their own.
class Log {
public:
    using Sink = std::function<void(LogLevel level, std::string_view message, const Object* context)>;

    static void Debug(std::string_view message, const Object* context = nullptr);
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);

    template <class... Args>
    static void InfoFormat(fmt::format_string<Args...> format, Args&&... args) {
        Info(fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void WarningFormat(fmt::format_string<Args...> format, Args&&... args) {
        Warning(fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void ErrorFormat(fmt::format_string<Args...> format, Args&&... args) {
        Error(fmt::format(format, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view message, const Object* context);
    // Returns the previous sink; an empty sink restores the default.
    static Sink SetSink(Sink sink);
    static bool HasSink();
    static void WriteToStderr(LogLevel level, std::string_view message, const Object* context);
};

} // namespace Platform
