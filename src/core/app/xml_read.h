// The reading rule shared by every document: first node is the root, items by exact name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace trelmar {

// Parses with declarations, comments and processing instructions kept as nodes, so that
// "the first node" is really the first node of the file.
struct XmlLoad
{
    pugi::xml_document doc;
    bool ok = false;
    // True when anything stands at the path, even what cannot be read: a folder, a link, a
    // pipe or device, a file over the document size limit (error says which).
    bool exists = false;
    std::string error; // "<file>: line L, column C: <what is wrong>" or "<file>: <why not read>"
};

// Only a plain file up to kDocumentSizeMax is parsed; anything else is refused unparsed. A file
// that is not well-formed is refused with line and column, also where the parser alone would
// read it in part: a second top-level element, text outside the root, a reference to NUL.
void load_xml_file(const std::filesystem::path& file, XmlLoad& out);

// The document's first node, whatever it is (may be a comment or a declaration).
pugi::xml_node first_node(const pugi::xml_document& doc);

// The first child element of that exact name; a processing instruction may share the name.
pugi::xml_node child_element(pugi::xml_node parent, std::string_view name);

// Text of the first child element of that exact name; nullopt when the element is missing
// or holds child elements.
std::optional<std::string> read_child_text(pugi::xml_node parent, const char* name);

// Text of parent/group/name; nullopt when any step is missing.
std::optional<std::string> read_path_text(pugi::xml_node root, const char* group, const char* name);

// Serialises a document the way every writer saves: two-space indent, no declaration.
std::string xml_to_string(const pugi::xml_document& doc, bool with_declaration = false);

} // namespace trelmar
