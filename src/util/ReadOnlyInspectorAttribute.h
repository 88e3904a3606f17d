#pragma once

namespace Quorvane {

// Marks a serialized field that tools show but do not let designers edit (baked data):
// `v("_points", _points, ReadOnlyInspectorAttribute{});`. Field visitors ignore it at run time.
struct ReadOnlyInspectorAttribute {};

} // namespace Quorvane
