// Feeds arbitrary text to the input-script reader; every command it accepts must read back
// the same from its own written form (numbers to the same float at least, as written).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const desktop::ParsedScript parsed =
        desktop::parseScript({reinterpret_cast<const char*>(data), size});
    if (parsed.error && !parsed.commands.empty()) __builtin_trap();
    for (const desktop::Command& command : parsed.commands) {
        const desktop::ParsedScript again = desktop::parseScript(desktop::formatCommand(command));
        if (again.error || again.commands.size() != 1) __builtin_trap();
        const desktop::Command& reread = again.commands.front();
        if (reread.op != command.op || reread.text != command.text ||
            reread.numbers.size() != command.numbers.size()) {
            __builtin_trap();
        }
        for (size_t i = 0; i < command.numbers.size(); ++i) {
            if (float(reread.numbers[i]) != float(command.numbers[i])) __builtin_trap();
        }
    }
    return 0;
}
