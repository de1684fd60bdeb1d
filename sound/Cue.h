// The game's sounds by name. The names are the keys of assets/sounds.json.
#pragma once
#include <array>
#include <string_view>

namespace swell {

enum class Cue { WaveRise, Whoosh, Coin, Hit, Trick, Crown, Finish, Win, Lose, Tap, Purchase, Reward, Count };
enum class Track { Menu, Race, Count };

constexpr std::array<std::string_view, size_t(Cue::Count)> kCueNames = {
    "wave_rise", "whoosh", "coin", "hit", "trick", "crown", "finish", "win", "lose", "tap", "purchase", "reward"};
constexpr std::array<std::string_view, size_t(Track::Count)> kTrackNames = {"menu_music", "race_music"};

}  // namespace swell
