/*
 * Holds JSON-shaped data in memory and builds it from text in one forward pass. Parse makes a
 * parser, and Value reads the value at the cursor _at, calling itself for members and elements;
 * Parse then insists that only blanks are left. The helpers share that cursor, so each must leave
 * it just past what it took. The tree copies its strings, so it may outlive the text it came from.
 */
#pragma once

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace AnimTesting {

// A JSON-shaped tree, enough to carry component data through FieldVisitor in these tests without
// depending on the asset layer.
struct TreeNode {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool flag = false;
    double number = 0.0;
    std::string text;
    std::vector<TreeNode> items;   // array elements, or object member values
    std::vector<std::string> keys; // object member names, parallel to items

    // Searches in order, so the first of two equal names wins; the parser keeps both. The pointer
    // leads into items and holds only until that vector changes.
    const TreeNode* Find(std::string_view key) const {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                return &items[i];
            }
        }
        return nullptr;
    }
    // Compares the children in order too, so two objects with the same members in a different
    // order are unequal.
    bool operator==(const TreeNode&) const = default;
};

// A small JSON reader for test data; throws on malformed text.
class TreeParser {
public:
    static TreeNode Parse(std::string_view text) {
        TreeParser parser(text);
        TreeNode node = parser.Value();
        parser.Skip();
        if (parser._at != text.size()) {
            throw std::runtime_error("trailing text in test JSON");
        }
        return node;
    }

private:
    explicit TreeParser(std::string_view text) : _text(text) {}

    void Skip() {
        while (_at < _text.size() &&
               (_text[_at] == ' ' || _text[_at] == '\n' || _text[_at] == '\t' || _text[_at] == '\r')) {
            ++_at;
        }
    }
    // Skips blanks first, so callers can test the next token directly, and throws at the end of
    // the text instead of reading past it.
    char Peek() {
        Skip();
        if (_at >= _text.size()) {
            throw std::runtime_error("unexpected end of test JSON");
        }
        return _text[_at];
    }
    void Expect(char c) {
        if (Peek() != c) {
            throw std::runtime_error(std::string("expected '") + c + "' in test JSON at " +
                                     std::to_string(_at));
        }
        ++_at;
    }
    // Moves the cursor only on a match, so Value can try one word after another from the same
    // place.
    bool Word(std::string_view word) {
        if (_text.substr(_at, word.size()) == word) {
            _at += word.size();
            return true;
        }
        return false;
    }
    std::string String() {
        Expect('"');
        std::string out;
        while (_at < _text.size() && _text[_at] != '"') {
            // The backslash is dropped and the character after it is taken as it stands, so \"
            // puts a quote in the text and does not end the string.
            if (_text[_at] == '\\') {
                ++_at;
            }
            out += _text[_at++];
        }
        Expect('"');
        return out;
    }
    TreeNode Value() {
        TreeNode node;
        const char c = Peek();
        if (c == '{') {
            node.kind = TreeNode::Kind::Object;
            ++_at;
            if (Peek() == '}') {
                ++_at;
                return node;
            }
            for (;;) {
                node.keys.push_back(String());
                Expect(':');
                node.items.push_back(Value());
                // A comma commits the loop to another member: {"a": 1,} throws, because String
                // then meets the brace where it wants a quote.
                if (Peek() != ',') {
                    break;
                }
                ++_at;
            }
            Expect('}');
        } else if (c == '[') {
            node.kind = TreeNode::Kind::Array;
            ++_at;
            if (Peek() == ']') {
                ++_at;
                return node;
            }
            for (;;) {
                node.items.push_back(Value());
                if (Peek() != ',') {
                    break;
                }
                ++_at;
            }
            Expect(']');
        } else if (c == '"') {
            node.kind = TreeNode::Kind::String;
            node.text = String();
        } else if (Word("true")) {
            node.kind = TreeNode::Kind::Bool;
            node.flag = true;
        } else if (Word("false")) {
            node.kind = TreeNode::Kind::Bool;
        } else if (Word("null")) {
            node.kind = TreeNode::Kind::Null;
        } else {
            // strtod needs a terminated string, which a string_view does not promise, so the rest
            // is copied. For 12] it stops at the bracket and _at moves on by 2; if it takes
            // nothing, the text was no value at all.
            const std::string rest(_text.substr(_at));
            char* end = nullptr;
            node.kind = TreeNode::Kind::Number;
            node.number = std::strtod(rest.c_str(), &end);
            if (end == rest.c_str()) {
                throw std::runtime_error("bad value in test JSON at " + std::to_string(_at));
            }
            _at += static_cast<std::size_t>(end - rest.c_str());
        }
        return node;
    }

    std::string_view _text;
    std::size_t _at = 0;
};

} // namespace AnimTesting
