#include "host_log.h"

namespace desktop {
namespace {

std::string format(std::string_view tag, std::string_view line) {
    std::string text;
    text.reserve(tag.size() + line.size() + 3);
    text.append("[").append(tag).append("] ").append(line);
    return text;
}

}  // namespace

HostLog::HostLog(std::FILE* out) : out_(out) {}

void HostLog::write(std::string_view tag, std::string_view line) {
    std::string text = format(tag, line);
    std::lock_guard lock(mutex_);
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
    if (keep_) kept_.push_back(std::move(text));
}

void HostLog::keepLines(bool keep) {
    std::lock_guard lock(mutex_);
    keep_ = keep;
    if (!keep) kept_.clear();
}

std::optional<std::string> HostLog::find(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const std::string& line : kept_)
        if (line.find(text) != std::string::npos) return line;
    return std::nullopt;
}

std::optional<std::string> HostLog::take(std::string_view text) {
    std::lock_guard lock(mutex_);
    for (auto line = kept_.begin(); line != kept_.end(); ++line) {
        if (line->find(text) == std::string::npos) continue;
        std::string taken = std::move(*line);
        kept_.erase(kept_.begin(), line + 1);
        return taken;
    }
    return std::nullopt;
}

std::vector<std::string> HostLog::lines() const {
    std::lock_guard lock(mutex_);
    return kept_;
}

}  // namespace desktop
