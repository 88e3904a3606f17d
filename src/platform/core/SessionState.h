#pragma once

#include <string_view>
#include <vector>

namespace Platform {

// State that lives for the whole process but belongs to one game session: the clock, the random
// generator, input, the screen size, the render settings and the like. Each owner registers once
// how to bring its state back to the start-up values; creating and destroying the engine (there is
// only ever one) runs them all, so every game session and every test world starts clean.
class SessionState {
public:
    using Reset = void (*)();

    // Returns true, so that an owner can register from the initialiser of a namespace-scope constant.
    // `name` is kept as given: a literal. A second registration under a name already taken is ignored.
    static bool Register(std::string_view name, Reset reset);
    static void ResetAll();
    // What is registered, in registration order (for tests and diagnostics).
    static std::vector<std::string_view> Names();
};

} // namespace Platform
