#pragma once

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/di/Container.h"
#include "platform/di/ITemplateFactory.h"
#include "platform/di/ResolutionError.h"
#include "platform/di/TypeName.h"

#include <memory>
#include <utility>

namespace Platform {

// The container's ITemplateFactory. The copy is built and injected with waking suspended, so
// every component of it has its dependencies before any Awake runs; then it is woken.
template <class T>
class TemplateFactory final : public ITemplateFactory<T> {
public:
    TemplateFactory(Container& container, InstantiateFunction instantiate)
        : _container(container), _instantiate(std::move(instantiate)) {}

    using ITemplateFactory<T>::Create;
    T& Create(const GameObject& original, Transform* parent) override {
        Engine& engine = Engine::Current();
        GameObject* copy = nullptr;
        T* wanted = nullptr;
        {
            Engine::WakingSuspended suspended;
            copy = &_instantiate(original, parent);
            try {
                _container.InjectGameObject(*copy);
                wanted = copy->GetComponentInChildren<T>(true);
                if (wanted == nullptr) {
                    throw ResolutionError("Cannot create " + ShortTypeName<T>() + " from template '" +
                                          original.Name() + "': the copy has no " + ShortTypeName<T>());
                }
            } catch (...) {
                // Never woken, so it leaves without a single hook.
                engine.DestroyImmediate(*copy);
                throw;
            }
        }
        engine.Wake(*copy);
        return *wanted;
    }

private:
    Container& _container;
    InstantiateFunction _instantiate;
};

template <class T>
void Container::BindTemplateFactory(InstantiateFunction instantiate) {
    if (!instantiate) {
        throw ResolutionError("Cannot bind ITemplateFactory<" + ShortTypeName<T>() +
                              ">: no instantiate function");
    }
    BindOwned<ITemplateFactory<T>>(std::make_unique<TemplateFactory<T>>(*this, std::move(instantiate)));
}

} // namespace Platform
