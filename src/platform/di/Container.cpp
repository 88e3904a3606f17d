/*
 * Maps types to shared singles and creates them on first request. The bind templates in the header
 * call CheckUnbound, AddSingle and AddBinding. Resolve enters ResolveRaw, which calls Create when
 * there is no instance yet, and creation resolves its own dependencies through ResolveRaw again.
 * That recursion keeps the open path in _constructing, used for error messages, and the teardown
 * order in _created.
 */
#include "platform/di/Container.h"

#include "platform/core/GameObject.h"
#include "platform/di/Injector.h"
#include "platform/di/TypeName.h"

namespace Platform {
namespace {

std::string Chain(const std::vector<const std::type_info*>& types) {
    std::string chain;
    for (const std::type_info* type : types) {
        if (!chain.empty()) {
            chain += " -> ";
        }
        chain += ShortTypeName(*type);
    }
    return chain;
}

} // namespace

Container::Container() = default;

Container::~Container() {
    // A dependency requested during construction is finished first and so stands earlier in the
    // list; going backwards destroys the user before what it was built with.
    for (auto it = _created.rbegin(); it != _created.rend(); ++it) {
        (*it)->destroy((*it)->instance);
    }
}

Container::Single& Container::AddSingle(const std::type_info& type, void* instance,
                                        void* (*create)(Container&), void (*destroy)(void*)) {
    auto single = std::make_unique<Single>();
    single->type = &type;
    single->instance = instance;
    single->create = create;
    single->destroy = destroy;
    // Held by pointer so its address survives growth of the vector: bindings and the other lists
    // keep raw pointers to it.
    _singles.push_back(std::move(single));
    if (instance != nullptr && destroy != nullptr) {
        _created.push_back(_singles.back().get());
    }
    return *_singles.back();
}

// Checks the whole list before the caller stores anything, so a refused bind adds nothing.
void Container::CheckUnbound(std::initializer_list<const std::type_info*> types) const {
    for (const std::type_info* type : types) {
        if (_bindings.contains(std::type_index(*type))) {
            throw ResolutionError("Cannot bind " + ShortTypeName(*type) + ": it is already bound");
        }
    }
}

void Container::AddBinding(const std::type_info& type, Single& single, void* (*cast)(void*)) {
    _bindings.emplace(std::type_index(type), Binding{&single, cast});
}

void* Container::ResolveRaw(const std::type_info& type, const std::type_info* requester) {
    const auto it = _bindings.find(std::type_index(type));
    if (it == _bindings.end()) {
        std::string message = "Cannot resolve " + ShortTypeName(type);
        if (requester != nullptr) {
            message += " for " + ShortTypeName(*requester);
        }
        message += ": no binding";
        if (_constructing.size() > 1) {
            std::vector<const std::type_info*> path;
            for (const Single* single : _constructing) {
                path.push_back(single->type);
            }
            message += " (while creating " + Chain(path) + ")";
        }
        throw ResolutionError(message);
    }
    // Copied: creating may add bindings and move the map's nodes.
    const Binding binding = it->second;
    if (binding.single->instance == nullptr) {
        Create(*binding.single);
    }
    // The stored pointer is to the concrete object; an interface may sit at another address inside
    // it, hence the cast.
    return binding.cast != nullptr ? binding.cast(binding.single->instance) : binding.single->instance;
}

void Container::Create(Single& single) {
    // The instance is set only after creation returns, so a request made meanwhile lands here. If
    // Game needs Menu, Menu needs Audio and Audio needs Menu, the message starts at Menu: "Menu ->
    // Audio -> Menu".
    if (single.constructing) {
        std::vector<const std::type_info*> cycle;
        bool inCycle = false;
        for (const Single* open : _constructing) {
            inCycle = inCycle || open == &single;
            if (inCycle) {
                cycle.push_back(open->type);
            }
        }
        cycle.push_back(single.type);
        throw ResolutionError("Cycle in single instances: " + Chain(cycle));
    }
    // Unwound on failure too, so a later request can try again.
    struct Open {
        Container& container;
        Single& single;
        Open(Container& c, Single& s) : container(c), single(s) {
            single.constructing = true;
            container._constructing.push_back(&single);
        }
        ~Open() {
            single.constructing = false;
            container._constructing.pop_back();
        }
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;
    } open(*this, single);
    // If this throws, the instance stays null and nothing is added to _created.
    single.instance = single.create(*this);
    _created.push_back(&single);
}

void Container::Inject(Component& component) {
    // For a reference, typeid gives the concrete class of the component, not Component.
    Injector injector(*this, typeid(component));
    component.Inject(injector);
}

void Container::InjectGameObject(GameObject& root) {
    // Works by index and reads the count again each pass, so no iterator is held while Inject runs
    // component code.
    for (std::size_t i = 0; i < root.ComponentCount(); ++i) {
        Component& component = root.GetComponentAt(i);
        if (!component.IsDestroying()) {
            Inject(component);
        }
    }
    Transform& transform = root.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        InjectGameObject(transform.GetChild(i).GetGameObject());
    }
}

void Container::InjectComponents(std::span<Component* const> components) {
    for (Component* component : components) {
        if (component != nullptr && !component->IsDestroying()) {
            Inject(*component);
        }
    }
}

} // namespace Platform
