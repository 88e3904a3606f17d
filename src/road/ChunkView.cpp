/*
 * Measures a road chunk between its two anchors, so that whoever lays the road can join chunks by
 * adding offsets. Anchors are read in world space, whereas SetPosition works in the parent's
 * space.
 */
#include "road/ChunkView.h"

#include "platform/core/FieldVisitor.h"

namespace Quorvane {

using Platform::Vector3;

namespace {
// Dropping x keeps a sideways shift of an anchor from moving the chunks that follow.
Vector3 AlongRoad(const Vector3& v) {
    return {0.0f, v.y, v.z};
}
} // namespace

void ChunkView::Fields(Platform::FieldVisitor& v) {
    v("_openAnchor", _openAnchor);
    v("_closeAnchor", _closeAnchor);
    v("_upperShadow", _upperShadow);
    v("_lowerShadow", _lowerShadow);
    v("_tags", _tags);
}

Vector3 ChunkView::OpenAnchor() const {
    return _openAnchor ? _openAnchor->Position() : GetTransform().Position();
}

Vector3 ChunkView::CloseAnchor() const {
    return _closeAnchor ? _closeAnchor->Position() : GetTransform().Position();
}

Vector3 ChunkView::OpenOffset() const {
    // Added to a joint, this gives the chunk's origin along y and z: with the origin at z 10 and
    // the open anchor at z 4, a joint at z 50 puts the origin at 56.
    return AlongRoad(GetTransform().Position() - OpenAnchor());
}

Vector3 ChunkView::Offset() const {
    return AlongRoad(CloseAnchor() - OpenAnchor());
}

void ChunkView::SetPosition(const Vector3& position) {
    GetTransform().SetLocalPosition(position);
}

void ChunkView::SetAnchors(Platform::Transform* openAnchor, Platform::Transform* closeAnchor) {
    _openAnchor = openAnchor;
    _closeAnchor = closeAnchor;
}

void ChunkView::SetShadows(float upperShadow, float lowerShadow) {
    _upperShadow = upperShadow;
    _lowerShadow = lowerShadow;
}

} // namespace Quorvane
