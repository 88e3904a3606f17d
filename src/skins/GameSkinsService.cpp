/*
 * Tracks the worn skin and finds materials and sprites by tag. Injection supplies the settings and
 * wears the first skin if skins are enabled. Both ChangeSkin overloads resolve their argument to
 * an entry in the settings and hand it to Apply, which sets the fog and announces the change. Only
 * the skin's address is kept, so the settings must stay alive and their list unchanged while a
 * skin is worn.
 */
#include "skins/GameSkinsService.h"

#include "platform/di/Injector.h"
#include "platform/render/RenderSettings.h"

#include <stdexcept>

namespace Quorvane::Services {

Platform::Material* GameSkinsService::Settings::MaterialData::operator[](int slot) const {
    switch (slot) {
    case 0:
        return _material1.Get();
    case 1:
        return _material2.Get();
    default:
        return nullptr;
    }
}

void GameSkinsService::Settings::FogData::Apply() const {
    Platform::RenderSettings::Values& view = Platform::RenderSettings::Current();
    view.fog = _enabled;
    view.fogColor = _color;
    view.fogMode = _mode;
    view.fogStartDistance = _start;
    view.fogEndDistance = _end;
    view.fogDensity = _density;
}

Platform::Material* GameSkinsService::Settings::SkinData::GetMaterial(const MaterialTag* tag,
                                                                      int materialIndex) const {
    for (const MaterialData& entry : _materials) {
        // Tags match by address, not by name. The first match decides, even if its slot holds no
        // material.
        if (entry.Tag() == tag) {
            return entry[materialIndex];
        }
    }
    return nullptr;
}

const std::string* GameSkinsService::Settings::SkinData::GetSprite(const MaterialTag* tag) const {
    for (const SpriteData& entry : _sprites) {
        if (entry.Tag() == tag) {
            return &entry.Sprite();
        }
    }
    return nullptr;
}

std::vector<std::string> GameSkinsService::Settings::Skins() const {
    std::vector<std::string> names;
    names.reserve(_skins.size());
    for (const SkinData& skin : _skins) {
        names.push_back(skin.Name());
    }
    return names;
}

const GameSkinsService::Settings::SkinData&
GameSkinsService::Settings::operator[](std::string_view name) const {
    for (const SkinData& skin : _skins) {
        if (skin.Name() == name) {
            return skin;
        }
    }
    // With an empty list this throws out_of_range.
    return (*this)[0];
}

const GameSkinsService::Settings::SkinData& GameSkinsService::Settings::operator[](int index) const {
    if (index < 0 || index >= SkinsCount()) {
        throw std::out_of_range("GameSkinsService::Settings has no skin " + std::to_string(index) + " of " +
                                std::to_string(SkinsCount()));
    }
    return _skins[static_cast<std::size_t>(index)];
}

void GameSkinsService::Inject(Platform::Injector& in) {
    const Settings* settings = nullptr;
    in(settings);
    SetSettings(settings);
}

void GameSkinsService::SetSettings(const Settings* settings) {
    _settings = settings;
    // Cleared first, since Apply skips a skin whose address is already worn and would then leave
    // the fog unset.
    _skin = nullptr;
    if (Enabled()) {
        ChangeSkin((*_settings)[0].Name());
    }
}

void GameSkinsService::ChangeSkin(std::string_view name) {
    if (_settings != nullptr) {
        Apply((*_settings)[name]);
    }
}

void GameSkinsService::ChangeSkin(int index) {
    if (_settings == nullptr) {
        return;
    }
    const int count = SkinsCount();
    // Wraps forward, so "next skin" needs no bounds; a negative index is a fault.
    if (index >= count) {
        // With three skins, 3 gives 0 and 5 gives 2. An index of -1 skips this step, and the
        // look-up below throws.
        index %= count;
    }
    Apply((*_settings)[index]);
}

void GameSkinsService::Apply(const Settings::SkinData& skin) {
    if (!Enabled() || &skin == _skin) {
        return;
    }
    // The skin and fog are set before the event, so handlers that query the service see the new
    // state.
    _skin = &skin;
    skin.Fog().Apply();
    if (SkinChanged.HasSubscribers()) {
        SkinChanged.Raise(_skin);
    }
}

} // namespace Quorvane::Services
