#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace UnSec {

// Makes the sequencing components known to scene files (into `registry`) and the animation relays
// known to Animator data (StateBehaviourRegistry, program-wide). Calling it again is harmless.
void RegisterUnSecComponents(Platform::ComponentRegistry& registry);

} // namespace UnSec
