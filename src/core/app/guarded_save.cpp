#include "core/app/guarded_save.h"

#include "core/app/locked_edit.h"
#include "core/app/plain_file.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/ports/prompt.h"

#include <optional>

namespace trelmar {

FileStamp stamp_file(const std::filesystem::path& file)
{
    FileStamp stamp;
    std::string data, why;
    switch (read_plain_file(file, kDocumentSizeMax, data, why)) {
    case PlainFileRead::Read:
        stamp.state = FileStamp::State::read;
        stamp.content = std::move(data);
        break;
    case PlainFileRead::Missing:
        break;
    case PlainFileRead::Refused:
        stamp.state = FileStamp::State::refused;
        stamp.content = std::move(why);
        break;
    }
    return stamp;
}

LoadedFiles::LoadedFiles(std::vector<std::filesystem::path> files)
{
    m_files.reserve(files.size());
    for (auto& f : files) {
        FileStamp stamp = stamp_file(f);
        m_files.emplace_back(std::move(f), std::move(stamp));
    }
}

LoadedFiles LoadedFiles::now() const
{
    LoadedFiles out;
    out.m_files.reserve(m_files.size());
    for (const auto& [file, stamp] : m_files)
        out.m_files.emplace_back(file, stamp_file(file));
    return out;
}

OnDiskChoice ask_changed_on_disk(Prompt& prompt, const LangTable& lang, const std::string& question)
{
    const std::vector<std::string> choices = {lang[kTextChoiceOverwrite], lang[kTextChoiceReload],
        lang[kTextChoiceBack]};
    switch (prompt.choose(question, choices, 2)) {
    case 0:
        return OnDiskChoice::overwrite;
    case 1:
        return OnDiskChoice::reload;
    default:
        return OnDiskChoice::back;
    }
}

GuardedSave save_unless_changed(const std::filesystem::path& document, const LoadedFiles& loaded,
    const std::function<OnDiskChoice()>& ask, const std::function<bool(std::string* error)>& save, std::string* error)
{
    LoadedFiles expected = loaded;
    for (;;) {
        std::optional<LoadedFiles> changed;
        const auto done = edit_locked(
            document,
            [&] {
                LoadedFiles current = expected.now();
                if (current != expected) {
                    changed = std::move(current);
                    return 0;
                }
                return save(error) ? 1 : 0;
            },
            error);
        if (!done)
            return GuardedSave::failed;
        if (!changed)
            return *done ? GuardedSave::saved : GuardedSave::failed;
        // The question waits for the user: the lock is not held meanwhile.
        switch (ask()) {
        case OnDiskChoice::overwrite:
            expected = std::move(*changed);
            break;
        case OnDiskChoice::reload:
            return GuardedSave::reload;
        case OnDiskChoice::back:
            return GuardedSave::back;
        }
    }
}

} // namespace trelmar
