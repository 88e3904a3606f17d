#pragma once

#include "platform/di/IFactory.h"

#include <utility>

namespace Quorvane::Commands {

// The one way commands are run: a fresh command from its factory for every request, executed and
// dropped at once (a delayed effect it starts must not need the command object).
class BaseCommandExtensions {
public:
    template <class TCommand>
    static void Execute(Platform::IFactory<TCommand>& factory) {
        factory.Create()->Execute();
    }

    template <class TCommand, class TParameter>
    static void Execute(Platform::IFactory<TCommand>& factory, TParameter&& parameter) {
        factory.Create()->Execute(std::forward<TParameter>(parameter));
    }

    template <class TCommand, class TParameter1, class TParameter2>
    static void Execute(Platform::IFactory<TCommand>& factory, TParameter1&& parameter1,
                        TParameter2&& parameter2) {
        factory.Create()->Execute(std::forward<TParameter1>(parameter1),
                                  std::forward<TParameter2>(parameter2));
    }
};

} // namespace Quorvane::Commands
