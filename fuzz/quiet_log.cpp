// Every fuzz target runs with logging silenced: readers log one line per rejected input, which
// would drown the fuzzer's own output.
#include <memory>
#include <string_view>

#include "engine/log.h"

namespace {

class QuietSink : public engine::LogSink {
public:
    void write(std::string_view, std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::LogSink::install(std::make_shared<QuietSink>());
    return 0;
}
