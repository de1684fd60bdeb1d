// The theme assets kept from one load of the level to the next: the files are parsed once and
// kept while all four stay as they were (size and modification time). Each Load hands out
// fresh copies of everything a level may change (the registry, its entries and lists, every
// material, the turtle paints), sharing between them as a new parse would, so a load sees
// exactly what LoadThemeAssets would give; the pattern looks are read only and shared.
// A directory where a file failed to load is not kept: it is read again on every Load, as
// before, so its error line still comes once per load.
#pragma once
#include <cstdint>
#include <string>

#include "themes/ThemeAssets.h"

namespace swell {

// A deep copy of `a`: new registry, entries, lists and materials, the same looks.
ThemeAssets CopyThemeAssets(const ThemeAssets& a);

class ThemeAssetsCache {
public:
    ThemeAssets Load(const std::string& assetsDir);

private:
    struct Stamp {
        bool exists = false;
        int64_t size = 0, modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static constexpr int kFiles = 4;
    static Stamp StampOf(const std::string& path);
    bool Fresh() const;

    std::string dir_;                // the assets folder kept; empty: nothing kept
    std::string paths_[kFiles];
    Stamp stamps_[kFiles];
    ThemeAssets kept_;               // never handed out itself
};

}  // namespace swell
