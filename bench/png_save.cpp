// Saving the share picture: our encoder against libpng with its default settings.
#include <png.h>

#include <cstdio>

#include "bench_pictures.h"
#include "bench_report.h"
#include "engine/image.h"

namespace {

engine::Image sharePicture() {
    static const bench::Picture picture = bench::sharePicture();
    return engine::Image{picture.width, picture.height, picture.pixels};
}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// libpng as most code calls it: no filter or compression choice, so adaptive filtering and
// zlib's default level.
std::vector<uint8_t> encodeWithLibpngDefaults(const engine::Image& image) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.pixels.data() + size_t(y) * image.width * 4);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

void BM_PngOurs(benchmark::State& state) {
    const engine::Image image = sharePicture();
    size_t size = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> png = image.encodePng();
        size = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_PngOurs)->Unit(benchmark::kMillisecond);

void BM_PngLibpngDefault(benchmark::State& state) {
    const engine::Image image = sharePicture();
    size_t size = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> png = encodeWithLibpngDefaults(image);
        size = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_PngLibpngDefault)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const auto times = bench::runAll(argc, argv);
    const engine::Image image = sharePicture();
    const std::vector<uint8_t> ours = image.encodePng();
    const std::vector<uint8_t> reference = encodeWithLibpngDefaults(image);
    if (engine::Image::decodePng(ours).pixels != image.pixels) {
        std::printf("our PNG does not decode to the picture\n");
        return 1;
    }
    if (!times.count("BM_PngOurs") || !times.count("BM_PngLibpngDefault")) return 0;
    std::printf("png ours/libpng: time %.3f, size %.3f\n",
                times.at("BM_PngOurs") / times.at("BM_PngLibpngDefault"),
                double(ours.size()) / double(reference.size()));
    return 0;
}
