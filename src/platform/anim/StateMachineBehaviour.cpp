/*
 * Gives the hooks and Fields empty bodies, so a derived behaviour overrides just the ones it
 * needs.
 */
#include "platform/anim/StateMachineBehaviour.h"

namespace Platform {

StateMachineBehaviour::~StateMachineBehaviour() = default;

void StateMachineBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&) {}
void StateMachineBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&) {}
void StateMachineBehaviour::Fields(FieldVisitor&) {}

} // namespace Platform
