/*
 * Connects IFactory to the container: binding registers an adapter that calls back into the same
 * container for each new object.
 */
#pragma once

#include "platform/di/Container.h"
#include "platform/di/IFactory.h"

#include <memory>
#include <utility>

namespace Platform {

// The container's IFactory: each Create is Container::Make with the runtime arguments.
template <class T, class... TArgs>
class Factory final : public IFactory<T, TArgs...> {
public:
    explicit Factory(Container& container) : _container(container) {}

    std::unique_ptr<T> Create(TArgs... args) override {
        return _container.Make<T>(std::forward<TArgs>(args)...);
    }

private:
    // Held by reference, not owned, so the container must outlive the factory.
    Container& _container;
};

template <class T, class... TArgs>
void Container::BindIFactory() {
    BindOwned<IFactory<T, TArgs...>>(std::make_unique<Factory<T, TArgs...>>(*this));
}

} // namespace Platform
