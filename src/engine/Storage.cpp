#include "engine/Storage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string errnoText(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot sync a folder (EINVAL); there is nothing more to do on those.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int why = errno;
    ::close(fd);
    errno = why;
    return synced;
}

}  // namespace

Storage::Storage(fs::path baseFolder) : base_(std::move(baseFolder)) {}

fs::path Storage::defaultBase(std::string_view appFolder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / appFolder;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share" / appFolder;
}

std::optional<fs::path> Storage::resolve(std::string_view relativePath, std::string* error) const {
    const fs::path rel(relativePath);
    bool bad = relativePath.empty() || rel.is_absolute() || rel.has_root_name() ||
               relativePath.find('\0') != std::string_view::npos || !rel.has_filename();
    for (const auto& part : rel) {
        if (part == ".." || part == ".") bad = true;
    }
    if (bad) {
        setError(error, "refused storage path \"" + std::string(relativePath) + "\"");
        return std::nullopt;
    }
    return base_ / rel;
}

std::optional<std::string> Storage::read(std::string_view relativePath, std::string* error) const {
    const auto path = resolve(relativePath, error);
    if (!path) return std::nullopt;
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, errnoText("cannot open", *path));
        return std::nullopt;
    }
    std::string content;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            setError(error, errnoText("cannot read", *path));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return content;
}

bool Storage::write(std::string_view relativePath, std::string_view content, std::string* error) const {
    const auto path = resolve(relativePath, error);
    if (!path) return false;
    std::error_code ec;
    fs::create_directories(path->parent_path(), ec);
    if (ec) {
        setError(error, "cannot create folder " + path->parent_path().string() + ": " + ec.message());
        return false;
    }
    // A name of this writer's own: two writers of one file (two game processes, say) must never
    // write into each other's temporary file or rename it away half written.
    std::string temp = path->string() + ".tmp.XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) {
        setError(error, errnoText("cannot create", temp));
        return false;
    }
    // fsync before the rename: otherwise a power cut may leave the new name on empty data.
    if (!writeAll(fd, content) || ::fsync(fd) != 0) {
        setError(error, errnoText("cannot write", temp));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        setError(error, errnoText("cannot write", temp));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path->c_str()) != 0) {
        setError(error, errnoText("cannot replace", *path));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename lives in the folder: until the folder is synced a power cut may bring back the
    // old file, or none.
    if (!syncFolder(path->parent_path())) {
        setError(error, errnoText("cannot sync folder", path->parent_path()));
        return false;
    }
    return true;
}

}  // namespace engine
