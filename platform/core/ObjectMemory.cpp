/*
 * Hands out and takes back raw blocks through per-size free lists. Allocate uses the current
 * context's pool and sorts a request by size: small blocks are cut from aligned chunks, bigger
 * ones carry a header, and the biggest come straight from the system heap. Free finds the owning
 * pool from the address or the header, not from the context. live_ counts the pool's blocks in use
 * and, after Release, decides when the pool deletes itself.
 */
#include "platform/core/ObjectMemory.h"

#include "platform/core/EngineContext.h"

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block given back is poisoned until it is handed out again, so the sanitizer still
// reports a use after destruction (until the block is reused).
#define SWELL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SWELL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SWELL_POISON(p, n) ((void)(p), (void)(n))
#define SWELL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace swell {

namespace {
constexpr std::align_val_t kChunkAlign{ObjectMemory::kChunkBytes};
// Blocks asked for while no context has memory (one is being torn down). Never released.
ObjectMemory* Orphans() {
    static ObjectMemory* const pool = new ObjectMemory;
    return pool;
}
}  // namespace

ObjectMemory::ObjectMemory() { chunks_.reserve(64); }

ObjectMemory::~ObjectMemory() {
    for (std::size_t k = kClasses; k < kClasses + kBigClasses; ++k)   // no block is out: all are free
        while (FreeBlock* b = free_[k]) {
            // The link sits in the header, which GiveBig leaves unpoisoned, so it can be read
            // before the unpoison; it has to be read before the delete.
            free_[k] = b->next;
            SWELL_UNPOISON(b, sizeof(Header) + BlockBytes(k));
            ::operator delete(b);
        }
    for (char* c : chunks_) {
        SWELL_UNPOISON(c, kChunkBytes);
        ::operator delete(c, kChunkAlign);
    }
}

// Deletes the pool at once or leaves that to Ended, so the caller must not touch the pool
// afterwards.
void ObjectMemory::Release() {
    released_ = true;
    if (live_ == 0) delete this;
}

void* ObjectMemory::Allocate(std::size_t bytes) {
    ObjectMemory* pool = EngineContext::Current().memory;
    if (!pool) pool = Orphans();
    if (bytes <= kMaxBlock) return pool->TakeSmall(SmallClass(bytes));
    if (bytes <= kMaxBigBlock) {
        // A request of 20000 bytes passes class 513 (16384 bytes) and settles on class 514 (32768
        // bytes).
        std::size_t sizeClass = kClasses;
        while (BlockBytes(sizeClass) < bytes) ++sizeClass;
        return pool->TakeBig(sizeClass);
    }
    Header* h = static_cast<Header*>(::operator new(sizeof(Header) + bytes));
    h->pool = nullptr;
    h->sizeClass = 0;
    return h + 1;
}

void ObjectMemory::Free(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (bytes <= kMaxBlock) {
        // Clearing the low 18 bits of the address gives the chunk's start, where ChunkHead names
        // the pool. A `bytes` other than the one asked for could pick the wrong class or look for
        // a head where there is none.
        const auto* head = reinterpret_cast<const ChunkHead*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(kChunkBytes - 1));
        head->pool->GiveSmall(p, SmallClass(bytes));
        return;
    }
    Header* h = static_cast<Header*>(p) - 1;
    if (h->pool) h->pool->GiveBig(h);
    else ::operator delete(h);
}

void ObjectMemory::Push(void* block, std::size_t sizeClass) noexcept {
    FreeBlock* b = static_cast<FreeBlock*>(block);
    b->next = free_[sizeClass];
    free_[sizeClass] = b;
    SWELL_POISON(b, BlockBytes(sizeClass));
}

void* ObjectMemory::TakeSmall(std::size_t sizeClass) {
    const std::size_t bytes = BlockBytes(sizeClass);
    void* block;
    if (FreeBlock* b = free_[sizeClass]) {
        SWELL_UNPOISON(b, bytes);
        free_[sizeClass] = b->next;
        block = b;
    } else {
        // A block of a line or more starts on a line; the gap before it is kept as small blocks.
        std::size_t gap = bytes >= kLine ? (kLine - reinterpret_cast<uintptr_t>(next_) % kLine) % kLine : 0;
        // On first use both pointers are null, so no room is left and a chunk is taken.
        if (std::size_t(end_ - next_) < gap + bytes) {
            char* chunk = static_cast<char*>(::operator new(kChunkBytes, kChunkAlign));
            chunks_.push_back(chunk);
            new (chunk) ChunkHead{this};
            next_ = chunk + sizeof(ChunkHead);
            end_ = chunk + kChunkBytes;
            gap = 0;
        }
        // With next_ 16 bytes past a line the gap is 48: a 32-byte block goes to class 2, then a
        // 16-byte one to class 1.
        for (std::size_t step = kLine / 2; gap > 0; step /= 2)
            if (gap >= step) {
                Push(next_, step / kStep);
                next_ += step;
                gap -= step;
            }
        block = next_;
        next_ += bytes;
        SWELL_UNPOISON(block, bytes);
    }
    ++live_;
    return block;
}

void ObjectMemory::GiveSmall(void* block, std::size_t sizeClass) noexcept {
    Push(block, sizeClass);
    // Ended may delete the pool, so it comes last.
    Ended();
}

void* ObjectMemory::TakeBig(std::size_t sizeClass) {
    void* block;
    if (FreeBlock* b = free_[sizeClass]) {
        free_[sizeClass] = b->next;
        block = b;
    } else {
        block = ::operator new(sizeof(Header) + BlockBytes(sizeClass));
        ++bigBlocks_;
    }
    Header* h = static_cast<Header*>(block);
    h->pool = this;
    h->sizeClass = uint32_t(sizeClass);
    ++live_;
    SWELL_UNPOISON(h + 1, BlockBytes(sizeClass));
    return h + 1;
}

void ObjectMemory::GiveBig(Header* h) noexcept {
    const std::size_t sizeClass = h->sizeClass;
    FreeBlock* b = reinterpret_cast<FreeBlock*>(h);
    // The link overwrites the header's pool field, which is why TakeBig writes the header anew
    // each time.
    b->next = free_[sizeClass];
    free_[sizeClass] = b;
    SWELL_POISON(h + 1, BlockBytes(sizeClass));   // the header keeps the free list
    Ended();
}

}  // namespace swell
