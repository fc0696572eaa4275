/*
 * Reads whole files and replaces files so that the target name holds either the old content or the
 * complete new one. A write goes to a temporary beside the target, is synced, renamed over it, and
 * then the directory is synced. A crash before the rename can leave the temporary, which
 * removeStaleTemporaries deletes. The observer hears of reads when they are attempted and of
 * writes once they have succeeded.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/log.h"

namespace engine {

namespace {

// writeFileAtomically's temporary: the file's own name, ".tmp-" and mkstemp's six letters.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporaryLetters = 6;

// For "save.dat" this gives "save.dat.tmp-XXXXXX". Staying in the target's directory keeps both
// names on one filesystem, which rename needs.
std::string temporaryPattern(const std::string& path) {
    return path + std::string(kTemporaryMark) + std::string(kTemporaryLetters, 'X');
}

bool isTemporaryName(std::string_view name) {
    const size_t suffix = kTemporaryMark.size() + kTemporaryLetters;
    // The suffix is 5 + 6 = 11 characters; a name no longer than that has no file name in front of
    // the mark.
    if (name.size() <= suffix) return false;
    const std::string_view tail = name.substr(name.size() - suffix);
    if (tail.substr(0, kTemporaryMark.size()) != kTemporaryMark) return false;
    for (char c : tail.substr(kTemporaryMark.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// One write may take only part of the data: if 4 of 10 bytes go out, the next call starts at
// offset 4. A call interrupted by a signal is repeated.
bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 sets no errno, yet the caller reports errno after a failure.
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Makes the rename itself survive a crash.
void syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure is not reported, because the rename has already happened by now.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Files& Files::instance() {
    static Files files;
    return files;
}

void Files::setResourceRoot(const std::string& dir) {
    resourceRoot_ = dir.empty() ? "." : dir;
}

void Files::setWritablePath(const std::string& dir) {
    writablePath_ = dir.empty() ? "./" : dir;
    // The stored path ends in a slash, so a file name can be appended directly.
    if (writablePath_.back() != '/') writablePath_ += '/';
    std::error_code error;
    // An existing directory is no error. After a real failure the path stays set and only the log
    // tells.
    std::filesystem::create_directories(writablePath_, error);
    if (error) {
        log(kEngineTag, "cannot create the writable directory %s: %s", writablePath_.c_str(),
            error.message().c_str());
    }
}

std::string Files::writablePath() const {
    return writablePath_;
}

std::string Files::fullPathForResource(const std::string& name) const {
    // Absolute names (pictures the game saved in the writable directory) stand as they are.
    if (!name.empty() && name.front() == '/') return name;
    return resourceRoot_ + "/" + name;
}

std::optional<std::vector<uint8_t>> Files::readResource(const std::string& name) const {
    return readFile(fullPathForResource(name));
}

std::optional<std::vector<uint8_t>> Files::readFile(const std::string& path) const {
    // Sent before the checks, so the observer also hears of files that turn out to be missing.
    notify(Event::Read, path);
    std::error_code error;
    // Turns away directories, which some platforms let a stream open. An empty file passes and
    // yields an empty vector, not nullopt.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool Files::fileExists(const std::string& path) const {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool Files::writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) const {
    std::string temp = temporaryPattern(path);
    // Replaces the X letters in place, so temp then holds the real name for rename and unlink.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        log(kEngineTag, "cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    auto fail = [&](int error) {
        log(kEngineTag, "cannot write %s: %s", path.c_str(), std::strerror(error));
        ::unlink(temp.c_str());
        return false;
    };
    // mkostemp creates the file for its owner alone, hence the wider mode. The data must be synced
    // before the rename, or a crash could leave the target name on incomplete content.
    if (::fchmod(fd, 0644) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    // Some filesystems report a failed write only at close.
    if (::close(fd) != 0) return fail(errno);
    if (std::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
    const std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare name such as "save.dat" has an empty parent path, which means the current directory.
    syncDirectory(dir.empty() ? "." : dir);
    notify(Event::Written, path);
    return true;
}

// Only this process writes here, so at start every temporary is one a crash left behind.
void Files::removeStaleTemporaries() const {
    std::error_code error;
    std::filesystem::directory_iterator entries(writablePath_, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::directory_entry& entry = *entries;
        // Kept apart from error, so trouble with one entry does not end the scan.
        std::error_code ignored;
        if (!isTemporaryName(entry.path().filename().string()) || !entry.is_regular_file(ignored))
            continue;
        if (std::filesystem::remove(entry.path(), ignored))
            log(kEngineTag, "removed %s, left by an interrupted write", entry.path().c_str());
    }
}

void Files::setObserver(Observer observer) {
    observer_ = std::move(observer);
}

void Files::notify(Event event, const std::string& path) const {
    if (observer_) observer_(event, path);
}

}  // namespace engine
