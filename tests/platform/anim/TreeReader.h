/*
 * Fills an object's fields from a TreeNode tree as the object visits them. The stack holds the
 * containers being read, innermost last: the Begin calls push, the End calls pop, and Member looks
 * up the next value in the top frame. Problems are collected as text and reading goes on, so a
 * caller learns of them only from Errors. The tree is borrowed and must outlive the reader.
 */
#pragma once

#include "TreeNode.h"
#include "platform/core/FieldVisitor.h"

#include <cmath>
#include <string>
#include <vector>

namespace AnimTesting {

// Loads fields from a tree the way a scene loader would: a missing member leaves its field as it
// is, a member of the wrong type is an error.
class TreeReader final : public Platform::FieldVisitor {
public:
    // Keeps a pointer to the tree: a temporary is refused.
    explicit TreeReader(const TreeNode& root) { _stack.push_back(Frame{&root}); }
    explicit TreeReader(TreeNode&&) = delete;

    bool IsLoading() const override { return true; }
    const std::vector<std::string>& Errors() const { return _errors; }

    void Value(const char* name, bool& value) override {
        if (const TreeNode* node = Member(name, TreeNode::Kind::Bool)) {
            value = node->flag;
        }
    }
    void Value(const char* name, int& value) override {
        if (const TreeNode* node = Member(name, TreeNode::Kind::Number)) {
            // A number such as 2.0 is taken as 2, while 2.5 is reported and the field keeps its
            // value.
            if (std::trunc(node->number) != node->number) {
                Error(name, "not a whole number");
                return;
            }
            value = static_cast<int>(node->number);
        }
    }
    void Value(const char* name, float& value) override {
        if (const TreeNode* node = Member(name, TreeNode::Kind::Number)) {
            value = static_cast<float>(node->number);
        }
    }
    void Value(const char* name, std::string& value) override {
        if (const TreeNode* node = Member(name, TreeNode::Kind::String)) {
            value = node->text;
        }
    }
    void Value(const char* name, Platform::Vector2&) override { Unsupported(name); }
    void Value(const char* name, Platform::Vector3&) override { Unsupported(name); }
    void Value(const char* name, Platform::Vector4&) override { Unsupported(name); }
    void Value(const char* name, Platform::Quaternion&) override { Unsupported(name); }
    void Value(const char* name, Platform::Vector2Int&) override { Unsupported(name); }
    void EnumValue(const char* name, long long& value,
                   std::span<const Platform::EnumEntry> entries) override {
        if (const TreeNode* node = Member(name, TreeNode::Kind::String)) {
            for (const Platform::EnumEntry& entry : entries) {
                if (entry.name == node->text) {
                    value = entry.value;
                    return;
                }
            }
            // Reached only when no entry has the name in the tree; value is left as it was.
            Error(name, "unknown name " + node->text);
        }
    }
    void Reference(const char* name, Platform::RefBase&, const Platform::RefType&) override {
        Unsupported(name);
    }

    // A false return pushes no frame, so EndRecord may follow only a true one.
    bool BeginRecord(const char* name) override {
        const TreeNode* node = Member(name, TreeNode::Kind::Object);
        if (node == nullptr) {
            return false;
        }
        _stack.push_back(Frame{node});
        return true;
    }
    void EndRecord() override { _stack.pop_back(); }
    // Pushes a frame even if the array is absent or of the wrong type, so EndArray is due either
    // way. Without a node the caller gets its own size back and the null frame makes every element
    // lookup find nothing: a list of 3 keeps its 3 elements.
    std::size_t BeginArray(const char* name, std::size_t size) override {
        const TreeNode* node = Member(name, TreeNode::Kind::Array);
        _stack.push_back(Frame{node});
        return node != nullptr ? node->items.size() : size;
    }
    void EndArray() override { _stack.pop_back(); }

private:
    struct Frame {
        const TreeNode* node; // null: an absent array, whose elements are left alone
        // Index of the next element to hand out; lookups by name do not touch it.
        std::size_t next = 0;
    };

    const TreeNode* Member(const char* name, TreeNode::Kind kind) {
        Frame& top = _stack.back();
        if (top.node == nullptr) {
            return nullptr;
        }
        const TreeNode* node = nullptr;
        // A null name asks for the next array element. The index moves on before the type check,
        // so after a wrong element is reported the following one still meets its own slot. Past
        // the end the result is null, without an error.
        if (name == nullptr) {
            node = top.next < top.node->items.size() ? &top.node->items[top.next++] : nullptr;
        } else {
            node = top.node->Find(name);
        }
        if (node != nullptr && node->kind != kind) {
            Error(name, "wrong type");
            return nullptr;
        }
        return node;
    }
    void Error(const char* name, const std::string& problem) {
        _errors.push_back(std::string(name != nullptr ? name : "[]") + ": " + problem);
    }
    // Does not consult the tree, so visiting a field of such a type is an error even when the
    // member is absent.
    void Unsupported(const char* name) { Error(name, "not supported by the test reader"); }

    std::vector<Frame> _stack;
    std::vector<std::string> _errors;
};

} // namespace AnimTesting
