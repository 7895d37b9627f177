#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One text file at a time under the application's private data folder. Paths are relative to
// that folder; a path that is absolute or holds ".." or "." parts is refused.
class Storage {
public:
    explicit Storage(std::filesystem::path baseFolder);

    // $XDG_DATA_HOME/<appFolder>, or ~/.local/share/<appFolder> when that is unset or not absolute.
    static std::filesystem::path defaultBase(std::string_view appFolder);

    const std::filesystem::path& base() const { return base_; }

    // The whole file, or nothing with the reason in `error` (missing file, no access, bad path).
    std::optional<std::string> read(std::string_view relativePath, std::string* error = nullptr) const;

    // Replaces the whole file, creating missing folders. The text goes to a temporary file of this
    // call's own (beside the file, "<name>.tmp.XXXXXX") that is synced, renamed over the old one,
    // and the folder synced: a crash or power cut leaves the old or the new file, never half, and
    // writers at once leave one writer's whole text. A crash may leave its temporary file behind.
    bool write(std::string_view relativePath, std::string_view content, std::string* error = nullptr) const;

private:
    std::optional<std::filesystem::path> resolve(std::string_view relativePath, std::string* error) const;

    std::filesystem::path base_;
};

}  // namespace engine
