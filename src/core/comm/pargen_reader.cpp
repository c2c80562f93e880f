/*
 * Parses the document once, on construction, and answers each key from that tree, so later changes
 * on disk are not seen.
 */
#include "core/comm/pargen_reader.h"

#include "core/app/text_convert.h"

namespace trelmar {

ParGenReader::ParGenReader(const std::filesystem::path& file)
{
    load_xml_file(file, m_load);
    // After a failed load m_root stays a null node, and lookups take their fallbacks.
    if (m_load.ok)
        m_root = first_node(m_load.doc);
}

std::string ParGenReader::text(const char* key, const std::string& fallback) const
{
    if (auto v = read_child_text(m_root, key))
        return *v;
    return fallback;
}

std::optional<std::string> ParGenReader::find(const char* key) const
{
    return read_child_text(m_root, key);
}

int ParGenReader::integer(const char* key, int fallback) const
{
    const auto v = read_child_text(m_root, key);
    return v ? decimal_or(*v, fallback) : fallback;
}

} // namespace trelmar
