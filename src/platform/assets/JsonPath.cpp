/*
 * Builds the paths and messages of load errors by plain string work, with no state kept between
 * calls.
 */
#include "platform/assets/JsonPath.h"

namespace Platform {

// Escapes the name one character at a time, so the '~' of an inserted "~1" is not escaped again:
// path "/a" with name "b/c~d" gives "/a/b~1c~0d". The path itself is taken as already escaped.
std::string JsonPath::Member(std::string_view path, std::string_view name) {
    std::string result;
    result.reserve(path.size() + name.size() + 1);
    result.append(path);
    result.push_back('/');
    for (const char c : name) {
        if (c == '~') {
            result.append("~0");
        } else if (c == '/') {
            result.append("~1");
        } else {
            result.push_back(c);
        }
    }
    return result;
}

std::string JsonPath::Element(std::string_view path, std::size_t index) {
    std::string result(path);
    result.push_back('/');
    result.append(std::to_string(index));
    return result;
}

std::string JsonPath::Describe(std::string_view file, std::string_view path, std::string_view problem) {
    std::string result(file);
    result.append(": ");
    if (!path.empty()) {
        result.append(path);
        result.append(": ");
    }
    result.append(problem);
    return result;
}

std::string JsonPath::Lines(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages) {
        // The newline goes in front of a message once the text has content, so none trails at the
        // end.
        text += (text.empty() ? "" : "\n") + message;
    }
    return text;
}

} // namespace Platform
