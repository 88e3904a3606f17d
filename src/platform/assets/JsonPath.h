#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// JSON Pointer paths ("/objects/0/components/1/_delay") and the "file: path: problem" form every
// load error takes.
class JsonPath {
public:
    static std::string Member(std::string_view path, std::string_view name);
    static std::string Element(std::string_view path, std::size_t index);
    // "scenes/Level1.json: /objects/0/_delay: expected a number, got string"; the path part is left
    // out when it is empty.
    static std::string Describe(std::string_view file, std::string_view path, std::string_view problem);
    // Several such messages, one a line.
    static std::string Lines(const std::vector<std::string>& messages);
};

} // namespace Platform
