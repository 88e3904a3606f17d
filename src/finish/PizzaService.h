#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Quorvane::Services {

// The pizza stack on the truck's roof. Only its designer settings exist so far; they are bound in
// the main scene's container with the other settings records.
class PizzaService {
public:
    class Settings {
    public:
        Platform::GameObject* Template() const { return _pizzaTemplate.Get(); }
        float ConnectDistance() const { return _connectDistance; }
        float MaxJointAngleLimit() const { return _maxJointAngleLimit; }

        template <class V>
        void Fields(V& v) {
            v("_pizzaTemplate", _pizzaTemplate);
            v("_connectDistance", _connectDistance);
            v("_maxJointAngleLimit", _maxJointAngleLimit);
        }

    private:
        Platform::Ref<Platform::GameObject> _pizzaTemplate;
        float _connectDistance = 0.4f;
        float _maxJointAngleLimit = 3.0f;
    };
};

} // namespace Quorvane::Services
