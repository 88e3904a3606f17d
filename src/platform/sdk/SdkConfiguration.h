#pragma once

#include <string>
#include <string_view>

namespace Platform {

// What the publishing SDK is started with. Only the application key is set by the game.
struct SdkConfiguration {
    // Issued by the publisher (seven lowercase letters). A secret of sorts: never log it.
    std::string applicationKey;
};

// The application key to use: the QUORVANE_SDK_KEY environment setting when it is set and not
// empty, else the key baked into the build.
std::string ResolveSdkKey(std::string_view buildKey);

// Whether a key has the publisher's shape (seven lowercase ASCII letters).
bool IsWellFormedSdkKey(std::string_view key);

} // namespace Platform
