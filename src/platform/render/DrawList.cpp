/*
 * Turns the loaded scenes into a flat list of draw items for one frame and arranges it for the
 * renderer. Collect empties the lists and walks the object trees through Visit, which sends mesh
 * renderers to AddRenderer and colliders of objects without one to AddCollider. Both end in
 * AddPrimitive, which appends an item with its world box, and SetTriangles then swaps in a
 * collider's own mesh. Cull, PickDetails and Sort work on that list in place, and PickDetails has
 * to come before Sort because the detail is part of the sort order.
 */
#include "platform/render/DrawList.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/ViewVolume.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// A tyre is about this share of its radius wide.
constexpr float WheelWidthPerRadius = 0.7f;

// The largest scale on the three axes without its sign: a mirrored object with scale (-3, 1, 2)
// gives 3, so spheres and wheels stay round and keep a positive radius.
float MaxAbs(const Vector3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// Turns the primitives' +y axis onto a capsule's axis.
Quaternion AxisRotation(CapsuleDirection direction) {
    switch (direction) {
    case CapsuleDirection::X:
        // A quarter turn about z lays the y axis along x. A capsule looks the same from both ends,
        // so it does not matter which way it points.
        return Math::Euler(0.0f, 0.0f, 90.0f);
    case CapsuleDirection::Z:
        return Math::Euler(90.0f, 0.0f, 0.0f);
    case CapsuleDirection::Y:
        break;
    }
    return Math::Identity();
}

// Splits an object's scale for a capsule: x is the signed scale along its axis, y the larger
// magnitude of the two across it, and z is unused. Direction X with scale (2, -3, 1) gives (2, 3,
// 0), so the height grows by 2 and the radius by 3.
Vector3 AxisScale(CapsuleDirection direction, const Vector3& scale) {
    switch (direction) {
    case CapsuleDirection::X:
        return Vector3(scale.x, std::max(std::fabs(scale.y), std::fabs(scale.z)), 0.0f);
    case CapsuleDirection::Z:
        return Vector3(scale.z, std::max(std::fabs(scale.x), std::fabs(scale.y)), 0.0f);
    case CapsuleDirection::Y:
        break;
    }
    return Vector3(scale.y, std::max(std::fabs(scale.x), std::fabs(scale.z)), 0.0f);
}

// The world box around a local box (centre, half size) that `model` places.
void WorldBounds(const Matrix4x4& model, const Vector3& centre, const Vector3& extent, DrawItem& item) {
    item.centre = Vector3(model * Vector4(centre, 1.0f));
    // With the columns made positive, each world axis sums the most that the local axes can add to
    // it, so the box holds the shape under any rotation. A unit half size turned 45 degrees about
    // y reaches 0.707 + 0.707 = 1.414 along x. The last column is zero because a size must not be
    // shifted by the translation.
    const Matrix4x4 size(glm::abs(model[0]), glm::abs(model[1]), glm::abs(model[2]), Vector4(0.0f));
    item.extent = Vector3(size * Vector4(extent, 0.0f));
}

// Values sampled from each array: enough to tell meshes apart, few enough to cost nothing per frame.
constexpr std::size_t KeySamples = 16;

// Folds one value into a running hash. The shifted copies of the old hash make the result depend
// on the order of the values, and unsigned arithmetic wraps, so overflow is well defined.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash;
}

template <class T>
std::uint64_t Sample(std::uint64_t hash, std::span<const T> values) {
    if (values.empty()) {
        return hash;
    }
    // Evenly spaced picks: 160 values give step 10 and 16 samples, 31 values give step 1 and all
    // 31, so the loop stays below twice KeySamples for a mesh of any size. Without the lower bound
    // of 1, fewer than 16 values would give step 0 and an endless loop.
    const std::size_t step = std::max<std::size_t>(1, values.size() / KeySamples);
    for (std::size_t i = 0; i < values.size(); i += step) {
        // Hashes raw bytes, so 0.0 and -0.0 count as different; at worst an equal mesh is uploaded
        // again.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &values[i], sizeof(T));
        for (const unsigned char b : bytes) {
            hash = Mix(hash, b);
        }
    }
    // The last value too: meshes often differ only at their far end.
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &values.back(), sizeof(T));
    for (const unsigned char b : bytes) {
        hash = Mix(hash, b);
    }
    return hash;
}

} // namespace

// The hash of the indices seeds the sampling of the vertices, so one number stands for both
// arrays. The pointers are kept for comparison and hashing, not to read the arrays later.
TriangleMeshKey TriangleMeshKey::Of(std::span<const Vector3> vertices, std::span<const int> triangles) {
    TriangleMeshKey key;
    key.vertices = vertices.data();
    key.vertexCount = vertices.size();
    key.triangles = triangles.data();
    key.indexCount = triangles.size();
    key.sample = Sample(Sample<int>(0, triangles), vertices);
    return key;
}

// Mixes in the same fields that operator== compares, so equal keys give equal hashes, as a hash
// table needs. Where size_t has 32 bits the cast drops the upper half, which costs only
// collisions.
std::size_t TriangleMeshKey::Hash() const {
    std::uint64_t hash = sample;
    hash = Mix(hash, reinterpret_cast<std::uintptr_t>(vertices));
    hash = Mix(hash, vertexCount);
    hash = Mix(hash, reinterpret_cast<std::uintptr_t>(triangles));
    hash = Mix(hash, indexCount);
    return static_cast<std::size_t>(hash);
}

// Values are laid down in layers: the defaults, the material, the tint on the base colour, then
// the block, and a later layer wins. The property ids are looked up on the first call and kept in
// statics, because this runs for each drawn slot in each frame.
DrawLook DrawLook::Of(const Material* material, const Vector4& tint, const MaterialPropertyBlock* block) {
    static const ShaderGlobals::Id baseColorId = ShaderGlobals::PropertyToId("_BaseColor");
    static const ShaderGlobals::Id stripeColorId = ShaderGlobals::PropertyToId("_StripeColor");
    static const ShaderGlobals::Id stripeWidthId = ShaderGlobals::PropertyToId("_StripeWidth");
    static const ShaderGlobals::Id dissolveId = ShaderGlobals::PropertyToId("_Dissolve");
    static const ShaderGlobals::Id offsetId = ShaderGlobals::PropertyToId("_Offset");
    static const ShaderGlobals::Id laneWidthId = ShaderGlobals::PropertyToId("_LaneWidth");
    static const ShaderGlobals::Id roadWidthId = ShaderGlobals::PropertyToId("_RoadWidth");
    DrawLook look;
    // The result of TryGet is ignored, so callers pass the default in, and it has to survive a
    // missing property or a null material.
    const auto read = [&](ShaderGlobals::Id id, Vector4& value) {
        if (material != nullptr) {
            material->TryGet(id, value);
        }
    };
    if (material != nullptr) {
        look.shader = material->Shader();
        look.queue = material->RenderQueue();
        if (look.shader == MaterialShader::Scrolling) {
            // Set before the stripe width is read below, so that it serves as the default: a
            // scrolling material without "_StripeWidth" gets bands 1 wide.
            look.stripeWidth = 1.0f;
        }
    }
    read(baseColorId, look.color);
    // The tint multiplies the material's colour only: 0.5 tinted by 0.5 gives 0.25, while a
    // "_BaseColor" in the block replaces that product whole.
    look.color *= tint;
    read(stripeColorId, look.stripeColor);
    Vector4 scalar(look.stripeWidth);
    read(stripeWidthId, scalar);
    look.stripeWidth = scalar.x;
    // Reset first, or the stripe width just read would become the default for the dissolve.
    scalar = Vector4(0.0f);
    read(dissolveId, scalar);
    look.dissolve = scalar.x;
    read(offsetId, look.offset);
    if (look.shader == MaterialShader::Road) {
        // The road draws no scrolling: its "_Offset" slots carry the lane and road widths.
        Vector4 lane(DrawLook::LaneWidth);
        Vector4 road(DrawLook::RoadWidth);
        read(laneWidthId, lane);
        read(roadWidthId, road);
        look.offset = Vector4(lane.x, road.x, 0.0f, 0.0f);
        // Only a road material that names no stripe width gets the default of 0.15. One that sets
        // 0 itself keeps it and shows no painted lines.
        if (material != nullptr && !material->HasProperty(stripeWidthId)) {
            look.stripeWidth = DrawLook::MarkingWidth;
        }
    }
    if (block != nullptr) {
        block->TryGet(baseColorId, look.color);
        block->TryGet(stripeColorId, look.stripeColor);
        if (Vector4 value; block->TryGet(stripeWidthId, value)) {
            look.stripeWidth = value.x;
        }
        if (Vector4 value; block->TryGet(dissolveId, value)) {
            look.dissolve = value.x;
        }
        block->TryGet(offsetId, look.offset);
    }
    return look;
}

void DrawList::SetLayerStyle(int layer, const LayerStyle& style) {
    if (layer >= 0 && layer < LayerCount) {
        _layers[static_cast<std::size_t>(layer)] = style;
    }
}

// Clamps where SetLayerStyle ignores, so a lookup yields a style for any number: layer 40 reads
// layer 31 and layer -1 reads layer 0.
const LayerStyle& DrawList::GetLayerStyle(int layer) const {
    return _layers[static_cast<std::size_t>(std::clamp(layer, 0, LayerCount - 1))];
}

void DrawList::Collect(SceneManager& scenes) {
    _items.clear();
    _lines.clear();
    _particles.clear();
    // Looked up afresh on each call, so a camera destroyed since the last one leaves no stale
    // pointer.
    _camera = nullptr;
    // The persistent scene may or may not be among the numbered ones; the flag makes sure its
    // objects are visited once either way.
    bool visitedPersistent = false;
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
        Scene& scene = scenes.GetSceneAt(i);
        visitedPersistent = visitedPersistent || &scene == &scenes.DontDestroyOnLoadScene();
        for (GameObject* root : scene.RootObjects()) {
            Visit(*root);
        }
    }
    if (!visitedPersistent) {
        for (GameObject* root : scenes.DontDestroyOnLoadScene().RootObjects()) {
            Visit(*root);
        }
    }
}

// Goes depth first, an object before its children, which makes the scene order that Sort falls
// back on. Stopping at an inactive or dying object leaves out its whole subtree, so ActiveSelf is
// enough and no parent has to be asked.
void DrawList::Visit(GameObject& object) {
    if (!object.ActiveSelf() || object.IsDestroying()) {
        return;
    }
    bool hasMeshRenderer = false;
    const std::size_t count = object.ComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = object.GetComponentAt(i);
        if (component.IsDestroying()) {
            continue;
        }
        if (auto* mesh = dynamic_cast<MeshRenderer*>(&component)) {
            hasMeshRenderer = true;
            if (mesh->Enabled()) {
                AddRenderer(object, *mesh, object.GetTransform().LocalToWorldMatrix());
            }
        } else if (auto* line = dynamic_cast<LineRenderer*>(&component)) {
            if (line->Enabled()) {
                _lines.push_back(line);
            }
        } else if (auto* particles = dynamic_cast<ParticleSystem*>(&component)) {
            if (particles->Enabled() && particles->ParticleCount() > 0) {
                _particles.push_back(particles);
            }
        } else if (_camera == nullptr) {
            if (auto* camera = dynamic_cast<Camera*>(&component)) {
                _camera = camera;
            }
        }
    }
    // Needs a second pass over the components, because a collider may come before the mesh
    // renderer, and only the finished first loop shows that there is none.
    if (!hasMeshRenderer && GetLayerStyle(object.Layer()).visible) {
        for (std::size_t i = 0; i < count; ++i) {
            auto* collider = dynamic_cast<Collider*>(&object.GetComponentAt(i));
            if (collider != nullptr && !collider->IsDestroying() && collider->Enabled() &&
                !collider->IsTrigger()) {
                AddCollider(object, *collider);
            }
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        Visit(child->GetGameObject());
    }
}

// Appends one item per usable material slot, all with the same model matrix, so an object with two
// materials draws the same triangles twice.
void DrawList::AddRenderer(const GameObject& object, const MeshRenderer& renderer, const Matrix4x4& model) {
    const MeshCollider* collider = nullptr;
    if (renderer.Mesh() == PrimitiveType::Collider) {
        collider = object.GetComponent<MeshCollider>();
        // SetTriangles reads the first vertex to start its box, so an empty collider must be
        // turned away here.
        if (collider == nullptr || collider->Triangles().size() < 3 || collider->Vertices().empty()) {
            return; // nothing to show (yet)
        }
    }
    const auto add = [&](const DrawLook& look) {
        // For a collider's mesh, Box is only a placeholder type: SetTriangles then supplies the
        // triangles and a new world box.
        DrawItem& item = AddPrimitive(collider != nullptr ? PrimitiveType::Box : renderer.Mesh(), model);
        if (collider != nullptr) {
            SetTriangles(item, *collider);
        }
        item.look = look;
    };
    if (renderer.MaterialCount() == 0) {
        add(DrawLook::Of(nullptr, renderer.Color(), renderer.PropertyBlock(0)));
        return;
    }
    for (int i = 0; i < renderer.MaterialCount(); ++i) {
        const Material* material = renderer.SlotMaterial(i);
        // An empty slot draws nothing, unlike a renderer with no slots at all, which draws once
        // with the default look.
        if (material == nullptr || material->Shader() == MaterialShader::Skybox) {
            continue;
        }
        add(DrawLook::Of(material, renderer.Color(), renderer.PropertyBlock(i)));
    }
}

void DrawList::SetTriangles(DrawItem& item, const MeshCollider& mesh) {
    item.vertices = mesh.Vertices();
    item.triangles = mesh.Triangles();
    item.meshKey = TriangleMeshKey::Of(item.vertices, item.triangles);
    Vector3 low = item.vertices.front();
    Vector3 high = low;
    for (const Vector3& vertex : item.vertices) {
        low = glm::min(low, vertex);
        high = glm::max(high, vertex);
    }
    // Replaces the placeholder's box with one around the vertices, whether a triangle uses them or
    // not. Corners (0, 0, 0) and (4, 2, 6) give the middle (2, 1, 3) and the half size (2, 1, 3).
    WorldBounds(item.model, 0.5f * (low + high), 0.5f * (high - low), item);
}

// The reference points into _items, and the next append may move the items, so callers must finish
// with it before they add another.
DrawItem& DrawList::AddPrimitive(PrimitiveType mesh, const Matrix4x4& model) {
    DrawItem& item = _items.emplace_back();
    item.mesh = mesh;
    item.model = model;
    WorldBounds(model, Vector3(0.0f), PrimitiveMesh::Extent(mesh), item);
    return item;
}

void DrawList::Cull(const ViewVolume& view) {
    const auto unseen = [&view](const DrawItem& item) { return !view.Sees(item.centre, item.extent); };
    // remove_if keeps the survivors in their order, so the numbers that Sort hands out afterwards
    // still follow the scenes.
    _items.erase(std::remove_if(_items.begin(), _items.end(), unseen), _items.end());
}

void DrawList::PickDetails(const ViewVolume& view) {
    for (DrawItem& item : _items) {
        // A triangle mesh comes in one version only, so there is nothing to pick for it.
        item.detail = item.triangles.empty() ? view.Detail(item.mesh, item.extent) : PrimitiveMesh::Finest;
    }
}

void DrawList::Sort(const Vector3& eye) {
    std::uint32_t order = 0;
    for (DrawItem& item : _items) {
        // Depth is measured to the object's origin, the translation column of its matrix, not to
        // the middle of its box. It stays squared because only the order matters: distances 3 and
        // 4 compare as 9 and 16.
        const Vector3 centre(item.model[3]);
        item.depth = glm::dot(centre - eye, centre - eye);
        item.order = order++;
    }
    // Ties keep scene order, so the frame is the same every run; std::sort (unlike stable_sort)
    // needs no scratch memory.
    std::sort(_items.begin(), _items.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool at = a.look.Transparent();
        const bool bt = b.look.Transparent();
        if (at != bt) {
            return !at;
        }
        // The queue comes before the depth, so a material can force its place: a transparent item
        // one queue higher is drawn later even when it is farther away.
        if (a.look.queue != b.look.queue) {
            return a.look.queue < b.look.queue;
        }
        if (at) {
            if (a.depth != b.depth) {
                return a.depth > b.depth;
            }
            return a.order < b.order;
        }
        if (a.look.shader != b.look.shader) {
            return static_cast<int>(a.look.shader) < static_cast<int>(b.look.shader);
        }
        // Primitives by type and detail; each triangle mesh keeps its place in the scenes.
        const bool am = !a.triangles.empty();
        const bool bm = !b.triangles.empty();
        if (am != bm) {
            return !am;
        }
        if (!am && a.mesh != b.mesh) {
            return static_cast<int>(a.mesh) < static_cast<int>(b.mesh);
        }
        if (!am && a.detail != b.detail) {
            return a.detail < b.detail;
        }
        return a.order < b.order;
    });
}

// Tries the collider types in turn and adds nothing for a type not listed. Each branch builds the
// matrix that takes a built-in mesh to the collider's world shape.
void DrawList::AddCollider(const GameObject& object, const Collider& collider) {
    const Transform& transform = object.GetTransform();
    const LayerStyle& style = GetLayerStyle(object.Layer());
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        // A box goes through the object's full matrix and so follows uneven scale, unlike the
        // round shapes below, which are rebuilt from a position, a rotation and their own sizes.
        const Matrix4x4 model =
            transform.LocalToWorldMatrix() * Math::TRS(box->Center(), Math::Identity(), box->Size());
        Add(PrimitiveType::Box, model, style.color, &style);
    } else if (const auto* wheel = dynamic_cast<const WheelCollider*>(&collider)) {
        Vector3 position;
        Quaternion rotation;
        wheel->GetWorldPose(position, rotation);
        const float radius = wheel->Radius() * MaxAbs(transform.LossyScale());
        // The cylinder stands on y; a wheel's axle runs along its object's x.
        const Vector3 size(2.0f * radius, 0.5f * WheelWidthPerRadius * radius, 2.0f * radius);
        // A wheel passes no layer style, so it has the wheel colour and no stripes. A world radius
        // of 0.4 gives the scale (0.8, 0.14, 0.8), and the quarter turn then lays the cylinder
        // along x.
        Add(PrimitiveType::Cylinder, Math::TRS(position, rotation * Math::Euler(0.0f, 0.0f, 90.0f), size),
            _wheelColor);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const Vector3 centre = Vector3(transform.LocalToWorldMatrix() * Vector4(sphere->Center(), 1.0f));
        // The sphere stays round under uneven scale: radius 0.5 with scale (1, 3, 2) gives a
        // diameter of 3 on all axes.
        const float diameter = 2.0f * sphere->Radius() * MaxAbs(transform.LossyScale());
        Add(PrimitiveType::Sphere, Math::TRS(centre, transform.Rotation(), Vector3(diameter)), style.color,
            &style);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const Vector3 centre = Vector3(transform.LocalToWorldMatrix() * Vector4(capsule->Center(), 1.0f));
        const Vector3 axisScale = AxisScale(capsule->Direction(), transform.LossyScale());
        const float radius = capsule->Radius() * axisScale.y;
        // A capsule cannot be shorter than its two ends together. Along x with scale (2, -3, 1),
        // radius 0.5 and height 2, the radius becomes 1.5 and the height max(4, 3) = 4, so the
        // mesh is scaled by (3, 2, 3).
        const float height = std::max(capsule->Height() * std::fabs(axisScale.x), 2.0f * radius);
        const Quaternion rotation = transform.Rotation() * AxisRotation(capsule->Direction());
        // The capsule mesh is 2 long with ends of radius 0.5: its middle stretches, its ends stay round
        // only for the usual proportions, which is all a stand-in needs.
        Add(PrimitiveType::Capsule,
            Math::TRS(centre, rotation, Vector3(2.0f * radius, 0.5f * height, 2.0f * radius)), style.color,
            &style);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        if (mesh->Triangles().size() < 3 || mesh->Vertices().empty()) {
            return; // nothing to show yet
        }
        Add(PrimitiveType::Box, transform.LocalToWorldMatrix(), style.color, &style);
        // Has to follow the Add directly, while the new item is still the last in the list.
        SetTriangles(_items.back(), *mesh);
    }
}

void DrawList::Add(PrimitiveType mesh, const Matrix4x4& model, const Vector4& color,
                   const LayerStyle* style) {
    DrawItem& item = AddPrimitive(mesh, model);
    item.look = DrawLook{};
    item.look.color = color;
    if (style != nullptr) {
        item.look.stripeColor = style->stripeColor;
        item.look.stripeWidth = style->stripeWidth;
    }
}

} // namespace Platform
