#include "engine/image.h"

#include <libdeflate.h>
#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

namespace {

// Pictures larger than this are refused rather than allocated.
constexpr uint32_t kMaxSide = 16384;
constexpr size_t kMaxPixels = size_t(8192) * 8192;

struct SpngContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

void appendBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void appendChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    appendBigEndian(out, uint32_t(size));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    appendBigEndian(out, libdeflate_crc32(0, out.data() + typeAt, size + 4));
}

// Sub filter (each byte minus the byte one pixel to the left). The game's pictures are flat
// artwork: runs of one colour become runs of zeros that deflate turns into long matches.
// libpng's default tries all five filters on every row and keeps the best; on such pictures
// that costs several passes per row for a few percent of size.
void filterRowSub(const uint8_t* row, uint8_t* out, size_t bytes) {
    out[0] = Image::kPngFilterType;
    ++out;
    std::memcpy(out, row, std::min<size_t>(bytes, 4));
    size_t i = 4;
    typedef uint8_t Bytes16 __attribute__((vector_size(16)));
    for (; i + 16 <= bytes; i += 16) {
        Bytes16 here, left;
        std::memcpy(&here, row + i, 16);
        std::memcpy(&left, row + i - 4, 16);
        const Bytes16 difference = here - left;
        std::memcpy(out + i, &difference, 16);
    }
    for (; i < bytes; ++i) out[i] = uint8_t(row[i] - row[i - 4]);
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// The zlib stream of the filtered rows; empty on failure. libdeflate compresses the whole
// buffer at once, faster than zlib at a smaller size.
std::vector<uint8_t> deflateFiltered(const Image& image) {
    const size_t rowBytes = size_t(image.width) * 4;
    // Left uninitialised: every byte is written by the filter, and zeroing would cost as much.
    const size_t filteredBytes = (rowBytes + 1) * size_t(image.height);
    std::unique_ptr<uint8_t[]> filtered(new uint8_t[filteredBytes]);
    for (int y = 0; y < image.height; ++y) {
        filterRowSub(image.pixels.data() + rowBytes * size_t(y),
                     filtered.get() + (rowBytes + 1) * size_t(y), rowBytes);
    }
    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(Image::kPngDeflateLevel));
    if (!compressor) return {};
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filteredBytes);
    std::unique_ptr<uint8_t[]> out(new uint8_t[bound]);
    const size_t written =
        libdeflate_zlib_compress(compressor.get(), filtered.get(), filteredBytes, out.get(), bound);
    return std::vector<uint8_t>(out.get(), out.get() + written);
}

}  // namespace

Image Image::decodePng(const std::vector<uint8_t>& bytes) {
    Image image;
    if (bytes.empty()) return image;
    std::unique_ptr<spng_ctx, SpngContextDeleter> ctx(spng_ctx_new(0));
    if (!ctx) return image;
    spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
    spng_set_chunk_limits(ctx.get(), 1 << 24, 1 << 26);
    if (spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) != 0) return image;

    spng_ihdr header{};
    if (spng_get_ihdr(ctx.get(), &header) != 0) return image;
    if (header.width == 0 || header.height == 0 ||
        size_t(header.width) * header.height > kMaxPixels) {
        return image;
    }
    size_t size = 0;
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0) return image;
    std::vector<uint8_t> pixels(size);
    if (spng_decode_image(ctx.get(), pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) {
        return image;
    }
    image.width = int(header.width);
    image.height = int(header.height);
    image.pixels = std::move(pixels);
    return image;
}

std::vector<uint8_t> Image::encodePng() const {
    if (isEmpty() || pixels.size() != size_t(width) * height * 4) return {};
    const std::vector<uint8_t> compressed = deflateFiltered(*this);
    if (compressed.empty()) return {};

    std::vector<uint8_t> out;
    out.reserve(compressed.size() + 64);
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    appendBigEndian(header, uint32_t(width));
    appendBigEndian(header, uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive, no interlace
    appendChunk(out, "IHDR", header.data(), header.size());
    appendChunk(out, "IDAT", compressed.data(), compressed.size());
    appendChunk(out, "IEND", nullptr, 0);
    return out;
}

Image Image::loadPngFile(const std::string& path) {
    const auto bytes = Files::instance().readFile(path);
    if (!bytes) {
        log(kEngineTag, "cannot read picture %s", path.c_str());
        return {};
    }
    Image image = decodePng(*bytes);
    if (image.isEmpty()) log(kEngineTag, "cannot decode picture %s", path.c_str());
    return image;
}

bool Image::savePngFile(const std::string& path) const {
    const std::vector<uint8_t> bytes = encodePng();
    if (bytes.empty()) {
        log(kEngineTag, "cannot encode picture %s", path.c_str());
        return false;
    }
    return Files::instance().writeFileAtomically(path, bytes);  // logs its own failures
}

Image Image::fromTexture(const Texture& texture) {
    Image image;
    if (texture.isEmpty()) return image;
    image.width = texture.width();
    image.height = texture.height();
    const size_t rowBytes = size_t(image.width) * 4;
    image.pixels.resize(rowBytes * image.height);
    for (int y = 0; y < image.height; ++y) {
        const int from = texture.rowsBottomUp() ? image.height - 1 - y : y;
        std::memcpy(image.pixels.data() + rowBytes * y, texture.pixels() + rowBytes * from,
                    rowBytes);
    }
    return image;
}

}  // namespace engine
