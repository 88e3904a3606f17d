/*
 * Visits the parts of a bound call, including all four argument values whichever kind is selected.
 */
#include "platform/ui/PersistentCall.h"

#include "platform/core/FieldVisitor.h"

namespace Platform {

void PersistentCall::Fields(FieldVisitor& v) {
    v("_target", target);
    v("_method", method);
    v("_argument", argument);
    v("_int", intArgument);
    v("_float", floatArgument);
    v("_string", stringArgument);
    v("_bool", boolArgument);
}

} // namespace Platform
