#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/FieldRules.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "skins/MaterialTag.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quorvane::Services {

// The world's skins and the one being worn: which material each tagged renderer wears, which
// sprite each tagged image shows, the sky and the fog. A main-scene component, so the skin stays
// while levels come and go, until the game closes. It wears the first skin once injected.
class GameSkinsService final : public Platform::Behaviour {
public:
    class Settings {
    public:
        class MaterialData {
        public:
            const MaterialTag* Tag() const { return _tag.Get(); }
            // Slot 0 or 1; none for any other slot.
            Platform::Material* operator[](int slot) const;

            template <class V>
            void Fields(V& v) {
                v("_tag", _tag);
                v("_material1", _material1);
                v("_material2", _material2);
            }

        private:
            Platform::Ref<MaterialTag> _tag;
            Platform::Ref<Platform::Material> _material1;
            Platform::Ref<Platform::Material> _material2;
        };

        class SpriteData {
        public:
            const MaterialTag* Tag() const { return _tag.Get(); }
            const std::string& Sprite() const { return _sprite; }

            template <class V>
            void Fields(V& v) {
                v("_tag", _tag);
                v("_sprite", _sprite);
            }

        private:
            Platform::Ref<MaterialTag> _tag;
            std::string _sprite; // an image's sprite name ("" the plain rectangle)
        };

        class FogData {
        public:
            bool Enabled() const { return _enabled; }
            const Platform::Vector4& Color() const { return _color; }
            Platform::FogMode Mode() const { return _mode; }
            float Start() const { return _start; }
            float End() const { return _end; }
            float Density() const { return _density; }
            // Makes this the view's fog.
            void Apply() const;

            template <class V>
            void Fields(V& v) {
                v("_enabled", _enabled);
                v("_color", _color);
                v("_mode", _mode);
                v("_start", _start);
                v("_end", _end);
                v("_density", _density);
            }

        private:
            bool _enabled = true;
            Platform::Vector4 _color{0.78f, 0.87f, 0.96f, 1.0f};
            Platform::FogMode _mode = Platform::FogMode::Linear;
            float _start = 60.0f;
            float _end = 260.0f;
            float _density = 0.01f;
        };

        class SkinData {
        public:
            const std::string& Name() const { return _name; }
            const FogData& Fog() const { return _fog; }
            // The first entry for the tag, its slot (0 or 1); none without an entry or another slot.
            Platform::Material* GetMaterial(const MaterialTag* tag, int materialIndex) const;
            // The first entry's sprite; none (nullptr) without an entry.
            const std::string* GetSprite(const MaterialTag* tag) const;

            template <class V>
            void Fields(V& v) {
                v("_name", _name);
                v("_materials", _materials);
                v("_sprites", _sprites);
                v("_fog", _fog);
            }

        private:
            std::string _name;
            std::vector<MaterialData> _materials;
            std::vector<SpriteData> _sprites;
            FogData _fog;
        };

        bool Enabled() const { return _enabled; }
        int SkinsCount() const { return static_cast<int>(_skins.size()); }
        // The skins' names in order.
        std::vector<std::string> Skins() const;
        // The first skin of that name, else the first skin; the list must not be empty.
        const SkinData& operator[](std::string_view name) const;
        const SkinData& operator[](int index) const;

        template <class V>
        void Fields(V& v) {
            v("_enabled", _enabled);
            v("_skins", _skins, Platform::Required{"at least one skin, e.g. [{\"_name\": \"Meadow\", ...}]"});
        }

    private:
        bool _enabled = true;
        std::vector<SkinData> _skins;
    };

    void Inject(Platform::Injector& in) override;
    // For a test without a container.
    void SetSettings(const Settings* settings);

    // The skin being worn; null until one is applied.
    const Settings::SkinData* Skin() const { return _skin; }
    int SkinsCount() const { return _settings != nullptr ? _settings->SkinsCount() : 0; }
    bool Enabled() const { return _settings != nullptr && _settings->Enabled(); }
    const Settings* GetSettings() const { return _settings; }

    // A name no skin has wears the first skin.
    void ChangeSkin(std::string_view name);
    // An index past the end wraps around the list.
    void ChangeSkin(int index);
    // Nothing when skins are off or the skin is already worn; else wears it, sets its fog and
    // raises SkinChanged.
    void Apply(const Settings::SkinData& skin);

    Platform::Event<const Settings::SkinData*> SkinChanged;

private:
    const Settings* _settings = nullptr;
    const Settings::SkinData* _skin = nullptr;
};

} // namespace Quorvane::Services
