// Feeds arbitrary bytes to the text atlas reader.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/log.h"
#include "skeleton/skeleton_data.h"

namespace {

class QuietSink : public engine::LogSink {
public:
    void write(std::string_view, std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink(std::make_shared<QuietSink>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::skeleton::readAtlas({data, size}, "fuzz.atlas");
    return 0;
}
