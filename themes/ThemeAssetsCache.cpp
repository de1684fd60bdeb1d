#include "themes/ThemeAssetsCache.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

#include "platform/core/ObjectMemory.h"

namespace swell {
namespace {

// Copies objects once each, so what two holders shared in the original they share in the
// copy. `deepen` runs on each new copy to copy what it points at in turn.
template <class T>
class Copier {
public:
    template <class Deepen>
    std::shared_ptr<T> Copy(const std::shared_ptr<T>& from, Deepen deepen) {
        if (!from) return nullptr;
        for (auto& [was, copy] : done_)
            if (was == from.get()) return copy;
        auto copy = std::allocate_shared<T>(ObjectAllocator<T>(), *from);   // object memory
        done_.emplace_back(from.get(), copy);
        deepen(*copy);
        return copy;
    }
    std::shared_ptr<T> Copy(const std::shared_ptr<T>& from) {
        return Copy(from, [](T&) {});
    }

private:
    std::vector<std::pair<const T*, std::shared_ptr<T>>> done_;
};

}  // namespace

ThemeAssets CopyThemeAssets(const ThemeAssets& a) {
    using namespace MatEditor;
    Copier<Material> materials;
    Copier<MaterialsArray> arrays;
    Copier<PropertyField> fields;
    auto copyList = [&](std::vector<MaterialPtr>& list) {
        for (MaterialPtr& m : list) m = materials.Copy(m);
    };
    ThemeAssets c;
    c.looks = a.looks;   // read only
    if (a.registry) {
        c.registry = std::make_shared<MaterialInstallerData>(*a.registry);
        for (auto& f : c.registry->allProps)
            f = fields.Copy(f, [&](PropertyField& field) {
                for (auto& slot : field._materialsScheme)
                    slot = arrays.Copy(slot, [&](MaterialsArray& list) { copyList(list._assignedMaterials); });
            });
    }
    c.turtlePaints.reserve(a.turtlePaints.size());
    for (const auto& paint : a.turtlePaints) {
        if (!paint) {
            c.turtlePaints.push_back(nullptr);
            continue;
        }
        auto copy = std::allocate_shared<TurtlePaint>(ObjectAllocator<TurtlePaint>(), *paint);
        copyList(copy->materials);
        c.turtlePaints.push_back(std::move(copy));
    }
    c.umbrellaPaints = a.umbrellaPaints;
    copyList(c.umbrellaPaints);
    return c;
}

ThemeAssetsCache::Stamp ThemeAssetsCache::StampOf(const std::string& path) {
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0) return {};
    return {true, int64_t(s.st_size), int64_t(s.st_mtim.tv_sec) * 1000000000 + int64_t(s.st_mtim.tv_nsec)};
}

bool ThemeAssetsCache::Fresh() const {
    for (int i = 0; i < kFiles; ++i)
        if (!(StampOf(paths_[i]) == stamps_[i])) return false;
    return true;
}

ThemeAssets ThemeAssetsCache::Load(const std::string& assetsDir) {
    if (!dir_.empty() && dir_ == assetsDir && Fresh()) return CopyThemeAssets(kept_);
    dir_.clear();
    kept_ = {};
    const std::string themes = assetsDir + "/themes/";
    const std::string files[kFiles] = {MaterialRegistryPath(assetsDir), themes + "PatternLooks.json",
                                       themes + "TurtelPaint.json", themes + "UmbrellaPaints.json"};
    Stamp before[kFiles];
    for (int i = 0; i < kFiles; ++i) before[i] = StampOf(files[i]);
    bool complete = false;
    ThemeAssets loaded = LoadThemeAssets(assetsDir, &complete);
    bool unchanged = complete;   // a file rewritten while it was read is read again next time
    for (int i = 0; i < kFiles && unchanged; ++i) unchanged = StampOf(files[i]) == before[i];
    if (!unchanged) return loaded;
    dir_ = assetsDir;
    for (int i = 0; i < kFiles; ++i) {
        paths_[i] = files[i];
        stamps_[i] = before[i];
    }
    kept_ = std::move(loaded);
    return CopyThemeAssets(kept_);
}

}  // namespace swell
