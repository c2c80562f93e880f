#include "core/lang/lang_file.h"

#include "core/lang/lang_table.h"

namespace trelmar {

// Placeholder until the .lng reader lands: the built-in texts stand.
bool Load_Lang_File(LangTable&, const std::filesystem::path&)
{
    return false;
}

} // namespace trelmar
