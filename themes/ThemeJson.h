// The JSON forms shared by the theme assets, read without exceptions (the web build has none)
// and with errors that name the place: "allProps[2]._materialsScheme[0]: expected an object".
// - Colour: "#RRGGBB" or "#RRGGBBAA" (8 bits a channel; other values are rounded on write).
// - Material, by value: {"name": "Sand_Day", "shader": "toon", "colors": {"_Color": "#FFE3A3"}};
//   null for an empty slot. Equal descriptions read through one MaterialCache give one shared
//   material object, so renderers that share a look share the material.
// - Gradient: [{"time": 0, "color": "#E8F7FF"}, ...]; each key's alpha becomes an alpha key.
//   At most Gradient::kMaxKeys keys; a longer list is refused.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/math/Color.h"
#include "platform/math/Gradient.h"
#include "platform/render/Material.h"

namespace swell::MatEditor {

using Json = nlohmann::ordered_json;   // keeps the order of fields as written

// Materials already read, by their canonical description.
using MaterialCache = std::map<std::string, MaterialPtr>;

// Parses `text`; false with "parse error at line L, column C: ..." in `error`.
bool ParseJsonText(std::string_view text, Json& out, std::string& error);
// Reads a whole file; false with the reason in `error`.
bool ReadTextFile(const std::string& path, std::string& out, std::string& error);

// Each reader returns false and sets `error` (prefixed by `where`) on a shape mismatch.
bool CheckFields(const Json& j, const std::string& where, std::initializer_list<const char*> allowed, std::string& error);
bool ReadColor(const Json& j, const std::string& where, Color& out, std::string& error);
bool ReadMaterial(const Json& j, const std::string& where, MaterialCache& cache, MaterialPtr& out, std::string& error);
bool ReadGradient(const Json& j, const std::string& where, Gradient& out, std::string& error);

std::string ColorToHex(Color c);
Json MaterialToJson(const MaterialPtr& m);   // null for an empty slot
Json GradientToJson(const Gradient& g);
bool IsKnownShader(std::string_view shader);

}  // namespace swell::MatEditor
