#include "core/app/xml_read.h"

#include "core/app/plain_file.h"

#include <algorithm>
#include <sstream>
#include <string_view>

namespace trelmar {

namespace {
// As a fragment, so that text beside the root element stays in the tree to be refused: a plain
// parse drops it, and a second top-level element with it, without a word.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi
    | pugi::parse_doctype | pugi::parse_fragment;

// Line and column of a byte offset, for messages the user can act on.
std::pair<long, long> line_column(const std::string& data, std::ptrdiff_t offset)
{
    long line = 1, col = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(data.size()); ++i) {
        if (data[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return {line, col};
}

// Skips from i past the first occurrence of end; the data's end when there is none.
size_t past(const std::string& data, size_t i, std::string_view end)
{
    const auto at = data.find(end, i);
    return at == std::string::npos ? data.size() : at + end.size();
}

// Offset of the first character reference to NUL (&#0;, &#x00;) in markup or text; the parser
// turns it into an end of string, which would cut the value short unnoticed. Comments,
// CDATA sections and processing instructions hold no references.
std::optional<size_t> nul_reference(const std::string& data)
{
    // Only a markup's start or a reference needs a look: the rest, nearly all of a document of
    // many rows (an editor's opening reads up to 250 KB), is skipped by the library's search.
    size_t i = 0;
    size_t lt = data.find('<');
    size_t amp = data.find('&');
    while (i < data.size()) {
        if (lt < i)
            lt = data.find('<', i);
        if (amp < i)
            amp = data.find('&', i);
        i = std::min(lt, amp);
        if (i == std::string::npos)
            break;
        if (data.compare(i, 4, "<!--") == 0) {
            i = past(data, i + 4, "-->");
        } else if (data.compare(i, 9, "<![CDATA[") == 0) {
            i = past(data, i + 9, "]]>");
        } else if (data.compare(i, 2, "<?") == 0) {
            i = past(data, i + 2, "?>");
        } else if (data.compare(i, 2, "&#") == 0) {
            size_t k = i + 2;
            const bool hex = k < data.size() && (data[k] == 'x' || data[k] == 'X');
            k += hex;
            const size_t digits = k;
            while (k < data.size() && data[k] == '0')
                ++k;
            if (k > digits && k < data.size() && data[k] == ';')
                return i;
            i = k;
        } else {
            ++i;
        }
    }
    return std::nullopt;
}

// What makes a document that parsed as a fragment not well-formed: no element, a second
// top-level element, text outside the root, a reference to NUL. Empty when it is well-formed.
std::string malformed(const std::string& data, const pugi::xml_document& doc, std::ptrdiff_t& offset)
{
    int elements = 0;
    for (auto c = doc.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            // The node starts at the blanks before the text; the message points at the text.
            const auto text = data.find_first_not_of(" \t\n\r", static_cast<size_t>(c.offset_debug()));
            offset = static_cast<std::ptrdiff_t>(text == std::string::npos ? data.size() : text);
            return "text outside the root element";
        }
        if (c.type() == pugi::node_element && ++elements == 2) {
            offset = c.offset_debug() > 0 ? c.offset_debug() - 1 : 0;
            return std::string("a second top-level element, <") + c.name() + ">, after the root element";
        }
    }
    if (elements == 0) {
        offset = static_cast<std::ptrdiff_t>(data.size());
        return "No document element found";
    }
    if (const auto at = nul_reference(data)) {
        offset = static_cast<std::ptrdiff_t>(*at);
        return "a character reference to NUL, which no document may hold";
    }
    return {};
}

std::string located(const std::filesystem::path& file, const std::string& data, std::ptrdiff_t offset,
    const std::string& what)
{
    const auto [line, col] = line_column(data, offset);
    return file.string() + ": line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what;
}
} // namespace

void load_xml_file(const std::filesystem::path& file, XmlLoad& out)
{
    out.doc.reset();
    out.ok = false;
    out.error.clear();
    std::string data;
    const auto read = read_plain_file(file, kDocumentSizeMax, data, out.error);
    out.exists = read != PlainFileRead::Missing;
    if (read != PlainFileRead::Read)
        return;
    const auto res = out.doc.load_buffer(data.data(), data.size(), kParseFlags);
    if (!res) {
        out.error = located(file, data, res.offset, res.description());
        out.doc.reset();
        return;
    }
    std::ptrdiff_t offset = 0;
    if (const std::string what = malformed(data, out.doc, offset); !what.empty()) {
        out.error = located(file, data, offset, what);
        out.doc.reset();
        return;
    }
    out.ok = true;
}

pugi::xml_node first_node(const pugi::xml_document& doc)
{
    return doc.first_child();
}

pugi::xml_node child_element(pugi::xml_node parent, std::string_view name)
{
    for (auto c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name())
            return c;
    return {};
}

std::optional<std::string> read_child_text(pugi::xml_node parent, const char* name)
{
    if (!parent || parent.type() != pugi::node_element)
        return std::nullopt;
    const auto el = parent.child(name);
    if (!el)
        return std::nullopt;
    // Text split by comments or CDATA is joined; an element without text gives an empty string,
    // not nullopt.
    std::string text;
    for (auto c : el.children()) {
        if (c.type() == pugi::node_element)
            return std::nullopt;
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            text += c.value();
    }
    return text;
}

std::optional<std::string> read_path_text(pugi::xml_node root, const char* group, const char* name)
{
    if (!root || root.type() != pugi::node_element)
        return std::nullopt;
    return read_child_text(root.child(group), name);
}

std::string xml_to_string(const pugi::xml_document& doc, bool with_declaration)
{
    std::ostringstream out;
    unsigned flags = pugi::format_indent;
    // A declaration node already in doc is still written; the flag only stops pugixml from adding
    // one.
    if (!with_declaration)
        flags |= pugi::format_no_declaration;
    doc.save(out, "  ", flags, pugi::encoding_utf8);
    return out.str();
}

} // namespace trelmar
