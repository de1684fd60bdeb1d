// Memory for scene objects, their components and the engine's per-object lists, kept by the
// engine context across scene loads: a reload builds the new level in the blocks the old one
// gave back, so after the first level a load takes no memory from the system for them.
// - Size classes of 16 bytes up to kMaxBlock; each class has a free list. Blocks are cut
//   from chunks of kChunkBytes, shared by all classes, so a class used for the first time
//   takes no system allocation while the current chunk has room.
// - A block of a size class carries no header: whoever frees it gives the size it asked for
//   (sized delete and the allocators do), and its pool is written at the start of its chunk,
//   which is aligned to the chunk size. Blocks of 64 bytes or more start on a 64-byte line,
//   so an object spans as few lines as it can (a small component is read with one); the gap
//   left before such a block goes to the free lists of the 16, 32 and 48-byte classes.
// - Bigger requests, up to kMaxBigBlock, take a block of the next power of two, from the
//   system heap the first time and from that size's free list after: a level's big lists
//   (a scene build's pending components) reuse the last level's. Beyond kMaxBigBlock a
//   request goes to the system heap and back there. Big and system blocks start with a
//   16-byte header naming their pool (none for the system heap). Chunks and big blocks come
//   from the global operator new, so allocation counters see them.
// - A block is given back to the pool it came from whichever context is current then. A
//   pool outlives its context until its last block comes back (objects freed after their
//   runtime is gone stay valid). With no context memory (one being torn down), blocks come
//   from a pool of the process's own.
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
    // Back to the pool `p` came from (nullptr is ignored); `bytes` as it was asked for.
    static void Free(void* p, std::size_t bytes) noexcept;

    // The context's end: the pool goes when its last block comes back (now, if none is out).
    void Release();
    std::size_t LiveBlocks() const { return live_; }
    std::size_t ChunkCount() const { return chunks_.size(); }
    std::size_t BigBlockCount() const { return bigBlocks_; }   // taken from the system, live or free

private:
    struct FreeBlock { FreeBlock* next; };
    struct alignas(16) Header { ObjectMemory* pool; uint32_t sizeClass; };   // pool null: system heap
    // The first line of every chunk: the pool its blocks go back to.
    struct alignas(64) ChunkHead { ObjectMemory* pool; };
    static constexpr std::size_t kLine = 64;
    static constexpr std::size_t kClasses = kMaxBlock / kStep + 1;
    // Big classes: kClasses + k holds blocks of (2 * kMaxBlock) << k bytes.
    static constexpr std::size_t kBigClasses = 9;
    static_assert((2 * kMaxBlock) << (kBigClasses - 1) == kMaxBigBlock);
    static std::size_t BlockBytes(std::size_t sizeClass) {
        return sizeClass < kClasses ? sizeClass * kStep : (2 * kMaxBlock) << (sizeClass - kClasses);
    }
    static std::size_t SmallClass(std::size_t bytes) { return bytes == 0 ? 1 : (bytes + kStep - 1) / kStep; }
    void* TakeSmall(std::size_t sizeClass);
    void GiveSmall(void* block, std::size_t sizeClass) noexcept;
    void* TakeBig(std::size_t sizeClass);
    void GiveBig(Header* h) noexcept;
    void Push(void* block, std::size_t sizeClass) noexcept;
    void Ended() noexcept { if (--live_ == 0 && released_) delete this; }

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
    void deallocate(T* p, std::size_t n) noexcept { ObjectMemory::Free(p, n * sizeof(T)); }
    template <class U> bool operator==(const ObjectAllocator<U>&) const noexcept { return true; }
};

template <class T> using ObjectVector = std::vector<T, ObjectAllocator<T>>;

}  // namespace swell
