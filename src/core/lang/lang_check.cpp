/*
 * Checks a language file against the built-in English texts and turns the result into printable
 * lines. check_lang_file reads the bytes, loads them into a table while a callback collects faulty
 * lines and the indexes that got an entry, then compares each English slot with its translation.
 * placeholders_of and accelerators_of supply the marks compared there. describe_lang_check takes
 * the finished report and writes one sentence per finding, or just the read error if the file
 * could not be read.
 */
#include "core/lang/lang_check.h"

#include "core/app/plain_file.h"
#include "core/lang/lang_table.h"

#include <algorithm>
#include <set>

namespace trelmar {

namespace {

std::string fault_text(const LangLineProblem& p, LangEncoding encoding)
{
    // Empty for a fault that carries no index; only the OutOfRange and LostDigit texts use it.
    const std::string index = p.index ? std::to_string(*p.index) : std::string();
    switch (p.fault) {
    case LangLineFault::Undecodable:
        return std::string("not valid ") + lang_encoding_name(encoding)
            + " text (the byte-order mark chooses UTF-8 or UTF-16; without one the file is Windows-1252)";
    case LangLineFault::TooLong:
        return "longer than " + std::to_string(kLangLineLimit) + " characters";
    case LangLineFault::NoEquals:
        return "begins with STR but has no \"=\"";
    case LangLineFault::NoIndex:
        return "no index number between STR and the blank before \"=\"";
    case LangLineFault::OutOfRange:
        return "index " + index + " is outside 0 to " + std::to_string(LangTable::Capacity - 1);
    case LangLineFault::NoText:
        return "no text after \"=\" (a remark alone is none)";
    case LangLineFault::LostDigit:
        return "no blank before \"=\": the digit before it is dropped, so the text goes to index " + index;
    case LangLineFault::LowerCase:
        return "\"str\" in small letters: only STR in capitals begins an entry";
    case LangLineFault::BadLocale:
        return "the LOCALE line does not name a locale such as it, de or pt_BR";
    }
    return {};
}

std::string joined(const std::vector<std::string>& items)
{
    if (items.empty())
        return "none";
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : " ") + item;
    return out;
}

} // namespace

// Sorted, so a translation may reorder its placeholders: "%2 of %1" and "%1: %2" both give %1, %2.
// Repeats are kept, so using %1 twice where English has it once counts as a difference. Only one
// digit is read: "%12" gives "%1".
std::vector<std::string> placeholders_of(std::string_view text)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
            found.push_back(std::string(text.substr(i++, 2)));
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> accelerators_of(std::string_view text)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&' && text[i + 1] != ' ') {
            // The key is the whole character after "&", however many bytes it takes.
            const auto lead = static_cast<unsigned char>(text[i + 1]);
            // The lead byte of a UTF-8 character tells its length: "&é" has lead 0xC3, so length
            // is 2 and three bytes are kept, "&" included.
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            found.push_back(std::string(text.substr(i, 1 + length)));
        }
        // Steps over the character after "&" too. Otherwise the second "&" of "&&File" would be
        // taken as marking F as a key.
        ++i;
    }
    return found;
}

LangCheckReport check_lang_file(const std::filesystem::path& file)
{
    LangCheckReport report;
    std::string bytes;
    // A missing file gets its message here; for a refused one, report.error stays as
    // read_plain_file left it.
    switch (read_plain_file(file, kLangFileSizeMax, bytes, report.error)) {
    case PlainFileRead::Read:
        break;
    case PlainFileRead::Missing:
        report.error = file.string() + " does not exist";
        return report;
    case PlainFileRead::Refused:
        return report;
    }
    report.read = true;

    LangTable table;
    std::set<int> entries;
    report.encoding = load_lang_bytes(table, bytes, [&](const LangLineReport& line) {
        if (line.fault)
            report.lines.push_back({line.line, *line.fault, line.index});
        // A line that lost a digit still stores its text under the shortened index, so it counts
        // as an entry there as well as being listed as a fault.
        if (line.index && (!line.fault || *line.fault == LangLineFault::LostDigit))
            entries.insert(*line.index);
    });

    const LangTable english;
    for (int i = 0; i < LangTable::Capacity; ++i) {
        // A single blank marks a slot without an English text, so there is nothing to translate or
        // compare.
        if (english[i] == " ")
            continue;
        // Decided by the entries seen, not by the text, since a translation may rightly equal the
        // English. A missing slot skips the comparisons below, so it is reported once.
        if (!entries.contains(i)) {
            report.missing.push_back(i);
            continue;
        }
        if (auto here = placeholders_of(table[i]), there = placeholders_of(english[i]); here != there)
            report.placeholders.push_back({i, std::move(there), std::move(here)});
        // A translation picks its own key, but it must have one where English has one.
        if (auto here = accelerators_of(table[i]), there = accelerators_of(english[i]); here.size() != there.size())
            report.accelerators.push_back({i, std::move(there), std::move(here)});
    }
    return report;
}

// Findings are grouped by kind: faulty lines, missing entries, placeholders, then accelerators. An
// empty result means the file was read and nothing was found.
std::vector<std::string> describe_lang_check(const LangCheckReport& report)
{
    std::vector<std::string> out;
    if (!report.read) {
        out.push_back(report.error);
        return out;
    }
    const LangTable english;
    for (const auto& p : report.lines)
        out.push_back("line " + std::to_string(p.line) + ": " + fault_text(p, report.encoding));
    for (const int i : report.missing)
        out.push_back("STR" + std::to_string(i) + ": no entry; English: \"" + english[i] + "\"");
    for (const auto& p : report.placeholders)
        out.push_back("STR" + std::to_string(p.index) + ": placeholders " + joined(p.here) + ", English has "
            + joined(p.english));
    for (const auto& p : report.accelerators)
        out.push_back("STR" + std::to_string(p.index) + ": accelerator keys " + joined(p.here) + ", English has "
            + joined(p.english));
    return out;
}

} // namespace trelmar
