/*
 * Keeps the links between parents and children, their local poses and a lazily computed world
 * pose. Setters write local values and call MarkDirty, which counts the move and marks the subtree
 * stale; readers of the world pose go through UpdateWorld, which refreshes stale ancestors first.
 * World-space setters convert into the parent's space. SetParent relinks, fixes the local pose,
 * then tells the engine if the object became active or inactive.
 */
#include "platform/core/Transform.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace Platform {

Transform::~Transform() = default;

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent != nullptr) {
        t = t->_parent;
    }
    return *t;
}

// Goes down one name per pass, taking the first child that matches and never backing up to try a
// twin. "Body/HoodPoint" looks for Body, then for HoodPoint among its children. An empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->_children) {
            if (child->GetGameObject().Name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

// Leaves the object in neither a parent's children nor the scene's roots, so a move must follow
// with AttachTo.
void Transform::DetachFromParent() {
    if (_parent != nullptr) {
        std::erase(_parent->_children, this);
        _parent = nullptr;
    } else if (Scene* scene = GetGameObject().GetScene()) {
        scene->RemoveRoot(GetGameObject());
    }
}

// Expects an object that is already detached, or it would end up listed twice.
void Transform::AttachTo(Transform* parent, std::size_t index) {
    GameObject& object = GetGameObject();
    if (parent != nullptr) {
        index = std::min(index, parent->_children.size());
        parent->_children.insert(parent->_children.begin() + static_cast<std::ptrdiff_t>(index), this);
        _parent = parent;
        Scene* parentScene = parent->GetGameObject().GetScene();
        if (parentScene != object.GetScene() && parentScene != nullptr) {
            object.SetSceneRecursive(*parentScene);
        }
    } else if (Scene* scene = object.GetScene()) {
        scene->AddRoot(object, index);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    GameObject& object = GetGameObject();
    if (object.IsDestroying()) {
        // Its destroy is under way and frees it wherever it is; moving it would move a dying tree.
        Log::ErrorFormat("Cannot re-parent '{}' while it is being destroyed", object.Name());
        return;
    }
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::ErrorFormat("Cannot parent '{}' under its own descendant '{}'", object.Name(),
                         parent->GetGameObject().Name());
        return;
    }
    // Activity and world pose are read before the links change, because both depend on the old
    // parents.
    const bool wasActive = object.IsLiveInHierarchy();
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();

    // A version counts the moves of this transform and of its parents, so a new parent could
    // make it smaller: it must still only grow.
    const std::uint64_t versionBefore = Version();
    DetachFromParent();
    AttachTo(parent, parent != nullptr ? parent->_children.size() : SIZE_MAX);
    if (const std::uint64_t versionAfter = Version(); versionAfter < versionBefore) {
        // With 3 moves of its own under a parent with 10, the version is 13; under a root parent
        // with 2 it would read 5. Adding 8 restores 13, and MarkDirty below makes it 14.
        // Descendants include this count, so theirs do not shrink either.
        _version += versionBefore - versionAfter;
    }

    if (worldPositionStays) {
        if (_parent != nullptr) {
            const Vector3 parentScale = _parent->LossyScale();
            _localPosition = _parent->InverseTransformPoint(worldPosition);
            _localRotation = glm::normalize(glm::inverse(_parent->Rotation()) * worldRotation);
            // Divided per axis: world scale 6 under parent scale 2 gives 3, and a zero parent axis
            // gives 0 instead of a division by zero.
            _localScale = Vector3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : 0.0f,
                                  parentScale.y != 0.0f ? worldScale.y / parentScale.y : 0.0f,
                                  parentScale.z != 0.0f ? worldScale.z / parentScale.z : 0.0f);
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
    }
    // Needed even when the local pose is unchanged, since the world pose now comes from other
    // parents.
    MarkDirty();

    const bool isActive = object.IsLiveInHierarchy();
    Engine* engine = Engine::CurrentOrNull();
    // Comes last so the engine sees finished links and pose. Only a change is passed on: moving
    // between two active parents triggers neither call.
    if (engine != nullptr && wasActive != isActive && !engine->IsWakingSuspended()) {
        if (isActive) {
            engine->ActivateTree(object);
        } else {
            engine->DeactivateTree(object);
        }
    }
}

int Transform::GetSiblingIndex() const {
    if (_parent != nullptr) {
        auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
        return static_cast<int>(it - _parent->_children.begin());
    }
    if (const Scene* scene = GetGameObject().GetScene()) {
        return static_cast<int>(scene->RootIndex(GetGameObject()));
    }
    return 0;
}

// The index counts places after the transform is taken out: with children A, B, C, moving A to 1
// gives B, A, C, while 5 is cut to 2 and gives B, C, A. Sibling order does not affect the pose, so
// nothing is marked dirty.
void Transform::SetSiblingIndex(int index) {
    const std::size_t target = index < 0 ? 0 : static_cast<std::size_t>(index);
    if (_parent != nullptr) {
        std::erase(_parent->_children, this);
        const std::size_t at = std::min(target, _parent->_children.size());
        _parent->_children.insert(_parent->_children.begin() + static_cast<std::ptrdiff_t>(at), this);
    } else if (Scene* scene = GetGameObject().GetScene()) {
        scene->RemoveRoot(GetGameObject());
        scene->AddRoot(GetGameObject(), target);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(INT32_MAX);
}

void Transform::SetLocalPosition(const Vector3& position) {
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    _localRotation = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
    _localScale = scale;
    MarkDirty();
}

void Transform::MarkDirty() {
    // Descendants see the move through Version, which adds up the parents' counts. Their cached
    // poses go stale with this one; a dirty transform's subtree is dirty already (a descendant
    // is only cleaned together with everything above it).
    ++_version;
    if (!_dirty) {
        MarkSubtreeDirty();
    }
}

void Transform::MarkSubtreeDirty() {
    _dirty = true;
    for (Transform* child : _children) {
        if (!child->_dirty) {
            child->MarkSubtreeDirty();
        }
    }
}

// Added up on each call by walking to the root: own count 3, parent 5 and grandparent 2 give 10,
// and one move of any of them gives 11.
std::uint64_t Transform::Version() const {
    std::uint64_t version = _version;
    for (const Transform* parent = _parent; parent != nullptr; parent = parent->_parent) {
        version += parent->_version;
    }
    return version;
}

void Transform::UpdateWorld() const {
    if (!_dirty) {
        return;
    }
    const Matrix4x4 local = Math::TRS(_localPosition, _localRotation, _localScale);
    if (_parent != nullptr) {
        // The parent must be current first. The recursion stops at the first clean ancestor,
        // because everything above a clean transform is clean too.
        _parent->UpdateWorld();
        _localToWorld = _parent->_localToWorld * local;
        // Composed apart from the matrix, whose axes also carry scale and so do not give a
        // rotation directly.
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::Position() const {
    return Vector3(LocalToWorldMatrix()[3]);
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

// Multiplies local scales axis by axis and ignores rotations, so under a rotated parent with
// uneven scale it only approximates the true scale.
Vector3 Transform::LossyScale() const {
    Vector3 scale = _localScale;
    for (const Transform* t = _parent; t != nullptr; t = t->_parent) {
        scale *= t->_localScale;
    }
    return scale;
}

void Transform::SetPosition(const Vector3& position) {
    _localPosition = _parent != nullptr ? _parent->InverseTransformPoint(position) : position;
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& rotation) {
    // Undoes the parent's rotation first: a wanted yaw of 120 degrees under a parent turned 90
    // stores 30.
    _localRotation = _parent != nullptr ? glm::normalize(glm::inverse(_parent->Rotation()) * rotation)
                                        : glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    if (_parent != nullptr) {
        _localPosition = _parent->InverseTransformPoint(position);
        _localRotation = glm::normalize(glm::inverse(_parent->Rotation()) * rotation);
    } else {
        _localPosition = position;
        _localRotation = glm::normalize(rotation);
    }
    MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
    return Rotation() * local;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    // The zero w drops the translation, while rotation and scale still apply.
    return Vector3(LocalToWorldMatrix() * Vector4(local, 0.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldToLocalMatrix() * Vector4(world, 1.0f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(Rotation()) * world;
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion rotation = Math::Euler(eulerDegrees);
    // The order decides the axes: multiplying on the left turns about world axes, on the right
    // about the transform's own.
    if (worldSpace) {
        SetRotation(rotation * Rotation());
    } else {
        SetLocalRotation(_localRotation * rotation);
    }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 direction = worldPoint - Position();
    // A point at the transform's own position gives no direction, so the rotation is left as it
    // is.
    if (Math::SqrMagnitude(direction) > 0.0f) {
        SetRotation(Math::LookRotation(direction, worldUp));
    }
}

} // namespace Platform
