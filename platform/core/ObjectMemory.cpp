#include "platform/core/ObjectMemory.h"

#include "platform/core/EngineContext.h"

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

ObjectMemory::ObjectMemory() { chunks_.reserve(64); }

ObjectMemory::~ObjectMemory() {
    for (std::size_t k = kClasses; k < kClasses + kBigClasses; ++k)   // no block is out: all are free
        while (FreeBlock* b = free_[k]) {
            free_[k] = b->next;
            SWELL_UNPOISON(b, sizeof(Header) + BlockBytes(k));
            ::operator delete(b);
        }
    for (char* c : chunks_) {
        SWELL_UNPOISON(c, kChunkBytes);
        ::operator delete(c);
    }
}

void ObjectMemory::Release() {
    released_ = true;
    if (live_ == 0) delete this;
}

void* ObjectMemory::Allocate(std::size_t bytes) {
    std::size_t sizeClass = (bytes + kStep - 1) / kStep;
    if (sizeClass >= kClasses && bytes <= kMaxBigBlock)
        for (sizeClass = kClasses; BlockBytes(sizeClass) < bytes;) ++sizeClass;
    if (sizeClass < kClasses + kBigClasses)
        if (ObjectMemory* pool = EngineContext::Current().memory) return pool->Take(sizeClass);
    void* raw = ::operator new(sizeof(Header) + bytes);
    Header* h = static_cast<Header*>(raw);
    h->pool = nullptr;
    h->sizeClass = 0;
    return h + 1;
}

void ObjectMemory::Free(void* p) noexcept {
    if (!p) return;
    Header* h = static_cast<Header*>(p) - 1;
    if (h->pool) h->pool->Give(h);
    else ::operator delete(h);
}

void* ObjectMemory::Take(std::size_t sizeClass) {
    void* block;
    if (FreeBlock* b = free_[sizeClass]) {
        free_[sizeClass] = b->next;
        block = b;
    } else if (sizeClass >= kClasses) {
        block = ::operator new(sizeof(Header) + BlockBytes(sizeClass));
        ++bigBlocks_;
    } else {
        const std::size_t bytes = sizeof(Header) + sizeClass * kStep;
        if (std::size_t(end_ - next_) < bytes) {
            char* chunk = static_cast<char*>(::operator new(kChunkBytes));
            chunks_.push_back(chunk);
            next_ = chunk;
            end_ = chunk + kChunkBytes;
        }
        block = next_;
        next_ += bytes;
    }
    Header* h = static_cast<Header*>(block);
    h->pool = this;
    h->sizeClass = uint32_t(sizeClass);
    ++live_;
    SWELL_UNPOISON(h + 1, BlockBytes(sizeClass));
    return h + 1;
}

void ObjectMemory::Give(Header* h) noexcept {
    const std::size_t sizeClass = h->sizeClass;
    SWELL_POISON(h + 1, BlockBytes(sizeClass));
    FreeBlock* b = reinterpret_cast<FreeBlock*>(h);
    b->next = free_[sizeClass];
    free_[sizeClass] = b;
    if (--live_ == 0 && released_) delete this;
}

}  // namespace swell
