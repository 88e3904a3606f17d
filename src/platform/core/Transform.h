#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {

// Position, rotation and scale of a game object, relative to its parent. The world pose is derived
// on demand and cached until this transform or one of its parents changes.
class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Transform* Parent() const { return _parent; }
    Transform& Root();
    std::size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(std::size_t index) const { return *_children[index]; }
    const std::vector<Transform*>& Children() const { return _children; }
    // Finds a descendant by a path of child names separated by '/', e.g. "Body/HoodPoint".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const; // true for itself too

    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose is.
    // A null parent makes it a root of its scene. Parenting under an object of another scene
    // moves the whole subtree into that scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    Vector3 LocalEulerAngles() const { return Math::EulerAngles(_localRotation); }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Forward() const { return Rotation() * Math::Forward; }
    Vector3 Right() const { return Rotation() * Math::Right; }
    Vector3 Up() const { return Rotation() * Math::Up; }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Math::Up);

    // Grows whenever the world pose of this transform changes, by code or through a parent.
    std::uint64_t Version() const;

private:
    friend class GameObject;
    friend class Engine;

    void MarkDirty();
    void MarkSubtreeDirty();
    void UpdateWorld() const;
    void DetachFromParent();
    void AttachTo(Transform* parent, std::size_t index);

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};

    mutable bool _dirty = true;
    mutable Matrix4x4 _localToWorld{1.0f};
    mutable Quaternion _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Moves of this transform itself; Version adds its parents'.
    std::uint64_t _version = 0;
};

} // namespace Platform
