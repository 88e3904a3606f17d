#pragma once

namespace Platform {

// The constructor dependencies of a class the container creates, in constructor order:
//
//     class TruckService {
//     public:
//         using Dependencies = Platform::Deps<RoadService, const TruckService::Settings>;
//         TruckService(RoadService& road, const Settings& settings);
//     };
//
// Each listed type is resolved and passed by reference after any runtime arguments of a factory.
template <class... T>
struct Deps {};

} // namespace Platform
