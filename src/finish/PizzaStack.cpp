/*
 * Turns pizza count events into physical boxes piled on the truck. An added box goes from the pool
 * to the pile and is hinged to the current top; a removed one is popped from the top, pushed off
 * and put back in the pool at once, while a separate list of falls times its switching off. Update
 * works through that list each frame. The service must be injected before Awake, which subscribes
 * to it and does nothing without it.
 */
#include "finish/PizzaStack.h"

#include "finish/PizzaBox.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/di/Injector.h"

#include <algorithm>

namespace Quorvane {

void PizzaStack::Fields(Platform::FieldVisitor& v) {
    v("_own", _own);
    v("_fallTime", _fallTime);
    v("_fallImpulse", _fallImpulse);
    v("_fallLayer", _fallLayer);
}

void PizzaStack::Inject(Platform::Injector& in) {
    in(_pizzaService, _settings);
}

void PizzaStack::Awake() {
    if (_pizzaService == nullptr) {
        return;
    }
    _added = _pizzaService->PizzaAdded.Subscribe([this](int count) { PizzaService_PizzaAdded(count); });
    _removed = _pizzaService->PizzaRemoved.Subscribe([this](int count) { PizzaService_PizzaRemoved(count); });
    // The boxes a run is likely to need are made with the truck, so a pickup mid-run copies nothing.
    if (_settings != nullptr && _settings->Template() != nullptr) {
        const auto boxes = static_cast<std::size_t>(std::max(_settings->MaxStack(), 0));
        _stack.reserve(boxes);
        _pizzaPool.reserve(boxes);
        _falling.reserve(boxes);
        // Boxes go straight to the pool, still switched off from CreateBox. A template without a
        // PizzaBox ends the loop, which otherwise would never reach its size.
        while (_pizzaPool.size() < boxes) {
            PizzaBox* box = CreateBox(*_settings->Template());
            if (box == nullptr) {
                break;
            }
            _pizzaPool.emplace_back(box);
        }
    }
}

void PizzaStack::OnDestroy() {
    _added.Reset();
    _removed.Reset();
}

void PizzaStack::PizzaService_PizzaAdded(int count) {
    for (int i = 0; i < count; ++i) {
        PizzaBox* box = GetBox();
        if (box == nullptr) {
            break;
        }
        PizzaBox* below = _stack.empty() ? _own.Get() : _stack.back().Get();
        if (below == nullptr) {
            Platform::Log::WarningFormat("No {} find on {}", "PizzaBox", GetGameObject().Name());
            FreeBox(*box);
            break;
        }
        // The first box sits on the base box's own origin.
        const float distance = _stack.empty() ? 0.0f : _settings->ConnectDistance();
        // Attached while still switched off, so that the hinge is built with the box in place; it
        // is switched on only after it has joined the pile.
        box->AttachTo(*below, distance);
        _stack.emplace_back(box);
        box->GetGameObject().SetActive(true);
    }
    UpdateLimits();
}

// Asking for more boxes than the pile holds simply empties it.
void PizzaStack::PizzaService_PizzaRemoved(int count) {
    for (int i = 0; i < count && !_stack.empty(); ++i) {
        PizzaBox* box = _stack.back().Get();
        _stack.pop_back();
        if (box != nullptr) {
            KnockOff(*box);
        }
    }
    UpdateLimits();
}

void PizzaStack::KnockOff(PizzaBox& box) {
    box.KnockOff(GetTransform().TransformDirection(_fallImpulse), _fallLayer);
    // The box is in the pool and the falling list at the same time, so GetBox can hand it out
    // before its fall ends; whoever takes it must also drop its fall.
    _pizzaPool.emplace_back(&box);
    _falling.push_back({&box, Platform::Time::TimeSinceStart()});
}

void PizzaStack::Update() {
    const float now = Platform::Time::TimeSinceStart();
    for (std::size_t i = 0; i < _falling.size();) {
        PizzaBox* box = _falling[i].box.Get();
        if (box != nullptr && now - _falling[i].since < _fallTime) {
            ++i;
            continue;
        }
        if (box != nullptr) {
            box->GetGameObject().SetActive(false);
            box->Restore();
            box->GetTransform().SetAsFirstSibling();
        }
        // Erasing moves the next fall into slot i, so i is not advanced here. An entry whose box
        // is gone is dropped too.
        _falling.erase(_falling.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

PizzaBox* PizzaStack::GetBox() {
    while (!_pizzaPool.empty()) {
        PizzaBox* pooled = _pizzaPool.back().Get();
        _pizzaPool.pop_back();
        // A reference whose box is gone is discarded and the search goes on.
        if (pooled == nullptr) {
            continue;
        }
        if (pooled->KnockedOff()) {
            // Taken back mid-fall: off first, so its body and hinge are built where it is put.
            std::erase_if(_falling, [pooled](const Fall& fall) { return fall.box.Get() == pooled; });
            pooled->GetGameObject().SetActive(false);
            pooled->Restore();
        }
        return pooled;
    }
    const Platform::GameObject* original = _settings != nullptr ? _settings->Template() : nullptr;
    if (original == nullptr) {
        Platform::Log::Error("the pizza settings have no _pizzaTemplate: set it to a box template, "
                             "e.g. {\"asset\": \"templates/PizzaBox.json\"}");
        return nullptr;
    }
    return CreateBox(*original);
}

PizzaBox* PizzaStack::CreateBox(const Platform::GameObject& original) {
    Platform::GameObject& copy = Platform::Instantiate(original, &GetTransform(), false);
    PizzaBox* box = copy.GetComponent<PizzaBox>();
    if (box == nullptr) {
        Platform::Log::ErrorFormat("the pizza template '{}' has no PizzaBox on its root", original.Name());
        Platform::DestroyImmediate(copy);
        return nullptr;
    }
    copy.SetActive(false);
    copy.GetTransform().SetAsLastSibling();
    return box;
}

void PizzaStack::FreeBox(PizzaBox& box) {
    box.GetGameObject().SetActive(false);
    box.GetTransform().SetAsFirstSibling();
    _pizzaPool.emplace_back(&box);
}

void PizzaStack::UpdateLimits() {
    const int n = Count();
    if (n == 0 || _settings == nullptr) {
        return;
    }
    const float max = _settings->MaxJointAngleLimit();
    // With a limit of 3 degrees and three boxes the step is 1, so the boxes get 3, 2 and 1 from
    // the top; a fourth box makes the step 0.75 and changes the limit of each box below it. That
    // is why both event handlers end with this call.
    const float step = max / static_cast<float>(n);
    // From the top down: M, M - M/n, ..., M/n.
    for (int k = 0; k < n; ++k) {
        if (PizzaBox* box = At(n - 1 - k)) {
            box->SetLimit(max - step * static_cast<float>(k));
        }
    }
}

} // namespace Quorvane
