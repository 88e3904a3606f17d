/*
 * Builds a TreeNode tree from an object's fields, in the shape TreeReader reads. Each visited
 * field adds one node to the container on top of the stack; a Begin call also pushes the new node,
 * and its End call returns to the parent. Begin and End must therefore pair up, or later fields
 * land in the wrong container.
 */
#pragma once

#include "TreeNode.h"
#include "platform/core/FieldVisitor.h"

#include <string>
#include <vector>

namespace AnimTesting {

// Saves fields into a tree, member by member in declaration order.
class TreeWriter final : public Platform::FieldVisitor {
public:
    // The root is an object and stays at the bottom of the stack, so Add has a parent from the
    // first field on.
    TreeWriter() {
        _root.kind = TreeNode::Kind::Object;
        _stack.push_back(&_root);
    }

    const TreeNode& Root() const { return _root; }
    bool IsLoading() const override { return false; }

    void Value(const char* name, bool& value) override { Add(name, TreeNode::Kind::Bool).flag = value; }
    void Value(const char* name, int& value) override { Add(name, TreeNode::Kind::Number).number = value; }
    void Value(const char* name, float& value) override { Add(name, TreeNode::Kind::Number).number = value; }
    void Value(const char* name, std::string& value) override {
        Add(name, TreeNode::Kind::String).text = value;
    }
    // For this and the next four types only a null is stored: the name and place of the field are
    // kept, its value is not.
    void Value(const char* name, Platform::Vector2&) override { Add(name, TreeNode::Kind::Null); }
    void Value(const char* name, Platform::Vector3&) override { Add(name, TreeNode::Kind::Null); }
    void Value(const char* name, Platform::Vector4&) override { Add(name, TreeNode::Kind::Null); }
    void Value(const char* name, Platform::Quaternion&) override { Add(name, TreeNode::Kind::Null); }
    void Value(const char* name, Platform::Vector2Int&) override { Add(name, TreeNode::Kind::Null); }
    void EnumValue(const char* name, long long& value,
                   std::span<const Platform::EnumEntry> entries) override {
        TreeNode& node = Add(name, TreeNode::Kind::String);
        // With no matching entry the text stays empty; if several entries share the value, the
        // last one gives the name.
        for (const Platform::EnumEntry& entry : entries) {
            if (entry.value == value) {
                node.text = entry.name;
            }
        }
    }
    void Reference(const char* name, Platform::RefBase&, const Platform::RefType&) override {
        Add(name, TreeNode::Kind::Null);
    }
    bool BeginRecord(const char* name) override {
        _stack.push_back(&Add(name, TreeNode::Kind::Object));
        return true;
    }
    void EndRecord() override { _stack.pop_back(); }
    std::size_t BeginArray(const char* name, std::size_t size) override {
        _stack.push_back(&Add(name, TreeNode::Kind::Array));
        return size;
    }
    void EndArray() override { _stack.pop_back(); }

private:
    // The parent does not grow while a child is open, so the pointers on the stack stay valid.
    TreeNode& Add(const char* name, TreeNode::Kind kind) {
        TreeNode& parent = *_stack.back();
        // Array elements come without a name and add no key, so keys runs parallel to items only
        // in objects.
        if (name != nullptr) {
            parent.keys.emplace_back(name);
        }
        TreeNode& node = parent.items.emplace_back();
        node.kind = kind;
        return node;
    }

    TreeNode _root;
    std::vector<TreeNode*> _stack;
};

} // namespace AnimTesting
