/*
 * Turns an XML file into a document tree plus a verdict, and looks up texts in that tree by
 * element name. Loading goes through read_plain_file first and only then through pugixml, so a
 * file refused there is not parsed. The lookups report a missing or unsuitable element as nullopt,
 * which lets callers chain them on null nodes without testing first. Serialising writes a tree
 * back out as UTF-8 text.
 */
#include "core/app/xml_read.h"

#include "core/app/plain_file.h"

#include <sstream>

namespace trelmar {

namespace {
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments
    | pugi::parse_pi | pugi::parse_doctype;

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
        const auto [line, col] = line_column(data, res.offset);
        out.error = file.string() + ": line " + std::to_string(line) + ", column " + std::to_string(col) + ": "
            + res.description();
        // A failed parse can leave a partial tree, which callers must not see.
        out.doc.reset();
        return;
    }
    out.ok = true;
}

pugi::xml_node first_node(const pugi::xml_document& doc)
{
    return doc.first_child();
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
