/*
 * Parses JSON text into a tree, reads colours, materials and gradients out of it, and writes them
 * back in the same shapes. Each reader extends `where` with the field or index it goes into and
 * hands it down, so the innermost failure names its exact place and the callers pass that message
 * up unchanged with a false return. Writing also serves reading: a material's written form is the
 * key under which ReadMaterial shares equal materials.
 */
#include "themes/ThemeJson.h"

#include <cmath>
#include <cstdio>

#include "platform/core/JsonField.h"
#include "platform/core/TextFile.h"

namespace swell::MatEditor {
namespace {

// Returns false every time, so a reader can set the message and leave in one statement.
bool Fail(std::string& error, const std::string& where, const std::string& what) {
    error = where + ": " + what;
    return false;
}

// Gives -1 for a character that is no hex digit, which ReadColor tests before using the value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The last argument of parse turns exceptions off, so bad text comes back as a discarded value.
// Only then is the text searched again for a message, and `out` stays discarded.
bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
    out = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!out.is_discarded()) return true;
    std::string m = FindJsonSyntaxError(text).message;
    if (m.empty()) m = "not valid JSON";
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    if (size_t close = m.find("] "); m.rfind("[json.exception", 0) == 0 && close != std::string::npos) m = m.substr(close + 2);
    error = m;
    return false;
}

// Without `swell::` the name would resolve to this function itself, not to the platform's reader.
bool ReadTextFile(const std::string& path, std::string& out, std::string& error) {
    return swell::ReadTextFile(path, out, error) == TextFileStatus::Read;
}

// Refuses unknown fields but not absent ones: an empty object passes, and the callers check for
// the fields they require.
bool CheckFields(const Json& j, const std::string& where, std::initializer_list<const char*> allowed, std::string& error) {
    if (!j.is_object()) return Fail(error, where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) return Fail(error, where, "unknown field \"" + it.key() + "\"");
    }
    return true;
}

bool ReadColor(const Json& j, const std::string& where, Color& out, std::string& error) {
    const std::string expected = "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (!j.is_string()) return Fail(error, where, expected);
    const std::string& s = j.get_ref<const std::string&>();
    // The two allowed lengths also guarantee that the loop below finds a second digit for every
    // channel.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return Fail(error, where, expected + ", got \"" + s + "\"");
    float channel[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return Fail(error, where, expected + ", got \"" + s + "\"");
        // For "#FFE3A3" the second channel is E3, 14 * 16 + 3 = 227, stored as 227 / 255 = 0.89;
        // alpha keeps its preset 1.
        channel[c] = float(hi * 16 + lo) / 255.0f;
    }
    out = Color(channel[0], channel[1], channel[2], channel[3]);
    return true;
}

bool IsKnownShader(std::string_view shader) {
    return shader == "toon" || shader == "unlit" || shader == "water" || shader == "shiny";
}

// A null `out` with a true return is an empty slot, so callers must judge failure by the return
// value.
bool ReadMaterial(const Json& j, const std::string& where, MaterialCache& cache, MaterialPtr& out, std::string& error) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!CheckFields(j, where, {"name", "shader", "colors"}, error)) return false;
    auto name = j.find("name");
    if (name == j.end() || !name->is_string()) return Fail(error, where + ".name", "expected a text");
    auto m = std::make_shared<Material>();
    m->name = name->get<std::string>();
    if (auto shader = j.find("shader"); shader != j.end()) {
        if (!shader->is_string() || !IsKnownShader(shader->get_ref<const std::string&>()))
            return Fail(error, where + ".shader", "expected one of \"toon\", \"unlit\", \"water\", \"shiny\"");
        m->shader = shader->get<std::string>();
    }
    if (auto colors = j.find("colors"); colors != j.end()) {
        if (!colors->is_object()) return Fail(error, where + ".colors", "expected an object of colours by property");
        for (auto it = colors->begin(); it != colors->end(); ++it) {
            Color c;
            if (!ReadColor(it.value(), where + ".colors." + it.key(), c, error)) return false;
            m->SetColor(it.key(), c);
        }
    }
    // The key comes from the built material, not from the input text, so spellings that mean the
    // same meet: "#ffe3a3" and "#FFE3A3FF" are both written as "#FFE3A3".
    std::string canonical = MaterialToJson(m).dump();
    // If the key is taken, emplace keeps the earlier material and the new one is dropped.
    auto [it, inserted] = cache.emplace(canonical, m);
    out = it->second;
    return true;
}

// `out` is set only after every key has passed, so a refused list leaves the gradient as it was.
bool ReadGradient(const Json& j, const std::string& where, Gradient& out, std::string& error) {
    if (!j.is_array() || j.empty()) return Fail(error, where, "expected a list of {\"time\", \"color\"} keys");
    if (j.size() > Gradient::kMaxKeys)
        return Fail(error, where, "at most " + std::to_string(Gradient::kMaxKeys) + " keys, got " + std::to_string(j.size()));
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    for (size_t i = 0; i < j.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        if (!CheckFields(j[i], at, {"time", "color"}, error)) return false;
        auto time = j[i].find("time");
        if (time == j[i].end()) return Fail(error, at + ".time", "expected a number from 0 to 1");
        // A value that is no number becomes -1, so the range test below refuses it too.
        const double t = time->is_number() ? time->get<double>() : -1.0;
        if (!(t >= 0.0 && t <= 1.0))
            return Fail(error, at + ".time", "expected a number from 0 to 1, not " + DescribeJsonValue(nlohmann::json(*time)));
        Color c;
        auto color = j[i].find("color");
        if (color == j[i].end()) return Fail(error, at, "missing \"color\"");
        if (!ReadColor(*color, at + ".color", c, error)) return false;
        // Alpha goes into its own key at the same time, and the colour key is made opaque.
        colors.push_back({Color(c.r, c.g, c.b, 1.0f), float(t)});
        alphas.push_back({c.a, float(t)});
    }
    out.SetKeys(std::move(colors), std::move(alphas));
    return true;
}

std::string ColorToHex(Color c) {
    // Clamps before rounding, so out-of-range channels still fit two digits: 0.5 gives 127.5,
    // rounded to 128 and written as 80, and 1.7 gives FF.
    auto byte = [](float v) { return int(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    char buf[16];
    if (byte(c.a) == 255)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

Json MaterialToJson(const MaterialPtr& m) {
    if (!m) return nullptr;
    Json colors = Json::object();
    for (auto& [prop, c] : m->colors()) colors[prop] = ColorToHex(c);
    return Json{{"name", m->name}, {"shader", m->shader}, {"colors", colors}};
}

// Walks the colour keys and takes the alpha from Evaluate at each key's time. ReadGradient puts
// colour and alpha keys at equal times, so one walk covers both.
Json GradientToJson(const Gradient& g) {
    Json keys = Json::array();
    for (auto& k : g.colorKeys()) {
        Color c = g.Evaluate(k.time);
        keys.push_back(Json{{"time", k.time}, {"color", ColorToHex(c)}});
    }
    return keys;
}

}  // namespace swell::MatEditor
