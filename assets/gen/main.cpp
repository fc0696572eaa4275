// asset_generator OUTDIR [--only NAME] [--list]: writes every registered picture as a PNG,
// and with all of them the list of their sizes.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "registry.h"

namespace {

namespace fs = std::filesystem;

// Names are joined to OUTDIR with the path operator /, where a separator or ".." could lead out of
// that folder and an absolute name would replace it altogether.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name != "." && name != "..";
}

// Cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA.
std::vector<unsigned char> straightRgba(cairo_surface_t* surface) {
    // Finishes any pending drawing, which cairo requires before the pixels are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    // Cairo may pad its rows, so the source steps by stride, while the output is packed at exactly
    // w * 4 bytes a row.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        unsigned char* out = rgba.data() + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            // Reading the pixel as one 32-bit value keeps the shifts below right on either byte
            // order.
            const uint32_t p = row[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Alpha 0 would divide by zero, and alpha 255 needs no change. Otherwise the division
            // is rounded: alpha 128 with red 64 gives (16320 + 64) / 128 = 128. The min keeps a
            // channel larger than its alpha within a byte.
            if (a != 0 && a != 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            out[x * 4 + 0] = static_cast<unsigned char>(r);
            out[x * 4 + 1] = static_cast<unsigned char>(g);
            out[x * 4 + 2] = static_cast<unsigned char>(b);
            out[x * 4 + 3] = static_cast<unsigned char>(a);
        }
    }
    return rgba;
}

// Writes through a temporary name so a failed run never leaves a half-written picture.
void writePng(const fs::path& path, int w, int h, const std::vector<unsigned char>& rgba) {
    // The temporary sits in the target's own folder, so the rename at the end stays on one file
    // system.
    const fs::path temp = path.string() + ".part";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot create " + temp.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // With no handlers given, libpng reports an error by jumping back to this setjmp, so one
    // cleanup serves both failed creation and failed writing. Don't create objects with
    // destructors between here and the end of the writing: the jump would skip them.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        fs::remove(temp);
        throw std::runtime_error("cannot encode " + path.string());
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba.data() + size_t(y) * w * 4));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing writes out the last buffered bytes, so a full disk may only show here; it has to
    // succeed before the rename.
    if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + temp.string());
    fs::rename(temp, path);
}

// "WIDTH HEIGHT NAME" a line, sorted by name: the engine's placeholder for a picture that
// cannot be read takes its size from here, so the picture's control keeps its touch box.
void writeSizes(const fs::path& path, std::vector<const gen::Picture*> chosen) {
    // The vector came by value, so this sort leaves the caller's order alone.
    std::sort(chosen.begin(), chosen.end(),
              [](const gen::Picture* a, const gen::Picture* b) { return a->name < b->name; });
    const fs::path temp = path.string() + ".part";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const gen::Picture* p : chosen)
            out << p->width << " " << p->height << " " << p->name << "\n";
        if (!out.flush()) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, path);
}

// Runs on several threads at once. Each call has its own surface and context, and failures leave
// as exceptions for the worker to collect.
void render(const gen::Picture& picture, const fs::path& outDir) {
    // At the upper limit a picture takes 8192 * 8192 * 4 bytes, which is 256 MiB.
    if (picture.width <= 0 || picture.height <= 0 || picture.width > 8192 || picture.height > 8192)
        throw std::runtime_error("bad size " + std::to_string(picture.width) + "x" +
                                 std::to_string(picture.height));
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    cairo_t* cr = cairo_create(surface);
    try {
        picture.draw(cr);
    } catch (...) {
        // Cairo's handles are plain C pointers, so they must be released by hand before the
        // exception goes on.
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw;
    }
    // A cairo context keeps its first error and ignores later drawing, so one check covers the
    // whole picture, and a failed surface creation too. Read it before the context is destroyed.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(status));
    }
    const std::vector<unsigned char> rgba = straightRgba(surface);
    cairo_surface_destroy(surface);
    writePng(outDir / picture.name, picture.width, picture.height, rgba);
}

int usage() {
    std::cerr << "usage: asset_generator OUTDIR [--only NAME]\n"
                 "       asset_generator --list\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::vector<gen::Picture>& all = gen::pictures();

    std::map<std::string, int> seen;
    bool broken = false;
    for (const gen::Picture& p : all) {
        // Comparing with 2 reports a name once, however often it is repeated. Duplicates must stop
        // the run, as two workers could write the same temporary file.
        if (++seen[p.name] == 2) {
            std::cerr << "asset_generator: picture \"" << p.name << "\" is registered twice\n";
            broken = true;
        }
        if (!isPlainFileName(p.name)) {
            std::cerr << "asset_generator: \"" << p.name << "\" is not a plain file name\n";
            broken = true;
        }
    }
    // Stops only after the whole registry is checked, so one run shows all bad names; this applies
    // to --list as well.
    if (broken) return 1;

    if (args.size() == 1 && args[0] == "--list") {
        // The map's keys come out sorted.
        for (const auto& [name, count] : seen) std::cout << name << "\n";
        return 0;
    }
    if (args.empty() || args[0].rfind("--", 0) == 0) return usage();
    const fs::path outDir = args[0];
    std::string only;
    if (args.size() == 3 && args[1] == "--only")
        only = args[2];
    else if (args.size() != 1)
        return usage();

    // Holds pointers into the registry's vector, which must not change while the workers run.
    std::vector<const gen::Picture*> chosen;
    for (const gen::Picture& p : all)
        if (only.empty() || p.name == only) chosen.push_back(&p);
    if (!only.empty() && chosen.empty()) {
        std::cerr << "asset_generator: no picture named \"" << only << "\"\n";
        return 1;
    }
    // Big pictures first so the pool finishes together.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const gen::Picture* a, const gen::Picture* b) {
                         // Compares areas: 1024 x 768 (786432) goes before 560 x 620 (347200).
                         // Equal areas keep their registered order.
                         return long(a->width) * a->height > long(b->width) * b->height;
                     });

    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::cerr << "asset_generator: cannot create " << outDir << ": " << ec.message() << "\n";
        return 1;
    }
    FcInit();  // load the font configuration once, before the workers share it

    std::atomic<size_t> next{0};
    std::mutex failuresLock;
    std::vector<std::string> failures;
    auto worker = [&] {
        // The atomic increment gives each index to exactly one worker. With three pictures and two
        // workers, 0 to 2 are drawn, and 3 and 4 end the loops.
        for (size_t i = next++; i < chosen.size(); i = next++) {
            try {
                render(*chosen[i], outDir);
            } catch (const std::exception& e) {
                // An exception leaving a thread would end the program, so it becomes a message
                // here and the worker takes the next picture.
                std::lock_guard<std::mutex> lock(failuresLock);
                failures.push_back(chosen[i]->name + ": " + e.what());
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Sixteen cores and twenty pictures give 8 threads; a single picture gives 1.
    const unsigned threads = std::min({cores, 8u, unsigned(chosen.size())});
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    // The workers use main's locals by reference, so all must finish before these go away, and
    // before failures is read without its lock.
    for (std::thread& t : pool) t.join();

    if (!failures.empty()) {
        // Workers finish in varying order; sorting keeps the report the same from run to run.
        std::sort(failures.begin(), failures.end());
        for (const std::string& f : failures) std::cerr << "asset_generator: " << f << "\n";
        return 1;
    }
    // After --only, the list would hold a single picture and replace the full one.
    if (only.empty()) {
        try {
            writeSizes(outDir / "picture-sizes.txt", chosen);
        } catch (const std::exception& e) {
            std::cerr << "asset_generator: " << e.what() << "\n";
            return 1;
        }
    }
    std::cout << "asset_generator: wrote " << chosen.size() << " pictures to " << outDir.string()
              << "\n";
    return 0;
}
