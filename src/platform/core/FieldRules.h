#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Rules on a field's value, declared next to the field and checked wherever designer data is
// loaded, so that a value the game cannot use is refused at load with the file and the place:
//
//   v("_mass", _mass, Positive{});
//   v("_roadWidth", _roadWidth, InRange{0.01f, 1000.0f});
//   v("_template", _template, Required{"the truck, e.g. {\"asset\": \"templates/Truck.json\"}"});
//
// A rule is any type derived from FieldRule with `bool Accepts(const T&) const` for the field's type
// and `std::string Expected() const`. A rule for T on a std::vector<T> holds for every element.
// Rules see the value after loading, defaults included: a field the file leaves out must obey too.
struct FieldRule {};

template <class R, class T>
concept FieldRuleFor = std::is_base_of_v<FieldRule, R> && requires(const R& rule, const T& value) {
    { rule.Accepts(value) } -> std::same_as<bool>;
    { rule.Expected() } -> std::convertible_to<std::string>;
};

// What a broken rule reports: the element of a list it is about (npos for the field itself) and
// "expected ..., got ...".
struct FieldProblem {
    std::size_t element = std::numeric_limits<std::size_t>::max();
    std::string text;
};
// Checks one field against one rule; empty when it holds. May run after the whole file is read
// (references are resolved by then).
using FieldCheck = std::function<std::optional<FieldProblem>()>;

// A finite number above 0.
struct Positive : FieldRule {
    bool Accepts(float value) const;
    bool Accepts(int value) const { return value > 0; }
    std::string Expected() const { return "a number greater than 0"; }
};

// A finite number from `min` to `max`.
struct InRange : FieldRule {
    float min;
    float max;
    InRange(float minimum, float maximum) : min(minimum), max(maximum) {}
    bool Accepts(float value) const;
    bool Accepts(int value) const { return Accepts(static_cast<float>(value)); }
    std::string Expected() const;
};

// A reference that is set, a list or a text that is not empty. `what` says what belongs there.
struct Required : FieldRule {
    std::string what;
    Required() = default;
    explicit Required(std::string description) : what(std::move(description)) {}
    bool Accepts(const RefBase& ref) const { return ref.GetObject() != nullptr; }
    bool Accepts(const std::string& text) const { return !text.empty(); }
    template <class T>
    bool Accepts(const std::vector<T>& list) const {
        return !list.empty();
    }
    template <class T>
    bool Accepts(const std::map<std::string, T>& map) const {
        return !map.empty();
    }
    std::string Expected() const { return what.empty() ? std::string("a value") : what; }
};

// The name of a scene in the build list (build.json) of the running engine.
struct SceneInBuild : FieldRule {
    bool Accepts(const std::string& name) const;
    std::string Expected() const;
};

// How a value is shown after "got" in a rule's message.
std::string ShowFieldValue(float value);
std::string ShowFieldValue(int value);
std::string ShowFieldValue(const std::string& value);
std::string ShowFieldValue(const Vector3& value);
std::string ShowFieldValue(const RefBase& ref);
template <class T>
std::string ShowFieldValue(const std::vector<T>& list) {
    return list.empty() ? std::string("an empty list") : "a list of " + std::to_string(list.size());
}

template <class T>
std::string ShowFieldValue(const std::map<std::string, T>& map) {
    return map.empty() ? std::string("nothing") : "an object of " + std::to_string(map.size());
}

// The check of one rule on one field, or none when the rule does not apply to the field's type.
template <class R, class T>
std::optional<FieldCheck> MakeFieldCheck(const T& value, const R& rule) {
    if constexpr (FieldRuleFor<R, T>) {
        return FieldCheck([&value, rule]() -> std::optional<FieldProblem> {
            if (rule.Accepts(value)) {
                return std::nullopt;
            }
            return FieldProblem{std::numeric_limits<std::size_t>::max(),
                                "expected " + std::string(rule.Expected()) + ", got " +
                                    ShowFieldValue(value)};
        });
    } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
        if constexpr (FieldRuleFor<R, typename T::value_type>) {
            return FieldCheck([&value, rule]() -> std::optional<FieldProblem> {
                for (std::size_t i = 0; i < value.size(); ++i) {
                    if (!rule.Accepts(value[i])) {
                        return FieldProblem{i, "expected " + std::string(rule.Expected()) + ", got " +
                                                   ShowFieldValue(value[i])};
                    }
                }
                return std::nullopt;
            });
        } else {
            static_assert(!std::is_base_of_v<FieldRule, R>, "this rule does not apply to the field's type");
            return std::nullopt;
        }
    } else {
        static_assert(!std::is_base_of_v<FieldRule, R>, "this rule does not apply to the field's type");
        return std::nullopt;
    }
}

} // namespace Platform
