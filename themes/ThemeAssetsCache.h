// The theme assets kept from one load of the level to the next: the files are parsed once and
// kept while all four stay as they were (size and modification time). Each Load hands out
// a copy of everything a level may change (the registry, its entries and lists, every
// material, the turtle paints), sharing between them as a new parse would, so a load sees
// exactly what LoadThemeAssets would give; the pattern looks are read only and shared.
// - The copy handed out last is refilled in place by the next Load when nothing but the cache
//   holds any of its objects any more (the level that used it is gone): every object gets the
//   kept values again in its own storage, so a reload takes no new memory for its themes.
//   While anything else still holds one of them, the next Load makes a new copy instead.
// - Load returns the cache's own copy: keep a ThemeAssets value (not the reference) to hold
//   it past the next Load.
// A directory where a file failed to load is not kept: it is read again on every Load, as
// before, so its error line still comes once per load.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "themes/ThemeAssets.h"

namespace swell {

// A deep copy of `a`: new registry, entries, lists and materials, the same looks.
ThemeAssets CopyThemeAssets(const ThemeAssets& a);

class ThemeAssetsCache {
public:
    const ThemeAssets& Load(const std::string& assetsDir);

    // Each kept object beside its copy in the copy handed out.
    template <class T>
    struct Pair {
        const T* kept;
        std::shared_ptr<T> copy;
        long refs = 0;   // references to `copy` from the cache's own copies (while counting)
    };
    struct Copies {
        std::vector<Pair<MatEditor::PropertyField>> fields;
        std::vector<Pair<MatEditor::MaterialsArray>> arrays;
        std::vector<Pair<Material>> materials;
        std::vector<Pair<TurtlePaint>> paints;
    };

private:
    struct Stamp {
        bool exists = false;
        int64_t size = 0, modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static constexpr int kFiles = 4;
    static Stamp StampOf(const std::string& path);
    bool Fresh() const;
    const ThemeAssets& HandOut();
    bool HandedOutIsFree();
    void Refill();

    std::string dir_;                // the assets folder kept; empty: nothing kept
    std::string paths_[kFiles];
    Stamp stamps_[kFiles];
    ThemeAssets kept_;               // never handed out itself
    ThemeAssets handed_;             // the copy handed out last (or what failed to be kept)
    Copies copies_;                  // of handed_, when it is a copy of kept_
    bool handedIsCopy_ = false;
};

}  // namespace swell
