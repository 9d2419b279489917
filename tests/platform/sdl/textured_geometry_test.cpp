#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/sdl/textured_geometry.h"

namespace {

// SDL's large blocks (a texture's pixels) end right before a page that
// cannot be read, so a read past their end is a crash, whichever allocator
// the tests run under; small ones go to SDL's own functions.
struct GuardedBlocks {
    static constexpr std::size_t kLarge = 64 << 10;
    static inline SDL_malloc_func malloc_;
    static inline SDL_calloc_func calloc_;
    static inline SDL_realloc_func realloc_;
    static inline SDL_free_func free_;
    // Block start -> (mapping, mapping's length, block's size).
    struct Mapping {
        void* base;
        std::size_t length;
        std::size_t size;
    };
    static inline std::map<void*, Mapping> blocks;

    static void* Malloc(std::size_t size) {
        if (size < kLarge) return malloc_(size);
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t length = (size + 16 + page - 1) / page * page + page;
        void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) return nullptr;
        mprotect(static_cast<char*>(base) + length - page, page, PROT_NONE);
        // 16-byte aligned, ending within 16 bytes of the guard page.
        void* block = static_cast<char*>(base) + (length - page - size) / 16 * 16;
        blocks[block] = {base, length, size};
        return block;
    }
    static void* Calloc(std::size_t n, std::size_t size) {
        if (n * size < kLarge) return calloc_(n, size);
        void* p = Malloc(n * size);
        if (p) std::memset(p, 0, n * size);
        return p;
    }
    static void Free(void* p) {
        auto it = blocks.find(p);
        if (it == blocks.end()) return free_(p);
        munmap(it->second.base, it->second.length);
        blocks.erase(it);
    }
    static void* Realloc(void* p, std::size_t size) {
        auto it = blocks.find(p);
        if (it == blocks.end() && size < kLarge) return realloc_(p, size);
        void* q = Malloc(size);
        if (q && p) {
            const std::size_t old = it == blocks.end() ? size : std::min(size, it->second.size);
            std::memcpy(q, p, old);
        }
        if (q) Free(p);
        return q;
    }

    GuardedBlocks() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
    }
    ~GuardedBlocks() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
};

// A large turned picture drawn by the software renderer reads no pixel
// outside its texture: a tilted banner over the machine, as the game draws it
// at 1920 x 1080, read rows before its pixels.
TEST(TexturedGeometry, ATurnedPictureReadsNoPixelBeyondItsTexture) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    {
        GuardedBlocks guarded;
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        for (int w = 1570; w < 1590; ++w) {
            SDL_Texture* texture =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, 737);
            ASSERT_NE(texture, nullptr) << SDL_GetError();
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(texture, 200);
            // Tilted a little, its corners on the texture's far edges.
            SDL_Vertex v[4] = {{{375.476318f, 831.017822f}, {255, 255, 255, 255}, {0.f, 1.f}},
                               {{346.168213f, 271.785278f}, {255, 255, 255, 255}, {0.f, 0.f}},
                               {{1544.52368f, 208.982178f}, {255, 255, 255, 255}, {1.f, 0.f}},
                               {{1573.83179f, 768.214722f}, {255, 255, 255, 255}, {1.f, 1.f}}};
            const int indices[6] = {0, 1, 2, 2, 3, 0};
            Platform::RenderTexturedGeometry(renderer, texture, v, 4, indices, 6);
            SDL_DestroyTexture(texture);
        }
        SDL_DestroyRenderer(renderer);
        EXPECT_TRUE(GuardedBlocks::blocks.empty());
    }
    SDL_FreeSurface(target);
}

}  // namespace
