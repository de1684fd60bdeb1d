// A material: a shader kind and colour properties by name ("_Color" main, "_SColor" shadow).
// Materials are shared by pointer; copying one makes an independent material. Materials made
// or copied here and their colour lists live in object memory, so a level's materials reuse
// what the previous level gave back.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/math/Color.h"

namespace swell {

class Material {
public:
    std::string name;
    std::string shader = "toon";   // "toon", "unlit", "water", "shiny"

    Material() = default;
    Material(std::string materialName, Color main, Color shadow)
        : name(std::move(materialName)) {
        SetColor("_Color", main);
        SetColor("_SColor", shadow);
    }

    bool HasProperty(std::string_view prop) const {
        for (auto& p : colors_) if (p.first == prop) return true;
        return false;
    }
    // White when the property is missing, like an unset colour.
    Color GetColor(std::string_view prop) const {
        for (auto& p : colors_) if (p.first == prop) return p.second;
        return Color::White();
    }
    void SetColor(std::string_view prop, Color c) {
        for (auto& p : colors_) if (p.first == prop) { p.second = c; ++version_; return; }
        colors_.emplace_back(std::string(prop), c);
        ++version_;
    }
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    using ColorList = ObjectVector<std::pair<std::string, Color>>;
    const ColorList& colors() const { return colors_; }
    uint32_t version() const { return version_; }

private:
    ColorList colors_;
    uint32_t version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

// A copy of `m` with its control block in object memory (null stays null).
inline MaterialPtr CopyMaterial(const MaterialPtr& m) {
    return m ? std::allocate_shared<Material>(ObjectAllocator<Material>(), *m) : nullptr;
}

// A new material with its control block in object memory.
inline MaterialPtr MakeMaterial(std::string name, Color main, Color shadow) {
    return std::allocate_shared<Material>(ObjectAllocator<Material>(), std::move(name), main, shadow);
}

}  // namespace swell
