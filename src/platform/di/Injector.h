#pragma once

#include "platform/core/Ref.h"
#include "platform/di/Container.h"

#include <type_traits>
#include <typeinfo>

namespace Platform {

// Handed to a component's Inject visitor; fills each listed field from the container:
//
//     void Inject(Platform::Injector& in) override {
//         in(_truck, _winCommand, _timerService);   // Services::TruckService* _truck; ...
//         in.Call(*this, &GameView::Construct);     // method injection, if the class wants it
//     }
//
// Fields are pointers (services outlive every level) or Ref<T> for bound objects that can die.
class Injector {
public:
    // requester names the class being injected in error messages.
    Injector(Container& container, const std::type_info& requester);

    template <class... T>
    void operator()(T&... fields) {
        (Fill(fields), ...);
    }

    template <class T, class C, class... A>
    void Call(T& target, void (C::*method)(A...)) {
        _container.Call(target, method, _requester);
    }

    Container& GetContainer() const { return _container; }

private:
    template <class T>
    void Fill(T*& field) {
        field = &_container.Resolve<T>(_requester);
    }
    template <class T>
    void Fill(Ref<T>& field) {
        field = Ref<T>(&_container.Resolve<T>(_requester));
    }
    template <class T>
    void Fill(T&) {
        static_assert(sizeof(T) == 0, "injected fields are pointers (Service*) or Ref<T>");
    }

    Container& _container;
    const std::type_info* _requester;
};

} // namespace Platform
