/*
 * Each line written is formatted, printed and numbered under one mutex, then filed in two queues.
 * The first holds lines with a text still looked for, the second the last few lines whatever they
 * say. Taking a line moves a mark to its number, and the counts and recent lines reported are
 * those past that mark.
 */
#include "host_log.h"

#include <algorithm>

namespace desktop {
namespace {

constexpr size_t kRecentLines = 5;

// The 3 reserved beyond both lengths are the two brackets and the space.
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
    ++written_;
    // Copied here before the next statement moves the text out.
    if (looksFor(text)) kept_.push_back({written_, text});
    recent_.push_back({written_, std::move(text)});
    if (recent_.size() > kRecentLines) recent_.pop_front();
}

void HostLog::lookFor(std::set<std::string> texts) {
    std::lock_guard lock(mutex_);
    texts_ = std::move(texts);
    kept_.clear();
}

void HostLog::stopLookingFor(const std::string& text) {
    std::lock_guard lock(mutex_);
    texts_.erase(text);
    // A line stays if another remaining text matches it.
    std::erase_if(kept_, [&](const Line& line) { return !looksFor(line.text); });
}

std::optional<std::string> HostLog::find(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const Line& line : kept_)
        if (line.text.find(text) != std::string::npos) return line.text;
    return std::nullopt;
}

std::optional<std::string> HostLog::take(std::string_view text) {
    std::lock_guard lock(mutex_);
    for (auto line = kept_.begin(); line != kept_.end(); ++line) {
        if (line->text.find(text) == std::string::npos) continue;
        std::string taken = std::move(line->text);
        taken_ = line->number;
        // Earlier kept lines go too: with 3, 7 and 9 kept, taking 7 leaves 9.
        kept_.erase(kept_.begin(), line + 1);
        return taken;
    }
    return std::nullopt;
}

unsigned long HostLog::linesSinceTaken() const {
    std::lock_guard lock(mutex_);
    return written_ - taken_;
}

std::vector<std::string> HostLog::recentLines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const Line& line : recent_)
        if (line.number > taken_) lines.push_back(line.text);
    return lines;
}

// Callers hold the mutex, which is not recursive, so this must not lock it.
bool HostLog::looksFor(const std::string& line) const {
    return std::any_of(texts_.begin(), texts_.end(), [&](const std::string& text) {
        return line.find(text) != std::string::npos;
    });
}

}  // namespace desktop
