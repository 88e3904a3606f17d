/*
 * Keeps references to both arguments, which must outlive the injector.
 */
#include "platform/di/Injector.h"

namespace Platform {

Injector::Injector(Container& container, const std::type_info& requester)
    : _container(container), _requester(&requester) {}

} // namespace Platform
