/*
 * Takes the document's FileLock before calling edit and holds it until edit has returned, through
 * the lock object's scope.
 */
#include "core/app/locked_edit.h"

#include "core/app/file_lock.h"

namespace trelmar {

std::optional<int> edit_locked(const std::filesystem::path& document, const std::function<int()>& edit,
    std::string* error)
{
    const auto lock = FileLock::acquire(document, error);
    if (!lock)
        return std::nullopt;
    return edit();
}

} // namespace trelmar
