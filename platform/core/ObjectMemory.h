// Memory for scene objects, their components and the engine's per-object lists, kept by the
// engine context across scene loads: a reload builds the new level in the blocks the old one
// gave back, so after the first level a load takes no memory from the system for them.
// - Size classes of 16 bytes up to kMaxBlock; each class has a free list. Blocks are cut
//   from chunks of kChunkBytes, shared by all classes, so a class used for the first time
//   takes no system allocation while the current chunk has room.
// - Bigger requests, up to kMaxBigBlock, take a block of the next power of two, from the
//   system heap the first time and from that size's free list after: a level's big lists
//   (a scene build's pending components) reuse the last level's. Beyond kMaxBigBlock a
//   request goes to the system heap and back there (marked as such). Chunks and big blocks
//   come from the global operator new, so allocation counters see them.
// - Every block starts with a 16-byte header naming its pool: a block is given back to the
//   pool it came from whichever context is current then. A pool outlives its context until
//   its last block comes back (objects freed after their runtime is gone stay valid).
// - ObjectAllocator<T> is a standard allocator over the current context's pool, for the
//   containers an object owns (its component list, a node's children).
// Main thread only, like the contexts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace swell {

class ObjectMemory {
public:
    static constexpr std::size_t kStep = 16, kMaxBlock = 8192, kChunkBytes = 256 * 1024;
    static constexpr std::size_t kMaxBigBlock = 4 * 1024 * 1024;

    ObjectMemory();
    ~ObjectMemory();
    ObjectMemory(const ObjectMemory&) = delete;
    ObjectMemory& operator=(const ObjectMemory&) = delete;

    // From the current context's pool.
    static void* Allocate(std::size_t bytes);
    // Back to the pool `p` came from (nullptr is ignored).
    static void Free(void* p) noexcept;

    // The context's end: the pool goes when its last block comes back (now, if none is out).
    void Release();
    std::size_t LiveBlocks() const { return live_; }
    std::size_t ChunkCount() const { return chunks_.size(); }
    std::size_t BigBlockCount() const { return bigBlocks_; }   // taken from the system, live or free

private:
    struct FreeBlock { FreeBlock* next; };
    struct alignas(16) Header { ObjectMemory* pool; uint32_t sizeClass; };   // pool null: system heap
    static constexpr std::size_t kClasses = kMaxBlock / kStep + 1;
    // Big classes: kClasses + k holds blocks of (2 * kMaxBlock) << k bytes.
    static constexpr std::size_t kBigClasses = 9;
    static_assert((2 * kMaxBlock) << (kBigClasses - 1) == kMaxBigBlock);
    static std::size_t BlockBytes(std::size_t sizeClass) {
        return sizeClass < kClasses ? sizeClass * kStep : (2 * kMaxBlock) << (sizeClass - kClasses);
    }
    void* Take(std::size_t sizeClass);
    void Give(Header* h) noexcept;

    FreeBlock* free_[kClasses + kBigClasses] = {};
    std::vector<char*> chunks_;
    char* next_ = nullptr;   // the uncut rest of the newest chunk
    char* end_ = nullptr;
    std::size_t live_ = 0;
    std::size_t bigBlocks_ = 0;
    bool released_ = false;
};

template <class T>
struct ObjectAllocator {
    using value_type = T;
    ObjectAllocator() = default;
    template <class U> ObjectAllocator(const ObjectAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(ObjectMemory::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { ObjectMemory::Free(p); }
    template <class U> bool operator==(const ObjectAllocator<U>&) const noexcept { return true; }
};

template <class T> using ObjectVector = std::vector<T, ObjectAllocator<T>>;

}  // namespace swell
