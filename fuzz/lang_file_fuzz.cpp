// Language files: any bytes give a table of 2500 valid UTF-8 texts, never a crash; the
// translator's check reads them too and lists only lines of valid UTF-8.
#include "core/lang/lang_check.h"
#include "core/lang/lang_file.h"
#include "core/lang/lang_table.h"
#include "fuzz_file.h"

namespace {

// Takes each character's length from its lead byte, then asks for that many bytes less one of the
// form 10xxxxxx. E2 82 AC gives n = 3, both followers pass and i moves from 0 to 3. An empty text
// is valid.
bool valid_utf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80     ? 1
            : b >= 0xC2 && b <= 0xDF ? 2
            : b >= 0xE0 && b <= 0xEF ? 3
            : b >= 0xF0 && b <= 0xF4 ? 4
                                     : 0;
        // Tested before the loop below, so s[i + k] stays inside the text. A text cut in
        // mid-character fails here: a lone C3 gives n = 2 with size 1.
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The table outlives one input, so it is initialised again before each load; texts left from
    // an earlier input could otherwise decide the result of this one.
    static trelmar::LangTable table;
    table.Init_Lang_Table();
    const auto file = trelmar::fuzz::write_input("Fuzz.lng", data, size);
    trelmar::fuzz::require(trelmar::Load_Lang_File(table, file), "a readable file reads");
    trelmar::fuzz::require(table.size() == trelmar::LangTable::Capacity, "the table keeps its 2500 slots");
    for (int i = 0; i < table.size(); ++i) {
        trelmar::fuzz::require(valid_utf8(table[i]), "every text is valid UTF-8");
    }
    trelmar::fuzz::require(table.locale().empty() || trelmar::is_locale_name(table.locale()), "a locale is a name");
    const auto report = trelmar::check_lang_file(file);
    trelmar::fuzz::require(report.read, "the check reads a readable file");
    for (const auto& line : trelmar::describe_lang_check(report))
        trelmar::fuzz::require(valid_utf8(line), "every finding is valid UTF-8");
    return 0;
}
