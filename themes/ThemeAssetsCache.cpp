#include "themes/ThemeAssetsCache.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

#include "platform/core/ObjectMemory.h"

namespace swell {
namespace {

template <class T>
using Pairs = std::vector<ThemeAssetsCache::Pair<T>>;

// The copy of `from` in `pairs`, made (once per object) when there is none, so what two
// holders shared in the original they share in the copy. `deepen` runs on each new copy to
// copy what it points at in turn.
template <class T, class Deepen>
std::shared_ptr<T> CopyOnce(Pairs<T>& pairs, const std::shared_ptr<T>& from, Deepen deepen) {
    if (!from) return nullptr;
    for (auto& p : pairs)
        if (p.kept == from.get()) return p.copy;
    auto copy = std::allocate_shared<T>(ObjectAllocator<T>(), *from);   // object memory
    pairs.push_back({from.get(), copy});
    deepen(*copy);
    return copy;
}

// The copy of `kept` in `pairs` (it is there: the copy was made from the same kept assets).
template <class T, class U>
std::shared_ptr<T> CopyOf(const Pairs<T>& pairs, const std::shared_ptr<U>& kept) {
    if (!kept) return nullptr;
    for (auto& p : pairs)
        if (p.kept == kept.get()) return p.copy;
    return nullptr;
}

ThemeAssets CopyInto(const ThemeAssets& a, ThemeAssetsCache::Copies& c) {
    using namespace MatEditor;
    auto copyList = [&](std::vector<MaterialPtr>& list) {
        for (MaterialPtr& m : list) m = CopyOnce(c.materials, m, [](Material&) {});
    };
    ThemeAssets out;
    out.looks = a.looks;   // read only
    if (a.registry) {
        out.registry = std::make_shared<MaterialInstallerData>(*a.registry);
        for (auto& f : out.registry->allProps)
            f = CopyOnce(c.fields, f, [&](PropertyField& field) {
                for (auto& slot : field._materialsScheme)
                    slot = CopyOnce(c.arrays, slot, [&](MaterialsArray& list) { copyList(list._assignedMaterials); });
            });
    }
    out.turtlePaints.reserve(a.turtlePaints.size());
    for (const auto& paint : a.turtlePaints) {
        if (!paint) {
            out.turtlePaints.push_back(nullptr);
            continue;
        }
        auto copy = std::allocate_shared<TurtlePaint>(ObjectAllocator<TurtlePaint>(), *paint);
        copyList(copy->materials);
        c.paints.push_back({paint.get(), copy});
        out.turtlePaints.push_back(std::move(copy));
    }
    out.umbrellaPaints = a.umbrellaPaints;
    copyList(out.umbrellaPaints);
    return out;
}

// References to the copies from the copies themselves (and the cache's own table), counted
// into `refs`; pointers to anything else are not the cache's business.
template <class T>
void StartCount(Pairs<T>& pairs) {
    for (auto& p : pairs) p.refs = 1;
}
template <class T, class List>
void CountIn(Pairs<T>& pairs, const List& list) {
    for (const auto& ptr : list)
        for (auto& p : pairs)
            if (ptr && p.copy.get() == &*ptr) ++p.refs;
}
// Every copy of `pairs` referred to from the copies alone.
template <class T>
bool OnlyCached(const Pairs<T>& pairs) {
    for (auto& p : pairs)
        if (p.copy.use_count() != p.refs) return false;
    return true;
}

}  // namespace

ThemeAssets CopyThemeAssets(const ThemeAssets& a) {
    ThemeAssetsCache::Copies copies;
    return CopyInto(a, copies);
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

bool ThemeAssetsCache::HandedOutIsFree() {
    if (!handedIsCopy_ || handed_.registry.use_count() > 1) return false;
    StartCount(copies_.fields);
    StartCount(copies_.arrays);
    StartCount(copies_.materials);
    StartCount(copies_.paints);
    if (handed_.registry) CountIn(copies_.fields, handed_.registry->allProps);
    for (auto& f : copies_.fields) CountIn(copies_.arrays, f.copy->_materialsScheme);
    for (auto& a : copies_.arrays) CountIn(copies_.materials, a.copy->_assignedMaterials);
    for (auto& t : copies_.paints) CountIn(copies_.materials, t.copy->materials);
    CountIn(copies_.paints, handed_.turtlePaints);
    CountIn(copies_.materials, handed_.umbrellaPaints);
    return OnlyCached(copies_.fields) && OnlyCached(copies_.arrays) && OnlyCached(copies_.materials) &&
           OnlyCached(copies_.paints);
}

// The kept values into the handed copy's own objects; pointers between them are turned from
// the kept objects to their copies. Containers keep their storage where the size allows.
void ThemeAssetsCache::Refill() {
    if (kept_.registry) {
        *handed_.registry = *kept_.registry;
        for (auto& f : handed_.registry->allProps) f = CopyOf(copies_.fields, f);
    }
    for (auto& p : copies_.fields) {
        *p.copy = *p.kept;
        for (auto& slot : p.copy->_materialsScheme) slot = CopyOf(copies_.arrays, slot);
    }
    for (auto& p : copies_.arrays) {
        *p.copy = *p.kept;
        for (auto& m : p.copy->_assignedMaterials) m = CopyOf(copies_.materials, m);
    }
    for (auto& p : copies_.materials) *p.copy = *p.kept;
    for (auto& p : copies_.paints) {
        *p.copy = *p.kept;
        for (auto& m : p.copy->materials) m = CopyOf(copies_.materials, m);
    }
    // The lists themselves are the cache's alone (handed out as const): only their elements
    // need the kept order again.
    for (size_t i = 0; i < kept_.umbrellaPaints.size(); ++i)
        handed_.umbrellaPaints[i] = CopyOf(copies_.materials, kept_.umbrellaPaints[i]);
}

const ThemeAssets& ThemeAssetsCache::HandOut() {
    if (HandedOutIsFree()) {
        Refill();
        return handed_;
    }
    copies_ = {};
    handed_ = CopyInto(kept_, copies_);
    handedIsCopy_ = true;
    return handed_;
}

const ThemeAssets& ThemeAssetsCache::Load(const std::string& assetsDir) {
    if (!dir_.empty() && dir_ == assetsDir && Fresh()) return HandOut();
    dir_.clear();
    kept_ = {};
    copies_ = {};
    handed_ = {};
    handedIsCopy_ = false;
    const std::string themes = assetsDir + "/themes/";
    const std::string files[kFiles] = {MaterialRegistryPath(assetsDir), themes + "PatternLooks.json",
                                       themes + "TurtelPaint.json", themes + "UmbrellaPaints.json"};
    Stamp before[kFiles];
    for (int i = 0; i < kFiles; ++i) before[i] = StampOf(files[i]);
    bool complete = false;
    ThemeAssets loaded = LoadThemeAssets(assetsDir, &complete);
    bool unchanged = complete;   // a file rewritten while it was read is read again next time
    for (int i = 0; i < kFiles && unchanged; ++i) unchanged = StampOf(files[i]) == before[i];
    if (!unchanged) {
        handed_ = std::move(loaded);
        return handed_;
    }
    dir_ = assetsDir;
    for (int i = 0; i < kFiles; ++i) {
        paths_[i] = files[i];
        stamps_[i] = before[i];
    }
    kept_ = std::move(loaded);
    return HandOut();
}

}  // namespace swell
