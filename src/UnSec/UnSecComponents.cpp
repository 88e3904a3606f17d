/*
 * Ties the type names found in data to the C++ classes behind them, using two separate tables.
 * Sequence components go into the registry the caller passes in, while animator state behaviours
 * go into one reached through static calls. Each string is the key of its entry, so renaming a
 * class leaves existing data working as long as the string stays the same.
 */
#include "UnSec/UnSecComponents.h"

#include "UnSec/AnimationFloatParam.h"
#include "UnSec/CreateFromTemplate.h"
#include "UnSec/Delay.h"
#include "UnSec/DisableGoOnEnd.h"
#include "UnSec/EnableSceneObject.h"
#include "UnSec/GrabLength.h"
#include "UnSec/MessageAfterStart.h"
#include "UnSec/MessageBeforeEnd.h"
#include "UnSec/MessageOnEnd.h"
#include "UnSec/MessageOnStart.h"
#include "UnSec/MessageReceiver.h"
#include "UnSec/QuorvaneTriggerAnimation.h"
#include "UnSec/SetBool.h"
#include "UnSec/TriggerAnimation.h"
#include "UnSec/UniversalSequence.h"
#include "UnSec/WaitForMessage.h"
#include "platform/anim/StateBehaviourRegistry.h"
#include "platform/assets/ComponentRegistry.h"

namespace UnSec {

void RegisterUnSecComponents(Platform::ComponentRegistry& registry) {
    registry.Register<UniversalSequence>("UniversalSequence");
    registry.Register<MessageReceiver>("MessageReceiver");
    registry.Register<Delay>("Delay");
    registry.Register<EnableSceneObject>("EnableSceneObject");
    registry.Register<CreateFromTemplate>("CreateFromTemplate");
    registry.Register<TriggerAnimation>("TriggerAnimation");
    registry.Register<WaitForMessage>("WaitForMessage");
    // The key carries no namespace: a class from Quorvane shares one flat set of names with the
    // UnSec classes in this registry.
    registry.Register<Quorvane::AnimationFloatParam>("AnimationFloatParam");

    using Platform::StateBehaviourRegistry;
    // From here on `registry` is not used, so these entries are made whichever registry the caller
    // passed.
    StateBehaviourRegistry::Register<MessageOnStart>("MessageOnStart");
    StateBehaviourRegistry::Register<MessageOnEnd>("MessageOnEnd");
    StateBehaviourRegistry::Register<MessageAfterStart>("MessageAfterStart");
    StateBehaviourRegistry::Register<MessageBeforeEnd>("MessageBeforeEnd");
    StateBehaviourRegistry::Register<GrabLength>("GrabLength");
    StateBehaviourRegistry::Register<SetBool>("SetBool");
    // Not the sequence action of the same name: state behaviours have a registry of their own.
    StateBehaviourRegistry::Register<Quorvane::TriggerAnimation>("TriggerAnimation");
    StateBehaviourRegistry::Register<Quorvane::DisableGoOnEnd>("DisableGoOnEnd");
}

} // namespace UnSec
