// The process's malloc family, forwarding to glibc's own and counting the usable size of every
// block in use.
#include "alloc_count.h"

#include <malloc.h>

#include <cerrno>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

std::size_t in_use = 0, peak = 0, base = 0;

void* counted(void* p) {
    if (p) {
        in_use += malloc_usable_size(p);
        if (in_use > peak) peak = in_use;
    }
    return p;
}

void uncount(void* p) {
    if (p) in_use -= malloc_usable_size(p);
}

}  // namespace

extern "C" {
void* malloc(std::size_t n) { return counted(__libc_malloc(n)); }
void* calloc(std::size_t n, std::size_t size) { return counted(__libc_calloc(n, size)); }
void* realloc(void* p, std::size_t n) {
    uncount(p);
    void* q = __libc_realloc(p, n);
    if (!q && p && n) {
        counted(p);  // the old block stays
        return nullptr;
    }
    return counted(q);
}
void free(void* p) {
    uncount(p);
    __libc_free(p);
}
void* memalign(std::size_t align, std::size_t n) { return counted(__libc_memalign(align, n)); }
void* aligned_alloc(std::size_t align, std::size_t n) { return memalign(align, n); }
int posix_memalign(void** out, std::size_t align, std::size_t n) {
    void* p = memalign(align, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace huebox::bench {

void peak_reset() {
    base = in_use;
    peak = in_use;
}

std::size_t peak_since_reset() { return peak - base; }

}  // namespace huebox::bench
