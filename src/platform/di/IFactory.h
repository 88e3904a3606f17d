#pragma once

#include <memory>

namespace Platform {

// Makes a new T on every call, its dependencies resolved by the container and the runtime
// arguments passed first to its constructor. The caller owns the result: commands are made, run
// and dropped.
//
//     Platform::IFactory<Commands::WinCommand>* _winCommand;   // injected
//     _winCommand->Create()->Execute();
template <class T, class... TArgs>
class IFactory {
public:
    virtual ~IFactory() = default;
    virtual std::unique_ptr<T> Create(TArgs... args) = 0;
};

} // namespace Platform
