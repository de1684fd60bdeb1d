/*
 * Turns the theme JSON files into the structures the level uses. LoadThemeAssets reads the
 * registry through its own loader and the other three files through LoadOne, which hands the text
 * to a parser and logs a failure. The parsers pass down a path such as "patterns[2].sky", so that
 * an error names the exact place, and stop at the first error. They fill local results and hand
 * them over only when the whole file was read.
 */
#include "themes/ThemeAssets.h"

#include <cstdint>

#include "platform/core/JsonField.h"
#include "platform/core/Log.h"
#include "themes/MaterialRegistryFile.h"
#include "themes/ThemeJson.h"

namespace swell {
namespace {
using MatEditor::Json;

// The result is false in every case, so a caller can set the message and leave in one return
// statement.
bool Fail(std::string& error, const std::string& where, const std::string& what) {
    error = where + ": " + what;
    return false;
}

// Pattern indexes are 32-bit integers; a larger number is refused, not wrapped.
bool ReadIndex(const Json& j, const std::string& where, int32_t& out, std::string& error) {
    // Unsigned numbers are compared as uint64_t, because the largest one, 18446744073709551615,
    // would turn into -1 as int64_t and pass as an index. The range is tested before the narrowing
    // to int32_t below.
    const bool fits = j.is_number_integer() && (j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(INT32_MAX)
                                                                       : j.get<int64_t>() >= INT32_MIN &&
                                                                             j.get<int64_t>() <= INT32_MAX);
    if (!fits)
        return Fail(error, where, "expected a pattern index from " + std::to_string(INT32_MIN) + " to " +
                                      std::to_string(INT32_MAX) + ", not " + DescribeJsonValue(nlohmann::json(j)));
    out = j.get<int32_t>();
    return true;
}

bool ReadIntList(const Json& j, const std::string& where, std::vector<int32_t>& out, std::string& error) {
    if (!j.is_array()) return Fail(error, where, "expected a list of pattern indexes");
    for (size_t i = 0; i < j.size(); ++i) {
        int32_t index = 0;
        if (!ReadIndex(j[i], where + "[" + std::to_string(i) + "]", index, error)) return false;
        // After a failure `out` still holds the indexes read before it; ParsePatternLooks then
        // drops its whole result.
        out.push_back(index);
    }
    return true;
}

// Sky, fog and both progress-bar colours are required, while the name and the particles may be
// left out. `out` may be half filled on failure, so the caller must discard it.
bool ReadLook(const Json& j, const std::string& where, PatternLook& out, std::string& error) {
    using namespace MatEditor;
    if (!CheckFields(j, where, {"name", "sky", "fog", "particles", "progressBar"}, error)) return false;
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string()) return Fail(error, where + ".name", "expected a text");
        out.name = n->get<std::string>();
    }
    auto sky = j.find("sky");
    if (sky == j.end()) return Fail(error, where, "missing \"sky\"");
    if (!ReadGradient(*sky, where + ".sky", out.sky, error)) return false;
    auto fog = j.find("fog");
    if (fog == j.end()) return Fail(error, where, "missing \"fog\"");
    if (!ReadColor(*fog, where + ".fog", out.fog, error)) return false;
    if (auto p = j.find("particles"); p != j.end()) {
        if (!p->is_object()) return Fail(error, where + ".particles", "expected an object of gradients by look name");
        for (auto it = p->begin(); it != p->end(); ++it) {
            Gradient g;
            if (!ReadGradient(it.value(), where + ".particles." + it.key(), g, error)) return false;
            // Kept as a list of pairs in the order of iteration, which Particle searches from the
            // front.
            out.particles.emplace_back(it.key(), std::move(g));
        }
    }
    auto bar = j.find("progressBar");
    if (bar == j.end()) return Fail(error, where, "missing \"progressBar\"");
    if (!CheckFields(*bar, where + ".progressBar", {"left", "right"}, error)) return false;
    if (!bar->contains("left") || !bar->contains("right"))
        return Fail(error, where + ".progressBar", "expected \"left\" and \"right\" colours");
    // The right colour is read only when the left one succeeded, so the error is that of the first
    // bad colour.
    return ReadColor((*bar)["left"], where + ".progressBar.left", out.progressLeft, error) &&
           ReadColor((*bar)["right"], where + ".progressBar.right", out.progressRight, error);
}

// The cache belongs to the caller, so that one cache can serve several lists of the same file.
// Materials are appended to `out` in file order, which is what gives each its slot.
bool ReadMaterialList(const Json& j, const std::string& where, MatEditor::MaterialCache& cache,
                      std::vector<MaterialPtr>& out, std::string& error) {
    if (!j.is_array()) return Fail(error, where, "expected a list of materials");
    for (size_t i = 0; i < j.size(); ++i) {
        MaterialPtr m;
        if (!MatEditor::ReadMaterial(j[i], where + "[" + std::to_string(i) + "]", cache, m, error)) return false;
        out.push_back(std::move(m));
    }
    return true;
}

// Runs `parse` only when the file could be read; both kinds of failure end in the same single
// error line.
template <class Parse>
bool LoadOne(const std::string& path, Parse parse) {
    std::string text, error;
    if (MatEditor::ReadTextFile(path, text, error) && parse(text, error)) return true;
    // The path is put in front only when the error doesn't already start with it, so a line names
    // the file once. An error such as "paints: expected a list of turtle paints" gets the path,
    // while one that begins with the path is logged as it is.
    Log::Error("themes: cannot load " + (error.rfind(path, 0) == 0 ? error : path + ": " + error));
    return false;
}

}  // namespace

// Names must match exactly, and the first match wins. The pointer leads into this look's own
// vector, so it is valid only while the look lives and its particles are not changed. Null means
// that the pattern has no such look.
const Gradient* PatternLook::Particle(const std::string& look) const {
    for (auto& [name, g] : particles)
        if (name == look) return &g;
    return nullptr;
}

std::string MaterialRegistryPath(const std::string& assetsDir) { return assetsDir + "/themes/MaterialInstallerData.json"; }

// Returns null with `error` set on failure. The two chooser settings are optional: without them
// the supported list is empty and the forced index stays -1. An empty "patterns" list is accepted,
// but a missing one is not.
std::shared_ptr<const PatternLooks> ParsePatternLooks(const std::string& text, std::string& error) {
    Json root;
    if (!MatEditor::ParseJsonText(text, root, error)) return nullptr;
    if (!MatEditor::CheckFields(root, "looks", {"supportedPatternsIndexes", "forcePatternIndex", "patterns"}, error))
        return nullptr;
    auto looks = std::make_shared<PatternLooks>();
    if (auto s = root.find("supportedPatternsIndexes"); s != root.end())
        if (!ReadIntList(*s, "supportedPatternsIndexes", looks->supportedPatternsIndexes, error)) return nullptr;
    if (auto f = root.find("forcePatternIndex"); f != root.end()) {
        // The hint is part of the place name, so it shows up in the error text.
        if (!ReadIndex(*f, "forcePatternIndex (-1 draws from the list)", looks->forcePatternIndex, error)) return nullptr;
    }
    auto patterns = root.find("patterns");
    if (patterns == root.end() || !patterns->is_array()) {
        Fail(error, "patterns", "expected a list of looks, one per pattern index");
        return nullptr;
    }
    // The position in the file becomes the pattern index, so a bad look can't be skipped without
    // shifting those after it; it fails the whole file instead.
    for (size_t i = 0; i < patterns->size(); ++i) {
        PatternLook look;
        if (!ReadLook((*patterns)[i], "patterns[" + std::to_string(i) + "]", look, error)) return nullptr;
        looks->patterns.push_back(std::move(look));
    }
    return looks;
}

bool ParseTurtlePaints(const std::string& text, std::vector<std::shared_ptr<const TurtlePaint>>& out, std::string& error) {
    Json root;
    if (!MatEditor::ParseJsonText(text, root, error) || !MatEditor::CheckFields(root, "turtle paints", {"paints"}, error))
        return false;
    auto paints = root.find("paints");
    if (paints == root.end() || !paints->is_array()) return Fail(error, "paints", "expected a list of turtle paints");
    // One cache spans all paints of the file, not one per paint.
    MatEditor::MaterialCache cache;
    std::vector<std::shared_ptr<const TurtlePaint>> result;
    for (size_t i = 0; i < paints->size(); ++i) {
        std::string at = "paints[" + std::to_string(i) + "]";
        const Json& p = (*paints)[i];
        if (!MatEditor::CheckFields(p, at, {"name", "materials"}, error)) return false;
        auto paint = std::make_shared<TurtlePaint>();
        // A name that is missing or not a text is no error here; the paint keeps its default name.
        if (auto n = p.find("name"); n != p.end() && n->is_string()) paint->name = n->get<std::string>();
        auto mats = p.find("materials");
        if (mats == p.end()) return Fail(error, at, "missing \"materials\"");
        if (!ReadMaterialList(*mats, at + ".materials", cache, paint->materials, error)) return false;
        result.push_back(std::move(paint));
    }
    // Replaced only now, so on any failure the caller's list is as it was before the call.
    out = std::move(result);
    return true;
}

bool ParseUmbrellaPaints(const std::string& text, std::vector<MaterialPtr>& out, std::string& error) {
    Json root;
    if (!MatEditor::ParseJsonText(text, root, error) || !MatEditor::CheckFields(root, "umbrella paints", {"paints"}, error))
        return false;
    auto paints = root.find("paints");
    if (paints == root.end()) return Fail(error, "umbrella paints", "missing \"paints\"");
    // This file holds a single flat list, so its elements are the materials themselves, without a
    // name or an object around them.
    MatEditor::MaterialCache cache;
    std::vector<MaterialPtr> result;
    if (!ReadMaterialList(*paints, "paints", cache, result, error)) return false;
    out = std::move(result);
    return true;
}

ThemeAssets LoadThemeAssets(const std::string& assetsDir, bool* complete) {
    ThemeAssets a;
    std::string error;
    a.registry = MatEditor::LoadMaterialInstallerData(MaterialRegistryPath(assetsDir), error);
    if (!a.registry) Log::Error("themes: cannot load " + error + " (the scene keeps its authored materials)");
    const std::string dir = assetsDir + "/themes/";
    // Combined with &= rather than &&, which would skip the remaining files after the first
    // failure. This way each file is tried and logs its own error.
    bool all = a.registry != nullptr;
    all &= LoadOne(dir + "PatternLooks.json", [&](const std::string& text, std::string& e) {
        // On failure this stores null, which InstallThemes treats as a set of looks with no
        // patterns.
        a.looks = ParsePatternLooks(text, e);
        return a.looks != nullptr;
    });
    all &= LoadOne(dir + "TurtelPaint.json", [&](const std::string& text, std::string& e) { return ParseTurtlePaints(text, a.turtlePaints, e); });
    all &= LoadOne(dir + "UmbrellaPaints.json", [&](const std::string& text, std::string& e) { return ParseUmbrellaPaints(text, a.umbrellaPaints, e); });
    if (complete) *complete = all;
    return a;
}

}  // namespace swell
