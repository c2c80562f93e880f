/*
 * Builds a message by putting its arguments into the numbered places of a language text.
 */
#include "core/tables/table_message.h"

#include "core/lang/lang_table.h"

namespace trelmar {

std::string Render_Message(const LangTable& lang, const TextMessage& message)
{
    const std::string& text = lang[message.text];
    std::string out;
    out.reserve(text.size() + 32);
    for (size_t i = 0; i < text.size(); ++i) {
        // One digit only: "%12" is argument 1 followed by "2". Inserted text is not scanned again.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto n = static_cast<size_t>(text[i + 1] - '1');
            if (n < message.args.size())
                out += message.args[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace trelmar
