#include "platform/json/Json.h"

#include <algorithm>
#include <fmt/format.h>
#include <new>
#include <type_traits>

namespace Platform {
namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] ": the id helps nobody reading a log.
std::string WithoutExceptionId(std::string_view message) {
    const std::size_t end = message.find("] ");
    if (message.starts_with("[json.exception.") && end != std::string_view::npos) {
        message.remove_prefix(end + 2);
    }
    return std::string(message);
}

std::string LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The standard DOM builder, but it keeps the error instead of throwing and words the position
// itself: nlohmann gives no position for a number overflowing single precision, and puts an error
// on a line break at "column 0" of the next line.
class CapturingDomParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    CapturingDomParser(Json& root, std::string_view text, std::string& error)
        : json_sax_dom_parser(root, false), _text(text), _error(error) {}

    // `position` counts the bytes read, the offending one included.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& lastToken, const Exception& exception) {
        const std::string message = WithoutExceptionId(exception.what());
        if constexpr (std::is_base_of_v<Json::parse_error, Exception>) {
            const std::size_t reason = message.find(": ");
            _error = "parse error at " + LineAndColumn(_text, position > 0 ? position - 1 : 0) +
                     (reason == std::string::npos ? ": " + message : message.substr(reason));
        } else {
            // The overflowing number was the last token: point at its first digit.
            _error = message + " at " + LineAndColumn(_text, position - std::min(position, lastToken.size()));
        }
        return false;
    }

private:
    std::string_view _text;
    std::string& _error;
};

// The offset of the bracket that opens level JsonMaxDepth + 1, if any. Brackets inside strings do
// not count; whether the text is valid JSON is the parser's business.
std::optional<std::size_t> TooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonMaxDepth) {
                return i;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Json> JsonParse(std::string_view text, std::string& error) {
    error.clear();
    // The lexer takes a NUL byte for the end of input and would ignore whatever follows; a raw NUL
    // is never valid JSON (a zero-filled file after a crash, say), so reject it here.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = "parse error at " + LineAndColumn(text, nul) + ": unexpected NUL byte";
        return std::nullopt;
    }
    if (text.size() > JsonMaxBytes) {
        error = fmt::format("the text is {} bytes, more than the {} MiB a document may have", text.size(),
                            JsonMaxBytes >> 20);
        return std::nullopt;
    }
    if (const std::optional<std::size_t> at = TooDeep(text)) {
        error = fmt::format("parse error at {}: arrays and objects nest deeper than {} levels",
                            LineAndColumn(text, *at), JsonMaxDepth);
        return std::nullopt;
    }
    try {
        Json result;
        CapturingDomParser parser(result, text, error);
        if (!Json::sax_parse(text.begin(), text.end(), &parser) || !error.empty()) {
            if (error.empty()) {
                error = "parse error";
            }
            return std::nullopt;
        }
        return result;
    } catch (const Json::exception& exception) {
        error = WithoutExceptionId(exception.what());
    } catch (const std::bad_alloc&) {
        error = "out of memory while parsing";
    }
    return std::nullopt;
}

std::string JsonDump(const Json& json, bool indented) {
    return json.dump(indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

std::string_view JsonTypeName(const Json& json) {
    switch (json.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "integer";
    case Json::value_t::number_float:
        return "number";
    case Json::value_t::string:
        return "string";
    case Json::value_t::array:
        return "array";
    case Json::value_t::object:
        return "object";
    case Json::value_t::binary:
        return "binary";
    case Json::value_t::discarded:
        break;
    }
    return "discarded";
}

} // namespace Platform
