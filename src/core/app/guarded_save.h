// A window's save that notices when another program has changed its document since the window
// loaded it, so that OK never silently undoes that change.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace trelmar {

class LangTable;
class Prompt;

// What stood at a path: nothing, a file's whole content, or what kept it from being read.
struct FileStamp
{
    enum class State {
        missing,
        read,
        refused,
    };
    State state = State::missing;
    std::string content; // read: the bytes; refused: why
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Read as documents are read: a plain file up to kDocumentSizeMax, never through a link.
FileStamp stamp_file(const std::filesystem::path& file);

// The files a window's contents came from, as they stood when it loaded them.
class LoadedFiles
{
public:
    LoadedFiles() = default;
    // Stamps the files now. Taken before the window reads them, so that a change during the
    // reading counts as a change, never the other way round.
    explicit LoadedFiles(std::vector<std::filesystem::path> files);

    // The same files as they stand now.
    LoadedFiles now() const;
    friend bool operator==(const LoadedFiles&, const LoadedFiles&) = default;

private:
    std::vector<std::pair<std::filesystem::path, FileStamp>> m_files;
};

// The answers to "changed on disk", in the order of their buttons.
enum class OnDiskChoice {
    overwrite,
    reload,
    back,
};

// Asks question with the three buttons of the language table; closing the box goes back.
OnDiskChoice ask_changed_on_disk(Prompt& prompt, const LangTable& lang, const std::string& question);

enum class GuardedSave {
    saved,
    reload, // the user chose to reload the window from the files: nothing was written
    back,   // the user chose to go back to the window: nothing was written
    failed, // error says why: the lock or the save
};

// Under document's lock: when the loaded files are as the window loaded them, runs save, which
// may read the document afresh for what the window does not show. Otherwise asks, outside the
// lock; "overwrite" takes the files as they then stood as the ones the user agreed to replace
// and tries again, so that a further change in the meantime is asked about once more.
GuardedSave save_unless_changed(const std::filesystem::path& document, const LoadedFiles& loaded,
    const std::function<OnDiskChoice()>& ask, const std::function<bool(std::string* error)>& save,
    std::string* error = nullptr);

} // namespace trelmar
