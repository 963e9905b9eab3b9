/*
 * Writes whole files by putting the bytes in a locked temporary file beside the link-resolved
 * target and renaming it over that target. writeAtomically does this in one call. StagedFile does
 * it in steps: its constructor makes the temporary, the caller fills it, and commit renames it.
 * Both make the temporary with makeTempBeside and finish through replaceWith, which flushes the
 * file, runs an optional last look, renames, and removes the temporary if any of that fails.
 * namingFile rewrites messages so that the user's file is named instead of the temporary.
 */
#include "platform/files/atomic_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/files/file_io.h"
#include "platform/files/resolve.h"

namespace tarvo::files {

std::string namingFile(std::string text, const paths::Path& temp, const paths::Path& file) {
    if (temp.empty() || file.empty()) return text;
    // The whole path first, so that its name is not taken alone.
    const std::pair<std::string, std::string> names[] = {
        {temp.native(), paths::shown(file)},
        {paths::shown(temp), paths::shown(file)},
        {paths::shown(temp.name()), paths::shown(file.name())},
    };
    // The full native path is tried first. Once it is replaced, the shorter names inside it can no
    // longer match there.
    for (const auto& [hidden, told] : names) {
        if (hidden.empty()) continue;
        // The search resumes after the inserted text, so a replacement that contains the hidden
        // text is not matched again.
        for (auto at = text.find(hidden); at != std::string::npos; at = text.find(hidden, at + told.size()))
            text.replace(at, hidden.size(), told);
    }
    return text;
}

bool writeAtomically(const paths::Path& path, const std::string& bytes, std::string* why) {
    auto failed = [why](int err) {
        // errnoText(0) reads "unexpected end of file", so a failure that left errno at zero is
        // reported as EIO.
        if (why) *why = errnoText(err != 0 ? err : EIO);
        return false;
    };
    if (path.empty()) return failed(ENOENT);
    const std::optional<paths::Path> followed = resolved(path);
    if (!followed) return failed(errno);
    const paths::Path& target = *followed;
    std::error_code ec;
    // A folder at the target is refused before any temporary file is made.
    if (std::filesystem::is_directory(target.fs(), ec)) return failed(EISDIR);
    paths::Path tmp;
    const int fd = makeTempBeside(target, &tmp);
    if (fd < 0) return failed(errno);
    if (!writeAt(fd, bytes.data(), bytes.size(), 0)) {
        // errno is kept before dropTemp and close, because close may overwrite it.
        const int err = errno;
        dropTemp(tmp);
        ::close(fd);
        return failed(err);
    }
    std::string error;
    const bool ok = replaceWith(fd, tmp, target, &error);
    ::close(fd);
    // replaceWith has already removed the temporary file on failure.
    if (!ok && why) *why = error;
    return ok;
}

StagedFile::StagedFile(const paths::Path& path, Leaf leaf) {
    const std::optional<paths::Path> followed = resolved(path, leaf);
    if (!followed) {
        why_ = errnoText(errno);
        return;
    }
    target_ = *followed;
    fd_ = makeTempBeside(target_, &temp_);
    if (fd_ < 0) why_ = errnoText(errno);
}

StagedFile::~StagedFile() {
    if (fd_ >= 0 && !done_) dropTemp(temp_);
    if (fd_ >= 0) ::close(fd_);
}

bool StagedFile::commit(const BeforeRename& lastLook) {
    if (fd_ < 0 || done_) return false;
    // The table layer may have put a new file under the temporary name:
    // what is flushed is what is renamed.
    const int now = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    std::string error;
    bool looked = false;
    auto look = [&] {
        looked = true;
        return lastLook();
    };
    // The rename is done through the fresh descriptor now, not fd_.
    const bool ok = now >= 0 && replaceWith(now, temp_, target_, &error, lastLook ? BeforeRename(look) : nullptr);
    // stopped_ is set only when the look ran and replaceWith left error empty, which happens only
    // when the look said no.
    stopped_ = !ok && looked && error.empty();
    if (now < 0) why_ = errnoText(errno);
    else if (!ok) why_ = error;
    if (now >= 0) ::close(now);
    done_ = true;
    committed_ = ok;
    // When the open failed, replaceWith never ran, so the temporary file is removed here.
    if (!ok && now < 0) dropTemp(temp_);
    return ok;
}

int StagedFile::release() {
    if (!committed_) return -1;
    const int fd = fd_;
    // Clearing fd_ keeps the destructor from closing the descriptor now owned by the caller.
    fd_ = -1;
    return fd;
}

}  // namespace tarvo::files
