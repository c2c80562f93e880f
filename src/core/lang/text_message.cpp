#include "core/lang/text_message.h"

#include "core/lang/lang_table.h"

namespace trelmar {

std::string render_message(const LangTable& lang, const TextMessage& message)
{
    return fill_in(lang[message.text], message.args);
}

} // namespace trelmar
