/*
 * Chooses the SDK key, a non-empty environment value winning over the build's, and checks a key's
 * shape; ResolveSdkKey does not run that check itself.
 */
#include "platform/sdk/SdkConfiguration.h"

#include <algorithm>
#include <cstdlib>

namespace Platform {

std::string ResolveSdkKey(std::string_view buildKey) {
    if (const char* fromEnvironment = std::getenv("QUORVANE_SDK_KEY");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    return std::string(buildKey);
}

bool IsWellFormedSdkKey(std::string_view key) {
    return key.size() == 7 &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

} // namespace Platform
