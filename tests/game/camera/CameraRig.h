/*
 * Gives the camera tests their settings and a woken rig. Settings are parsed from JSON text into
 * an existing record, which the caller binds in a container before Build injects the controller
 * from it.
 */
#pragma once

#include "camera/CameraController.h"
#include "camera/CameraService.h"
#include "platform/assets/JsonFieldReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/di/Container.h"
#include "platform/json/Json.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

// Camera settings read from designer JSON the way the settings asset fills them.
inline void ReadCameraSettings(Quorvane::Services::CameraService::Settings& settings, const char* text) {
    std::string error;
    const std::optional<Platform::Json> json = Platform::JsonParse(text, error);
    // A failed ASSERT returns from this helper alone; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(json) << error;
    // Starts from the defaults, so keys left out of the text do not keep values from an earlier
    // read.
    settings = Quorvane::Services::CameraService::Settings();
    std::vector<std::string> errors;
    Platform::JsonFieldReader reader(*json, "settings.json", "", errors);
    settings.Fields(static_cast<Platform::FieldVisitor&>(reader));
    ASSERT_TRUE(errors.empty()) << errors.front();
}

// The rig of the main scene: root (CameraController) / Joint / Camera (Platform::Camera), injected
// from the container before it wakes.
struct CameraRig {
    Platform::GameObject* root = nullptr;
    Platform::Transform* joint = nullptr;
    Platform::Transform* cameraObject = nullptr;
    Platform::Camera* camera = nullptr;
    Quorvane::CameraController* controller = nullptr;

    void Build(Platform::Container& container) {
        root = &Platform::GameObject::Create("CameraRig");
        // Kept inactive so that the controller wakes with its joint, camera transform and injected
        // services in place.
        root->SetActive(false);
        Platform::GameObject& jointObject = Platform::GameObject::Create("Joint");
        // False keeps the local pose instead of the world pose, so the child sits at the root's
        // origin.
        jointObject.GetTransform().SetParent(&root->GetTransform(), false);
        Platform::GameObject& cameraGo = Platform::GameObject::Create("Camera");
        cameraGo.GetTransform().SetParent(&jointObject.GetTransform(), false);
        joint = &jointObject.GetTransform();
        cameraObject = &cameraGo.GetTransform();
        camera = &cameraGo.AddComponent<Platform::Camera>();
        controller = &root->AddComponent<Quorvane::CameraController>();
        controller->SetJoint(joint);
        controller->SetCameraTransform(cameraObject);
        container.Inject(*controller);
        root->SetActive(true);
    }
};

} // namespace Testing
