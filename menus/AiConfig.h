// Names and country flags for the computer racers' name tags (assets/ai_config.json):
//   { "namesAi": ["Kai", ...], "flagCountry": ["flag_br", ...] }
// The scene builder turns a flag's name into its picture (scene/art/FlagArt.h; a name without
// one is a grey flag). A missing or malformed file, or a field that is not a list of 1 to
// 1000 names of 1 to 64 characters, is one error line naming the file and the field; that field
// keeps its built-in list, so a tag always has a name and a flag to draw.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace swell {

struct AiConfig {
    std::vector<std::string> namesAi{"Kai", "Mako", "Leilani", "Duke", "Nalu"};
    std::vector<std::string> flagCountry{"flag_us", "flag_br", "flag_au", "flag_fr", "flag_jp"};
};

std::shared_ptr<const AiConfig> LoadAiConfig(const std::string& path);
// `origin` names the source in error lines.
std::shared_ptr<const AiConfig> ParseAiConfig(const std::string& text, const std::string& origin);

}  // namespace swell
