// A renderer's list of material slots, kept in object memory: cloning a renderer or setting a
// list again reuses blocks the engine keeps across scene loads instead of the system heap.
// Reads like a std::vector (index, size, iteration, comparison) and converts (explicitly) to one for callers
// that keep a copy of their own.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/render/Material.h"

namespace swell {

class MaterialList {
public:
    using value_type = MaterialPtr;
    using iterator = MaterialPtr*;
    using const_iterator = const MaterialPtr*;
    using size_type = std::size_t;

    MaterialList() = default;
    MaterialList(std::initializer_list<MaterialPtr> list) : items_(list.begin(), list.end()) {}
    MaterialList(std::span<const MaterialPtr> list) : items_(list.begin(), list.end()) {}

    // Copies into the room this list already has.
    void assign(std::span<const MaterialPtr> list) { items_.assign(list.begin(), list.end()); }
    MaterialList& operator=(std::span<const MaterialPtr> list) { assign(list); return *this; }
    void push_back(MaterialPtr m) { items_.push_back(std::move(m)); }
    void resize(size_type n) { items_.resize(n); }
    void clear() { items_.clear(); }

    size_type size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    MaterialPtr& operator[](size_type i) { return items_[i]; }
    const MaterialPtr& operator[](size_type i) const { return items_[i]; }
    MaterialPtr& front() { return items_.front(); }
    const MaterialPtr& front() const { return items_.front(); }
    MaterialPtr* data() { return items_.data(); }
    const MaterialPtr* data() const { return items_.data(); }
    iterator begin() { return items_.data(); }
    iterator end() { return items_.data() + items_.size(); }
    const_iterator begin() const { return items_.data(); }
    const_iterator end() const { return items_.data() + items_.size(); }

    operator std::span<const MaterialPtr>() const { return {data(), size()}; }
    // Explicit, so a `const std::vector<MaterialPtr>&` never binds to a temporary copy.
    explicit operator std::vector<MaterialPtr>() const { return {begin(), end()}; }

    friend bool operator==(const MaterialList& a, const MaterialList& b) { return a.items_ == b.items_; }
    friend bool operator==(const MaterialList& a, const std::vector<MaterialPtr>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    ObjectVector<MaterialPtr> items_;
};

}  // namespace swell
