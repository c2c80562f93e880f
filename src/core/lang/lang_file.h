// Reader of the .lng language files that override the built-in texts.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace trelmar {

class LangTable;

// Longest line the reader looks at, in code units of the file's encoding; longer lines are skipped.
inline constexpr std::size_t kLangLineLimit = 64 * 1024;

// Why a line was not taken as its writer meant it. The program skips such lines without a
// word; a translator's check names them.
enum class LangLineFault {
    Undecodable, // not text in the file's encoding
    TooLong,     // over kLangLineLimit
    NoEquals,    // begins with "STR" but has no "="
    NoIndex,     // the field before "=" is not a number
    OutOfRange,  // the index is not below the table's size
    NoText,      // nothing after "=", or a remark alone
    LostDigit,   // taken, but the digit just before "=" was dropped as the separator
    LowerCase,   // "str" followed by a number: no entry, as the prefix is capitals only
    BadLocale,   // a LOCALE line whose value is not a locale name
};

// The header line "LOCALE = it" names the language's locale (language code, optionally "_" and
// the country: "de_CH"); it changes no text.
bool is_locale_name(std::string_view name);

struct LangLineReport
{
    std::size_t line = 0;     // counted from 1, as the reader splits the file
    std::optional<int> index; // the slot the line set (or would set, when out of range)
    std::optional<LangLineFault> fault;
};

// Told of every entry taken and every line with a fault, in file order.
using LangLineObserver = std::function<void(const LangLineReport&)>;

// The encodings a language file can be in, chosen by its byte-order mark.
enum class LangEncoding { Ansi, Utf8, Utf16LE, Utf16BE };
const char* lang_encoding_name(LangEncoding encoding);

// Reads the file's entries over the table; returns false when the file cannot be read.
// Lines that are not entries, malformed or wrongly encoded are skipped without a word.
bool Load_Lang_File(LangTable& table, const std::filesystem::path& file);

// The same over a whole file's bytes; returns the encoding its byte-order mark chose.
LangEncoding load_lang_bytes(LangTable& table, std::string_view bytes, const LangLineObserver& observer = {});

// Applies one decoded (UTF-8) line; does nothing unless it is a well-formed entry.
void load_lang_line(LangTable& table, std::string_view line);

} // namespace trelmar
