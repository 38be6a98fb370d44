// The preview's speed, side by side with its peers in one run, on generated 1080p, 4K and 8K
// pictures (screenshot-like and photo-like, RGBA) and a 5000 x 1 strip, encoded as PNG at
// start: libpng decoding alone, decode_png, the Mitchell shrink to the fitted size (both kernel
// sets), the plain double-precision shrink, stb_image_resize v1 and stb_image_resize2, the whole
// refresh of a picture from its file, and the peak heap use of each road against the decoded
// size. 8K RGBA is over the decoded limit and the strip fits to nothing: for those two the
// shrink alone runs, to the fitted size of 8K and to 770 x 1. Contenders take turns within each
// round; the figures are medians over the rounds. The first lines name the processor and the
// kernels the shrink picked on it.
// Usage: preview_bench [rounds], or preview_bench largest [rounds] for the largest pictures the
// limits accept (5 rounds unless given).
#include <png.h>
#if defined(__x86_64__) || defined(_M_X64)
#include <cpuid.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "peers.h"
#include "picture/mitchell.h"
#include "support/mitchell_reference.h"
#include "support/picture_corpus.h"
#include "support/png_writer.h"
#include "ui/ui.h"

namespace huebox::bench {
namespace {

struct Source {
    const std::uint8_t* data;
    std::size_t size, at;
};

void read_bytes(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    if (count > src->size - src->at) png_error(png, "truncated");
    std::memcpy(out, src->data + src->at, count);
    src->at += count;
}

// libpng alone, the same transforms, every row into one malloc'd buffer.
bool libpng_decode(const std::vector<std::uint8_t>& bytes) {
    Source src{bytes.data(), bytes.size(), 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::uint8_t* pixels = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(pixels);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, read_bytes);
    png_read_info(png, info);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t row = png_get_rowbytes(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    pixels = static_cast<std::uint8_t*>(std::malloc(row * height));
    for (int p = 0; p < passes; ++p)
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels + y * row, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(pixels);
    return true;
}

std::vector<std::uint8_t> encode(const Picture& p) {
    test::PngSpec shape{p.width, p.height,
                        p.has_alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, 8};
    const std::size_t row = std::size_t(p.width) * (p.has_alpha ? 4 : 3);
    for (int y = 0; y < p.height; ++y)
        shape.rows.emplace_back(p.pixels.begin() + long(y * row),
                                p.pixels.begin() + long((y + 1) * row));
    return test::make_png(shape);
}

double milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Contender {
    std::string name;
    std::function<void()> run;
    std::string peer;  // the contender this one is set against, or ""
    int every = 1;     // runs in every nth round only (the slow reference)
    std::vector<double> ms;
};

struct Case {
    std::string what;
    Picture picture;
    std::optional<Size> size = std::nullopt;  // the shrink's, where the fit gives none
};

void run_case(const Case& c, int rounds, const std::filesystem::path& folder) {
    const Picture& p = c.picture;
    const std::vector<std::uint8_t> bytes = encode(p);
    const std::string path = (folder / (c.what + ".png")).string();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    const std::optional<Size> fit = fit_size(p.width, p.height, preview_area);
    const Size size = c.size ? *c.size : *fit;
    const int w = size.width, h = size.height;
    // The roads from the file, where the file is one the preview shows at that size.
    const bool shown = fit && !c.size && picture_size_allowed(p.width, p.height, 4);
    const Platform& os = system_platform();
    const MitchellKernels* avx2 = mitchell_kernels_avx2();
    const bool stb2 = stb2_mitchell(p.pixels.data(), p.width, p.height, w, h);

    std::vector<Contender> all;
    all.push_back({"libpng decode alone", [&] { libpng_decode(bytes); }, "", 1, {}});
    if (shown)
        all.push_back({"decode_png", [&] { decode_png(bytes); }, "libpng decode alone", 1, {}});
    const std::string stb2_best = stb2 ? "stb_image_resize2, AVX2+FMA build" : "";
    if (avx2)
        all.push_back({"Mitchell shrink, AVX2 kernels",
                       [&] {
                           MitchellShrink s = mitchell_start(p.width, p.height, w, h, *avx2);
                           for (int y = 0; y < p.height; ++y)
                               mitchell_feed(s,
                                             &p.pixels[std::size_t(y) * std::size_t(p.width) * 4]);
                           mitchell_finish(s);
                       },
                       stb2_best,
                       1,
                       {}});
    all.push_back({"Mitchell shrink, SSE2 kernels",
                   [&] {
                       MitchellShrink s =
                           mitchell_start(p.width, p.height, w, h, mitchell_kernels_portable);
                       for (int y = 0; y < p.height; ++y)
                           mitchell_feed(s, &p.pixels[std::size_t(y) * std::size_t(p.width) * 4]);
                       mitchell_finish(s);
                   },
                   stb2 ? "stb_image_resize2, SSE2 build" : "",
                   1,
                   {}});
    all.push_back({"Mitchell shrink, plain double reference",
                   [&] { test::reference_mitchell(p, w, h); },
                   "",
                   5,
                   {}});
    all.push_back({"stb_image_resize v1 (Debian)",
                   [&] { stb_v1_mitchell(p.pixels.data(), p.width, p.height, w, h); },
                   "",
                   1,
                   {}});
    if (stb2) {
        all.push_back({"stb_image_resize2, SSE2 build",
                       [&] { stb2_mitchell(p.pixels.data(), p.width, p.height, w, h); },
                       "",
                       1,
                       {}});
        all.push_back({"stb_image_resize2, AVX2+FMA build",
                       [&] { stb2_avx2_mitchell(p.pixels.data(), p.width, p.height, w, h); },
                       "",
                       1,
                       {}});
    }
    if (shown)
        all.push_back({"whole refresh: read, decode, fit, shrink",
                       [&] { load_preview_picture(os, path, preview_area); },
                       "libpng decode alone",
                       1,
                       {}});

    for (int r = 0; r < rounds; ++r)
        for (Contender& k : all)
            if (r % k.every == 0) k.ms.push_back(milliseconds(k.run));

    const double decoded = double(p.width) * p.height * 4;
    std::printf("\n%s, %dx%d RGBA -> %dx%d, PNG %.2f MB (%.0f%% of decoded)\n", c.what.c_str(),
                p.width, p.height, w, h, double(bytes.size()) / 1e6,
                100.0 * double(bytes.size()) / decoded);
    std::printf("  %-44s %10s  %s\n", "work", "median ms", "ratio");
    for (const Contender& k : all) {
        std::string ratio;
        for (const Contender& peer : all)
            if (!k.peer.empty() && peer.name == k.peer) {
                char text[160];
                std::snprintf(text, sizeof text, "%.2fx %s", median(k.ms) / median(peer.ms),
                              peer.name.c_str());
                ratio = text;
            }
        std::printf("  %-44s %10.3f  %s\n", k.name.c_str(), median(k.ms), ratio.c_str());
    }
    if (!stb2)
        std::printf("  stb_image_resize2: skipped, ../shared/peers/stb_image_resize2.h absent\n");

    const std::vector<std::uint8_t> ours = shrink_mitchell(p, w, h).pixels;
    const std::vector<std::uint8_t> reference = test::reference_mitchell(p, w, h).pixels;
    if (shown)
        std::printf(
            "  refresh result equals the double reference's: %s\n",
            load_preview_picture(os, path, preview_area)->pixels == reference ? "yes" : "NO");
    else
        std::printf("  shrink result equals the double reference's: %s\n",
                    ours == reference ? "yes" : "NO");
    // The peers do the same work, not to the bit: how far their values are from ours.
    auto compare = [&](const char* name,
                       bool (*peer)(const std::uint8_t*, int, int, int, int, std::uint8_t*)) {
        std::vector<std::uint8_t> theirs(ours.size());
        if (!peer(p.pixels.data(), p.width, p.height, w, h, theirs.data())) return;
        int most = 0;
        std::size_t off = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const int d = std::abs(int(ours[i]) - int(theirs[i]));
            most = std::max(most, d);
            off += d > 1;
        }
        std::printf("  %s: values at most %d from ours, %.3f%% of them more than 1\n", name, most,
                    100.0 * double(off) / double(ours.size()));
    };
    compare("stb_image_resize v1", stb_v1_mitchell);
    if (stb2) compare("stb_image_resize2", stb2_mitchell);
    auto peak = [&](const std::function<void()>& work) {
        peak_reset();
        work();
        return double(peak_since_reset()) / decoded;
    };
    if (shown)
        std::printf(
            "  peak heap, times the decoded size: libpng alone %.2f, decode_png %.2f, whole "
            "refresh %.2f (from the file, read as it decodes)\n",
            peak([&] { libpng_decode(bytes); }), peak([&] { decode_png(bytes); }),
            peak([&] { load_preview_picture(os, path, preview_area); }));
    else
        std::printf("  peak heap, times the decoded size: the shrink alone %.2f\n",
                    peak([&] { shrink_mitchell(p, w, h); }));
}

// The processor's name as the system gives it, or as the processor does.
std::string processor_name() {
    std::FILE* f = std::fopen("/proc/cpuinfo", "r");
    char line[512];
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "model name", 10) == 0) {
            std::fclose(f);
            std::string name = std::strchr(line, ':') ? std::strchr(line, ':') + 2 : line;
            while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
            return name;
        }
    if (f) std::fclose(f);
#if defined(__x86_64__) || defined(_M_X64)
    unsigned int brand[12];
    if (__get_cpuid(0x80000000u, &brand[0], &brand[1], &brand[2], &brand[3]) &&
        brand[0] >= 0x80000004u) {
        for (unsigned int i = 0; i < 3; ++i)
            __get_cpuid(0x80000002u + i, &brand[4 * i], &brand[4 * i + 1], &brand[4 * i + 2],
                        &brand[4 * i + 3]);
        return std::string(reinterpret_cast<const char*>(brand), sizeof brand).c_str();
    }
#endif
    return "unknown";
}

// Flat panels and a few bars, like a large picture of little content: the cheapest to decode.
Picture flat_like(int width, int height, bool alpha) {
    const int channels = alpha ? 4 : 3;
    Picture p{width, height, alpha,
              std::vector<std::uint8_t>(std::size_t(width) * height * channels)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* at = &p.pixels[(std::size_t(y) * width + x) * channels];
            const bool bar = (y / 64) % 4 == 1 && (x / 512) % 3 != 2;
            at[0] = bar ? 200 : 30;
            at[1] = bar ? 200 : 40;
            at[2] = bar ? 220 : 60;
            if (alpha) at[3] = x < width / 2 ? 255 : 128;
        }
    return p;
}

// The largest pictures the limits accept, each refreshed whole from its file: the time of a
// refresh against libpng alone, and its peak heap against the decoded size.
void run_largest(int rounds, const std::filesystem::path& folder) {
    std::printf(
        "largest accepted pictures: %d rounds, medians; limits %lld px a side, %lld MiB "
        "decoded\n",
        rounds, static_cast<long long>(max_picture_side),
        static_cast<long long>(max_picture_bytes >> 20));
    const int rgb_height =
        int(std::min<std::int64_t>(max_picture_side, max_picture_bytes / (3 * max_picture_side)));
    const int rgba_height =
        int(std::min<std::int64_t>(max_picture_side, max_picture_bytes / (4 * max_picture_side)));
    struct Largest {
        const char* what;
        Picture picture;
    };
    const int side = int(max_picture_side);
    const Largest cases[] = {
        {"flat", flat_like(side, rgba_height, true)},
        {"screenshot-like", test::screenshot_like(side, rgba_height, true, 5)},
        {"photo-like", test::photo_like(side, rgba_height, true, 6)},
        {"flat", flat_like(side, rgb_height, false)},
        {"screenshot-like", test::screenshot_like(side, rgb_height, false, 7)},
        {"photo-like", test::photo_like(side, rgb_height, false, 8)},
    };
    const Platform& os = system_platform();
    std::printf("  %-36s %9s %12s %14s %9s\n", "picture", "PNG MB", "libpng ms", "refresh ms",
                "peak");
    for (const Largest& c : cases) {
        const Picture& p = c.picture;
        const std::vector<std::uint8_t> bytes = encode(p);
        const std::string path = (folder / "largest.png").string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        std::vector<double> alone, whole;
        for (int r = 0; r < rounds; ++r) {
            alone.push_back(milliseconds([&] { libpng_decode(bytes); }));
            whole.push_back(milliseconds([&] { load_preview_picture(os, path, preview_area); }));
        }
        const double decoded = double(p.width) * p.height * (p.has_alpha ? 4 : 3);
        peak_reset();
        const bool shown = load_preview_picture(os, path, preview_area).has_value();
        const double peak = double(peak_since_reset()) / decoded;
        char name[64];
        std::snprintf(name, sizeof name, "%dx%d %s %s", p.width, p.height,
                      p.has_alpha ? "RGBA" : "RGB", c.what);
        std::printf("  %-36s %9.2f %12.1f %9.1f %.2fx %8.2fx%s\n", name, double(bytes.size()) / 1e6,
                    median(alone), median(whole), median(whole) / median(alone), peak,
                    shown ? "" : " (not shown)");
        std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace huebox::bench

int main(int argc, char** argv) {
    using namespace huebox;
    const bool largest = argc > 1 && std::strcmp(argv[1], "largest") == 0;
    if (largest) --argc, ++argv;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : (largest ? 5 : 21);
    char folder_template[] = "/tmp/huebox-preview-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(folder_template);
    if (largest) {
        bench::run_largest(rounds, folder);
        std::filesystem::remove_all(folder);
        return 0;
    }
    std::printf("preview benchmark: %d rounds, one thread, medians\n", rounds);
    std::printf("processor: %s\n", bench::processor_name().c_str());
    std::printf("Mitchell shrink kernels picked: %s\n",
                &mitchell_kernels() == mitchell_kernels_avx2() ? "AVX2+FMA" : "SSE2");
    const bench::Case cases[] = {
        {"1080p screenshot-like", test::screenshot_like(1920, 1080, true, 1)},
        {"1080p photo-like", test::photo_like(1920, 1080, true, 2)},
        {"4K screenshot-like", test::screenshot_like(3840, 2160, true, 3)},
        {"4K photo-like", test::photo_like(3840, 2160, true, 4)},
        {"8K screenshot-like", test::screenshot_like(7680, 4320, true, 9)},
        {"8K photo-like", test::photo_like(7680, 4320, true, 10)},
        {"5000x1 strip", test::photo_like(5000, 1, true, 11), Size{770, 1}},
    };
    for (const bench::Case& c : cases) bench::run_case(c, rounds, folder);
    std::filesystem::remove_all(folder);
}
