/*
 * Places UI markers over world objects. Register files each copy in the moving or the static list
 * and sets its anchors. Each frame, Update projects the moving items' sources through the current
 * camera into container units, drops items whose source is gone, then sorts the rest by distance
 * and advances their smoothing. The order matters: the sort reads every remaining source without a
 * check, so the dead must be removed first.
 */
#include "ui/SpatialService.h"

#include "camera/CameraController.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Quorvane::Services {

SpatialService::SpatialItem::SpatialItem(Platform::Component& item, Platform::Transform& source)
    : Item(&item), Source(&source), _itemRectTransform(item.GetComponent<Platform::RectTransform>()) {}

// Sets only the goal for a visible copy; Update then does the moving. A hidden copy is forced
// there, so that it does not glide in from an old place when it appears.
void SpatialService::SpatialItem::SetPosition(float x, float y) {
    const Platform::Component* item = Item.Get();
    if (item != nullptr && !item->GetGameObject().ActiveInHierarchy()) {
        _positionX.Force(x);
        _positionY.Force(y);
    } else {
        _positionX.SetTarget(x);
        _positionY.SetTarget(y);
    }
}

// Advances both axes even when the copy has no RectTransform; only the placing is skipped.
void SpatialService::SpatialItem::Update(float deltaTime) {
    _positionX.Update(deltaTime);
    _positionY.Update(deltaTime);
    if (Platform::RectTransform* rect = _itemRectTransform.Get()) {
        rect->SetAnchoredPosition(Platform::Vector2(_positionX.Value(), _positionY.Value()));
    }
}

void SpatialService::Fields(Platform::FieldVisitor& v) {
    v("_root", _root);
    v("_targetResolution", _targetResolution);
}

// Looked up on each call, so a change of rig is picked up without any notice to this service.
Platform::Camera* SpatialService::Camera() const {
    const CameraController* rig = CameraController::Current();
    return rig != nullptr ? rig->Camera() : nullptr;
}

Platform::Transform* SpatialService::ContainerTransform() {
    if (Platform::RectTransform* root = _root.Get()) {
        return &root->GetTransform();
    }
    Platform::Log::ErrorFormat("SpatialService on '{}': _root is not set, markers go under the service",
                               Name());
    return &GetTransform();
}

void SpatialService::Register(Platform::Component& copy, Platform::Transform& source, bool isStatic) {
    std::vector<SpatialItem>& items = isStatic ? _staticInstances : _instances;
    // Listed before the RectTransform check, so even a marker that cannot be placed is destroyed
    // along with its source.
    items.emplace_back(copy, source);
    auto* rect = copy.GetComponent<Platform::RectTransform>();
    if (rect == nullptr) {
        Platform::Log::ErrorFormat("SpatialService: marker '{}' has no RectTransform; it cannot be placed",
                                   copy.Name());
        return;
    }
    rect->SetAnchorMin(Platform::Vector2(0.0f, 0.0f));
    if (isStatic) {
        // Anchors on opposite corners with a zero size delta make the copy exactly as large as its
        // container, and it follows when the container is resized.
        rect->SetAnchorMax(Platform::Vector2(1.0f, 1.0f));
        rect->SetAnchoredPosition(Platform::Vector2(0.0f, 0.0f));
        rect->SetSizeDelta(Platform::Vector2(0.0f, 0.0f));
    } else {
        // Both anchors in the lower-left corner make the anchored position count from there, the
        // same origin as the viewport coordinates used in Update.
        rect->SetAnchorMax(Platform::Vector2(0.0f, 0.0f));
    }
    // Sized here, so that ordering the markers never allocates in a frame.
    _order.reserve(_instances.size());
}

// Only the source decides: an item whose copy is already gone stays listed until its source goes
// too.
void SpatialService::RemoveDead(std::vector<SpatialItem>& items) {
    std::erase_if(items, [](const SpatialItem& item) {
        if (item.Source) {
            return false;
        }
        if (Platform::Component* copy = item.Item.Get()) {
            Platform::Engine::Current().Destroy(copy->GetGameObject());
        }
        return true;
    });
}

void SpatialService::Start() {
    const Platform::RectTransform* root = _root.Get();
    // Looked up once, so moving the container into or out of a canvas later is not noticed.
    _rootInCanvas = root != nullptr && root->GetComponentInParent<Platform::Canvas>() != nullptr;
}

void SpatialService::Update() {
    const Platform::Camera* camera = Camera();
    float width = _targetResolution.x;
    // Keeps the screen's aspect: a reference width of 1080 on a 540 x 1200 screen gives a height
    // of 2400.
    float height = width * static_cast<float>(Platform::Screen::Height()) /
                   static_cast<float>(Platform::Screen::Width());
    if (const Platform::RectTransform* root = _root.Get(); root != nullptr && _rootInCanvas) {
        const Platform::Vector2 size = root->WorldRect().size;
        // An empty rectangle would put all markers in the corner, so the size derived from the
        // screen stays in use.
        if (size.x > 0.0f && size.y > 0.0f) {
            width = size.x;
            height = size.y;
        }
    }
    // With no camera the markers keep their last targets and still finish their glide below.
    if (camera != nullptr) {
        for (SpatialItem& item : _instances) {
            if (const Platform::Transform* source = item.Source.Get()) {
                const Platform::Vector3 viewport = camera->WorldToViewportPoint(source->Position());
                // Viewport coordinates run from 0 to 1 across the view: (0.5, 0.25) in a 1080 x
                // 2400 container becomes (540, 600).
                item.SetPosition(viewport.x * width, viewport.y * height);
            }
        }
    }
    RemoveDead(_instances);
    RemoveDead(_staticInstances);

    // Farthest first, each moved to the front: the nearest ends first in the container.
    _order.clear();
    const Platform::Vector3 eye =
        camera != nullptr ? camera->GetTransform().Position() : Platform::Vector3(0.0f);
    for (std::size_t i = 0; i < _instances.size(); ++i) {
        // Squared distances sort the same as real ones and need no square root. Without a camera
        // they are measured from the world origin.
        const Platform::Vector3 offset = _instances[i].Source->Position() - eye;
        _order.push_back(Order{glm::dot(offset, offset), i});
    }
    // Ties keep the registration order; std::sort, unlike stable_sort, borrows no memory per frame.
    std::sort(_order.begin(), _order.end(), [](const Order& a, const Order& b) {
        return a.distanceSquared > b.distanceSquared ||
               (a.distanceSquared == b.distanceSquared && a.index < b.index);
    });
    const float deltaTime = Platform::Time::DeltaTime();
    for (const Order& entry : _order) {
        SpatialItem& item = _instances[entry.index];
        if (Platform::Component* copy = item.Item.Get()) {
            // Squared distances 4, 9 and 1 are visited as 9, 4, 1; each goes to the front, which
            // leaves the siblings as 1, 4, 9.
            copy->GetTransform().SetAsFirstSibling();
        }
        item.Update(deltaTime);
    }
}

} // namespace Quorvane::Services
