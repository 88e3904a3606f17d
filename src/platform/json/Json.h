#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The game's JSON document: members keep insertion order and numbers are single precision, so a
// float written out reads back bit for bit and prints in its shortest form (0.1, not 0.100000001).
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// Bounds on every document, checked before anything is built: a hostile file is refused at once
// instead of eating memory (a million nested "[" would build a million arrays). The shipped
// assets nest 22 levels at most (the scene loader refuses objects nested over 200 deep, some
// 400 levels, with its own message); the biggest level scene is about 1 MB.
inline constexpr std::size_t JsonMaxBytes = std::size_t{64} << 20;
inline constexpr int JsonMaxDepth = 512;

// Strict RFC 8259 parsing (no comments, no trailing commas). Never throws: on failure returns nullopt
// and sets `error` to a message with the line and column (columns count bytes), e.g.
// "parse error at line 3, column 10: syntax error while parsing value - invalid literal; last read: ...".
// A number beyond single precision ("1e39") is an error too, and so are a text longer than
// JsonMaxBytes and arrays or objects nested deeper than JsonMaxDepth.
std::optional<Json> JsonParse(std::string_view text, std::string& error);

// Indented: two spaces, "key": value, no trailing newline. Compact: no spaces at all.
// Never throws: invalid UTF-8 in strings is replaced by U+FFFD, NaN and infinities print as null.
std::string JsonDump(const Json& json, bool indented);

// "null", "boolean", "integer", "number", "string", "array", "object": the words used in messages.
std::string_view JsonTypeName(const Json& json);

} // namespace Platform
