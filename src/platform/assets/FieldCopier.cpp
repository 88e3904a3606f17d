/*
 * Copies a component's fields by running its Fields method twice with different visitors. Recorder
 * walks the source and appends a typed cell per value to the tape; Player walks the copy in the
 * same order and takes the cells back, sending references through the remap table. The tape
 * carries no names, so the order and types of the visits are the sole link between the two walks,
 * and Finish reports whether they agreed. The source must be recorded completely before playback
 * starts, as the player reads the same tape.
 */
#include "platform/assets/FieldCopier.h"

#include "platform/core/Component.h"

#include <fmt/format.h>

namespace Platform {

namespace {

// Reports that it is not loading, so Fields takes its writing path and the source's values are
// only read here. Records leave no cell on the tape, as their fields follow in order anyway.
class Recorder final : public FieldVisitor {
public:
    explicit Recorder(std::vector<FieldCopier::Cell>& tape) : _tape(tape) {}

    bool IsLoading() const override { return false; }
    void Value(const char*, bool& value) override { _tape.emplace_back(value); }
    void Value(const char*, int& value) override { _tape.emplace_back(value); }
    void Value(const char*, float& value) override { _tape.emplace_back(value); }
    void Value(const char*, std::string& value) override { _tape.emplace_back(value); }
    void Value(const char*, Vector2& value) override { _tape.emplace_back(value); }
    void Value(const char*, Vector3& value) override { _tape.emplace_back(value); }
    void Value(const char*, Vector4& value) override { _tape.emplace_back(value); }
    void Value(const char*, Quaternion& value) override { _tape.emplace_back(value); }
    void Value(const char*, Vector2Int& value) override { _tape.emplace_back(value); }
    void EnumValue(const char*, long long& value, std::span<const EnumEntry>) override {
        _tape.emplace_back(value);
    }
    // Stores the bare target, still pointing into the original; the translation waits for
    // playback, where the remap table is at hand.
    void Reference(const char*, RefBase& ref, const RefType&) override {
        _tape.emplace_back(FieldCopier::Target{ref.GetObject()});
    }
    bool BeginRecord(const char*) override { return true; }
    void EndRecord() override {}
    // The count goes on the tape before the elements, so playback can learn the length before it
    // visits them.
    std::size_t BeginArray(const char*, std::size_t size) override {
        _tape.emplace_back(FieldCopier::ArraySize{size});
        return size;
    }
    void EndArray() override {}

private:
    std::vector<FieldCopier::Cell>& _tape;
};

// Holds references to the tape and the remap table, so both must outlive it and stay unchanged
// while it plays.
class Player final : public FieldVisitor {
public:
    Player(const std::vector<FieldCopier::Cell>& tape, const FieldCopier::Remap& remap)
        : _tape(tape), _remap(remap) {}

    bool IsLoading() const override { return true; }
    void Value(const char* name, bool& value) override { Play(name, value); }
    void Value(const char* name, int& value) override { Play(name, value); }
    void Value(const char* name, float& value) override { Play(name, value); }
    void Value(const char* name, std::string& value) override { Play(name, value); }
    void Value(const char* name, Vector2& value) override { Play(name, value); }
    void Value(const char* name, Vector3& value) override { Play(name, value); }
    void Value(const char* name, Vector4& value) override { Play(name, value); }
    void Value(const char* name, Quaternion& value) override { Play(name, value); }
    void Value(const char* name, Vector2Int& value) override { Play(name, value); }
    void EnumValue(const char* name, long long& value, std::span<const EnumEntry>) override {
        Play(name, value);
    }
    void Reference(const char* name, RefBase& ref, const RefType& type) override {
        FieldCopier::Target target{nullptr};
        if (!Play(name, target)) {
            return;
        }
        Object* object = target.object;
        // A key mapped to null also counts as found: the reference becomes null instead of falling
        // back to the original's object. A target that is not a key is kept, which is how links to
        // objects outside the copied tree survive.
        if (auto it = _remap.find(object); it != _remap.end()) {
            object = it->second;
        }
        // Checked after remapping, since the mapped object is the one to be stored. A refusal also
        // records an error, so later fields are no longer played.
        if (object != nullptr && !type.accepts(object)) {
            Mismatch(name, "the copied target has another type");
            object = nullptr;
        }
        ref.SetObject(object);
    }
    bool BeginRecord(const char*) override { return true; }
    void EndRecord() override {}
    std::size_t BeginArray(const char* name, std::size_t size) override {
        // Starts from the copy's own size, so after a failed Play the array is walked at its
        // present length. With 3 recorded and 0 in the copy, it returns 3 and the copy is expected
        // to visit three elements.
        FieldCopier::ArraySize recorded{size};
        Play(name, recorded);
        return recorded.count;
    }
    void EndArray() override {}

    // False with the first mismatch, or when the copy read fewer fields than the original wrote.
    bool Finish(std::string& error) const {
        if (!_error.empty()) {
            error = _error;
            return false;
        }
        // Cells left over mean that the copy skipped fields; Play cannot notice this, since
        // nothing asks for them.
        if (_next != _tape.size()) {
            error = "the copy read fewer fields than the original wrote";
            return false;
        }
        return true;
    }

private:
    // The type must match exactly, without conversion, and the position moves on only after a
    // match. If the tape holds int 3 then float 1.5 and the copy asks for a float first, cell 0
    // fails the test, the position stays at 0 and later calls return false at once. Values after
    // the mismatch are thus left alone rather than filled from the wrong cells.
    template <class T>
    bool Play(const char* name, T& value) {
        if (!_error.empty()) {
            return false;
        }
        if (_next >= _tape.size() || !std::holds_alternative<T>(_tape[_next])) {
            Mismatch(name, "the fields were visited differently when read");
            return false;
        }
        value = std::get<T>(_tape[_next++]);
        return true;
    }
    void Mismatch(const char* name, std::string_view problem) {
        // Keeps the first problem, as later ones would mostly follow from it.
        if (_error.empty()) {
            _error = fmt::format("field '{}': {}", name != nullptr ? name : "(array element)", problem);
        }
    }

    const std::vector<FieldCopier::Cell>& _tape;
    const FieldCopier::Remap& _remap;
    std::size_t _next = 0;
    std::string _error;
};

} // namespace

bool FieldCopier::Copy(Component& from, Component& to, const Remap& remap, std::string& error) {
    // Clearing drops the cells of the previous copy but keeps the vector's storage, which pays off
    // when one copier serves many components.
    _tape.clear();
    Recorder recorder(_tape);
    from.Fields(recorder);
    Player player(_tape, remap);
    to.Fields(player);
    return player.Finish(error);
}

} // namespace Platform
