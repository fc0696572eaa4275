// Saving the pictures the game writes: our encoder against libpng at its defaults and
// against libpng at our filter and compression level.
#include <png.h>

#include <cstdio>
#include <tuple>

#include "BenchScenes.h"
#include "bench_report.h"
#include "engine/image.h"

namespace {

using engine::Image;

// The pictures are loaded once, on first use, and shared by the checks, the benchmarks and the
// size totals. That first use is in main's checks, before any timing, so loading is not measured.
// Main first proves that each picture exists and survives our encoder unchanged, then times the
// three encoders, and finally encodes again, untimed, to compare sizes.
const std::vector<bench::SavedPicture>& pictures() {
    static const std::vector<bench::SavedPicture> saved = bench::savedPictures();
    return saved;
}

// Called by libpng for each piece of output; the io pointer is the vector handed to
// png_set_write_fn, so the pieces join up in order.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// libpng as most code calls it (adaptive filters, zlib's default level), or with our
// encoder's single filter and level.
std::vector<uint8_t> encodeWithLibpng(const Image& image, bool ourSettings) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so it has to be set before the
    // writing calls. A failed encode frees both structs and returns an empty vector.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    if (ourSettings) {
        // Filter type 1 is Sub in the PNG format. If the encoder's filter changes, the build stops
        // here rather than comparing different settings.
        static_assert(Image::kPngFilterType == 1, "our filter is Sub");
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_compression_level(png, Image::kPngDeflateLevel);
    }
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        // Rows are tightly packed at four bytes a pixel: in a picture 100 wide, row 2 starts at
        // byte 800.
        png_write_row(png, image.pixels.data() + size_t(y) * image.width * 4);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Every picture once per iteration; the bytes they take in all.
template <class Encode>
void encodeAll(benchmark::State& state, Encode encode) {
    size_t bytes = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the size of one set of pictures however many
        // iterations run.
        bytes = 0;
        for (const bench::SavedPicture& p : pictures()) {
            const std::vector<uint8_t> png = encode(p.image);
            bytes += png.size();
            benchmark::DoNotOptimize(png.data());
        }
    }
    state.counters["bytes"] = double(bytes);
}

void BM_PngOurs(benchmark::State& state) {
    encodeAll(state, [](const Image& image) { return image.encodePng(); });
}
// The function's name becomes the benchmark's name, which main looks up as a string; rename both
// together.
BENCHMARK(BM_PngOurs)->Unit(benchmark::kMillisecond);

void BM_PngLibpngDefault(benchmark::State& state) {
    encodeAll(state, [](const Image& image) { return encodeWithLibpng(image, false); });
}
BENCHMARK(BM_PngLibpngDefault)->Unit(benchmark::kMillisecond);

void BM_PngLibpngSame(benchmark::State& state) {
    encodeAll(state, [](const Image& image) { return encodeWithLibpng(image, true); });
}
BENCHMARK(BM_PngLibpngSame)->Unit(benchmark::kMillisecond);

// When ours is true the second argument has no effect.
size_t totalBytes(bool ours, bool ourSettings) {
    size_t bytes = 0;
    for (const bench::SavedPicture& p : pictures()) {
        bytes += (ours ? p.image.encodePng() : encodeWithLibpng(p.image, ourSettings)).size();
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    for (const bench::SavedPicture& p : pictures()) {
        if (p.image.isEmpty()) {
            std::printf("the game wrote no %s\n", p.name.c_str());
            return 1;
        }
        // The comparison is exact, pixel byte for pixel byte, so an encoder that loses data ends
        // the program before its speed is reported.
        if (Image::decodePng(p.image.encodePng()).pixels != p.image.pixels) {
            std::printf("our PNG of the %s does not decode to the picture\n", p.name.c_str());
            return 1;
        }
    }
    const auto times = bench::runAll(argc, argv);
    const double ours = double(totalBytes(true, false));
    for (const auto& [label, name, ourSettings] :
         {std::tuple{"libpng-default", "BM_PngLibpngDefault", false},
          std::tuple{"libpng-same", "BM_PngLibpngSame", true}}) {
        // A filter on the command line may skip a benchmark; its ratio is then left out, and the
        // at() calls below can't throw.
        if (!times.count("BM_PngOurs") || !times.count(name)) continue;
        // Below 1 means ours is faster or smaller: 10 ms against 20 ms prints 0.500.
        std::printf("png ours/%s: time %.3f, size %.3f\n", label,
                    times.at("BM_PngOurs") / times.at(name),
                    ours / double(totalBytes(false, ourSettings)));
    }
    return 0;
}
