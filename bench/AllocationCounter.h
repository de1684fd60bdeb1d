// Counts heap allocations in a benchmark executable: include in exactly one source file
// of the executable (it replaces the global operator new).
// - Allocations() counts every operator new since the start.
// - TraceInto(k) also records where each allocation comes from (its call stack), into table
//   k (0..kTables-1) until TraceInto(-1); PrintTopSites(k) names the busiest stacks through
//   addr2line. Recording takes no heap memory of its own: the tables are fixed arrays, and a
//   stack that does not fit any more is counted as lost.
#pragma once
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace swell::bench {
inline std::atomic<long long> g_allocations{0};
inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

constexpr int kTables = 3, kSites = 4096, kDepth = 14;
struct AllocSite {
    void* frames[kDepth];
    int depth = 0;
    long long count = 0;
    long long bytes = 0;
};
struct AllocTable {
    AllocSite sites[kSites];
    long long lost = 0;
};
inline AllocTable g_tables[kTables];
inline int g_traceTable = -1;
inline thread_local bool t_inTrace = false;

inline void TraceInto(int table) {
    if (table >= 0) {   // the first backtrace loads the unwinder (which allocates): do it now
        void* f[2];
        t_inTrace = true;
        backtrace(f, 2);
        t_inTrace = false;
    }
    g_traceTable = table;
}

inline void RecordAllocation(std::size_t bytes) {
    t_inTrace = true;
    void* f[kDepth + 2];
    const int n = backtrace(f, kDepth + 2) - 2;   // drop this function and operator new
    void** frames = f + 2;
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < n; ++i) h = (h ^ uint64_t(reinterpret_cast<uintptr_t>(frames[i]))) * 1099511628211ull;
    AllocTable& t = g_tables[g_traceTable];
    for (int probe = 0; probe < kSites; ++probe) {
        AllocSite& s = t.sites[(h + uint64_t(probe)) % kSites];
        if (s.count == 0) {
            s.depth = std::max(n, 0);
            std::memcpy(s.frames, frames, sizeof(void*) * size_t(s.depth));
        } else if (s.depth != n || std::memcmp(s.frames, frames, sizeof(void*) * size_t(n)) != 0) {
            continue;
        }
        ++s.count;
        s.bytes += static_cast<long long>(bytes);
        t_inTrace = false;
        return;
    }
    ++t.lost;
    t_inTrace = false;
}

// A demangled frame made short: no argument lists or template arguments, paths cut to the
// file name, library frames (std::, __gnu_cxx::) left out.
inline std::string ShortFrame(const std::string& frame) {
    std::string out;
    int depth = 0;
    const auto at = frame.find(" at ");
    const std::string fn = frame.substr(0, at);
    for (size_t i = 0; i < fn.size(); ++i) {
        const char c = fn[i];
        if (fn.compare(i, 21, "(anonymous namespace)") == 0 && depth == 0) { out += "(anon)"; i += 20; continue; }
        if (c == '<' || c == '(') ++depth;
        else if ((c == '>' || c == ')') && depth > 0) --depth;
        else if (depth == 0) out += c;
    }
    if (at != std::string::npos) {
        std::string where = frame.substr(at + 4);
        if (const auto slash = where.rfind('/'); slash != std::string::npos) where = where.substr(slash + 1);
        if (const auto sp = where.find(' '); sp != std::string::npos) where = where.substr(0, sp);
        out += " " + where;
    }
    return out;
}
inline bool IsLibraryFrame(const std::string& f) {
    return f.rfind("std::", 0) == 0 || f.rfind("__gnu_cxx::", 0) == 0 || f.rfind("operator new", 0) == 0 ||
           f.rfind("void std::", 0) == 0;
}

// Each return address as "function file:line", inlined callers joined by " < "; addr2line
// runs once per module for all of them.
inline std::vector<std::string> Symbolize(const std::vector<void*>& pcs) {
    std::vector<std::string> out(pcs.size(), "?");
    std::vector<std::pair<std::string, std::vector<size_t>>> modules;
    std::vector<uintptr_t> offsets(pcs.size());
    for (size_t i = 0; i < pcs.size(); ++i) {
        Dl_info info{};
        void* pc = static_cast<char*>(pcs[i]) - 1;   // a return address points after the call
        if (!dladdr(pc, &info) || !info.dli_fname) continue;
        offsets[i] = uintptr_t(static_cast<char*>(pc) - static_cast<char*>(info.dli_fbase));
        auto m = std::find_if(modules.begin(), modules.end(), [&](auto& e) { return e.first == info.dli_fname; });
        if (m == modules.end()) m = modules.insert(modules.end(), {info.dli_fname, {}});
        m->second.push_back(i);
    }
    for (auto& [module, which] : modules) {
        std::string list = "/tmp/swell-alloc-pcs.txt";
        if (FILE* f = std::fopen(list.c_str(), "w")) {
            for (size_t i : which) std::fprintf(f, "%#lx\n", static_cast<unsigned long>(offsets[i]));
            std::fclose(f);
        }
        const std::string cmd = "addr2line -a -C -f -i -p -e '" + module + "' < " + list + " 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) continue;
        char buf[8192];
        size_t k = 0;
        long current = -1;
        while (std::fgets(buf, sizeof buf, p)) {
            std::string s(buf);
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
            if (s.rfind("0x", 0) == 0) {   // "0x...: function at file:line" starts an address
                current = k < which.size() ? long(which[k++]) : -1;
                s = s.substr(s.find(": ") + 2);
                if (current >= 0) out[size_t(current)].clear();
            } else if (const auto inl = s.find("(inlined by) "); inl != std::string::npos) {
                s = s.substr(inl + 13);
            }
            if (current < 0 || IsLibraryFrame(s)) continue;
            std::string& line = out[size_t(current)];
            line += (line.empty() ? "" : " < ") + ShortFrame(s);
        }
        pclose(p);
        std::remove(list.c_str());
    }
    return out;
}

// The `top` stacks of table k with the most allocations, each with up to `frames` frames of
// our own code, then the same allocations summed by their first frame of our own code.
inline void PrintTopSites(int table, const char* title, int top = 12, int frames = 6) {
    AllocTable& t = g_tables[table];
    std::vector<const AllocSite*> used;
    long long total = 0;
    for (const AllocSite& s : t.sites)
        if (s.count) {
            used.push_back(&s);
            total += s.count;
        }
    std::sort(used.begin(), used.end(), [](auto* a, auto* b) { return a->count > b->count; });
    std::vector<void*> pcs;
    for (const AllocSite* s : used) pcs.insert(pcs.end(), s->frames, s->frames + s->depth);
    const std::vector<std::string> names = Symbolize(pcs);
    std::printf("== %s: %lld allocations from %zu stacks (%lld not recorded)\n", title, total, used.size(), t.lost);
    std::vector<std::pair<std::string, long long>> bySource;
    size_t at = 0;
    for (size_t i = 0; i < used.size(); ++i) {
        const AllocSite& s = *used[i];
        if (int(i) < top) std::printf("%7lld x (%lld bytes)\n", s.count, s.bytes);
        int shown = 0;
        std::string source;
        for (int f = 0; f < s.depth; ++f) {
            const std::string& n = names[at + size_t(f)];
            if (n.empty()) continue;
            if (source.empty()) source = n.substr(0, n.find(" < "));
            if (int(i) < top && shown++ < frames) std::printf("          %s\n", n.c_str());
        }
        at += size_t(s.depth);
        auto b = std::find_if(bySource.begin(), bySource.end(), [&](auto& e) { return e.first == source; });
        if (b == bySource.end()) bySource.push_back({source, s.count});
        else b->second += s.count;
    }
    std::sort(bySource.begin(), bySource.end(), [](auto& a, auto& b) { return a.second > b.second; });
    std::printf("-- by first frame of our own code:\n");
    for (size_t i = 0; i < bySource.size() && int(i) < top * 2; ++i)
        std::printf("%7lld  %s\n", bySource[i].second, bySource[i].first.c_str());
}
}  // namespace swell::bench

void* operator new(std::size_t n) {
    swell::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (swell::bench::g_traceTable >= 0 && !swell::bench::t_inTrace) swell::bench::RecordAllocation(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    swell::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (swell::bench::g_traceTable >= 0 && !swell::bench::t_inTrace) swell::bench::RecordAllocation(n);
    const std::size_t align = std::max(std::size_t(a), sizeof(void*));
    if (void* p = std::aligned_alloc(align, (std::max<std::size_t>(n, 1) + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
