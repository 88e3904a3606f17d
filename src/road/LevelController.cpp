/*
 * Turns chunk templates into a placed row of slots: the start in slot 0, road chunks from slot 1,
 * the finish last. Spawn drives it: Fill sizes _parts and creates the road chunks through Create,
 * then two passes over the slots find the lift and set the positions. The look-ups and Clear work
 * on the same _parts, where a null slot stands for a chunk that could not be created.
 * GetChunkIndex also needs the _lengthZ that Spawn leaves behind.
 */
#include "road/LevelController.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/di/Injector.h"

#include <algorithm>
#include <fmt/format.h>

namespace Quorvane {

using Platform::Vector3;

void LevelController::Fields(Platform::FieldVisitor& v) {
    v("_startPart", _startPart);
    v("_roadParts", _roadParts);
    v("_finishPart", _finishPart);
    v("_length", _length);
    v("_parts", _parts);
}

void LevelController::Inject(Platform::Injector& in) {
    // Level scenes are injected when the game loads them, where no chunk factory is bound.
    _factory = in.GetContainer().TryResolve<Platform::ITemplateFactory<ChunkView>>();
}

void LevelController::Spawn() {
    Fill(2, 1);
    // Read after Fill, because the random controller knows its ChunkLength only once it has drawn.
    // With 5 road chunks the finish goes to slot 6 of 7.
    const int finishSlot = ChunkLength() + 1;
    if (_parts.size() < static_cast<std::size_t>(finishSlot) + 1) {
        _parts.resize(static_cast<std::size_t>(finishSlot) + 1);
    }
    if (_startPart) {
        _parts.front() = Create(*_startPart);
    } else {
        Platform::Log::Error(fmt::format("LevelController on '{}': _startPart is not set", Name()),
                             &GetGameObject());
    }
    if (_finishPart) {
        _parts[static_cast<std::size_t>(finishSlot)] = Create(*_finishPart);
    } else {
        Platform::Log::Error(fmt::format("LevelController on '{}': _finishPart is not set", Name()),
                             &GetGameObject());
    }

    // The row goes up until its lowest reach sits at height 0.
    float height = 0.0f;
    // Starts at 0, so a road that only climbs is not lowered. Offsets of -2 and then +1 in y, with
    // shadows at 0, give a lowest of -2, and the row starts at height 2.
    float lowest = 0.0f;
    for (const Platform::Ref<ChunkView>& part : _parts) {
        if (!part) {
            continue;
        }
        const float offset = part->Offset().y;
        lowest = std::min(lowest, height + std::min(part->LowerShadow(), offset));
        height += offset;
    }

    Vector3 cursor(0.0f, -lowest, 0.0f);
    _lengthZ = 0.0f;
    for (const Platform::Ref<ChunkView>& part : _parts) {
        // A null slot takes no room: the next chunk joins the one before it.
        if (!part) {
            continue;
        }
        const Vector3 position = cursor + part->OpenOffset();
        const Vector3 offset = part->Offset();
        part->SetPosition(position);
        // Children in road order: whatever walks the level's hierarchy meets the chunks as they lie.
        part->GetTransform().SetAsLastSibling();
        part->GetGameObject().SetActive(true);
        cursor += offset;
        // Overwritten by each chunk, so it ends as the last one's position; that chunk's own depth
        // is not counted.
        _lengthZ = position.z;
    }
}

void LevelController::Fill(int lengthOffset, int /*startOffset*/) {
    const int count = ChunkLength();
    _parts.assign(static_cast<std::size_t>(std::max(0, lengthOffset + count)), nullptr);
    if (count > 0 && _roadParts.empty()) {
        Platform::Log::Error(
            fmt::format("LevelController on '{}': {} road chunks wanted but _roadParts is empty", Name(),
                        count),
            &GetGameObject());
        return;
    }
    // The modulo starts the parts again when they run out: 3 parts and a count of 5 give slots 1
    // to 5 the parts 0, 1, 2, 0, 1. The size test cuts the row short when lengthOffset leaves too
    // little room.
    for (int i = 1; i <= count && static_cast<std::size_t>(i) < _parts.size(); ++i) {
        const Platform::Ref<ChunkView>& part =
            _roadParts[static_cast<std::size_t>(i - 1) % _roadParts.size()];
        if (!part) {
            Platform::Log::Error(fmt::format("LevelController on '{}': _roadParts[{}] is not set", Name(),
                                             static_cast<std::size_t>(i - 1) % _roadParts.size()),
                                 &GetGameObject());
            continue;
        }
        _parts[static_cast<std::size_t>(i)] = Create(*part);
    }
}

ChunkView* LevelController::Create(const ChunkView& chunkTemplate) {
    if (_factory == nullptr) {
        Platform::Log::Error(fmt::format("LevelController on '{}': no chunk factory to create '{}' with",
                                         Name(), chunkTemplate.Name()),
                             &GetGameObject());
        return nullptr;
    }
    const Platform::Transform& original = chunkTemplate.GetTransform();
    const Vector3 position = original.Position();
    const Platform::Quaternion rotation = original.Rotation();
    ChunkView& chunk = _factory->Create(chunkTemplate.GetGameObject(), &GetTransform());
    Platform::GameObject& object = chunk.GetGameObject();
    object.SetName(chunkTemplate.GetGameObject().Name());
    // Under this controller, but where the template stands in the world.
    object.GetTransform().SetPositionAndRotation(position, rotation);
    return &chunk;
}

ChunkView* LevelController::GetChunk(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _parts.size()) {
        return nullptr;
    }
    return _parts[static_cast<std::size_t>(index)].Get();
}

// Takes each chunk's z offset from the distance until it turns negative. With depths 10, 20, 10
// and _lengthZ 30, progress 0.5 is 15: 5 is left after slot 0 and -15 after slot 1, so the answer
// is slot 1 with (-15 + 20) / 20 = 0.25.
int LevelController::GetChunkIndex(float progress, float& chunkProgress) const {
    float remaining = _lengthZ * progress;
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        const float length = _parts[i] ? _parts[i]->Offset().z : 0.0f;
        remaining -= length;
        // Strictly below 0: a distance exactly on a joint belongs to the chunk that starts there.
        if (remaining < 0.0f) {
            chunkProgress = length != 0.0f ? (remaining + length) / length : 0.0f;
            return static_cast<int>(i);
        }
    }
    chunkProgress = 0.0f;
    return NoChunk;
}

void LevelController::Clear() {
    Platform::Engine& engine = Platform::Engine::Current();
    for (const Platform::Ref<ChunkView>& part : _parts) {
        if (part) {
            engine.DestroyImmediate(part->GetGameObject());
        }
    }
    _parts.clear();
}

Vector3 LevelController::InitialPosition() const {
    if (_parts.empty() || !_parts.front()) {
        return Platform::Math::Zero3;
    }
    return _parts.front()->OpenAnchor();
}

} // namespace Quorvane
