#include "core/comm/pargen_reader.h"

#include <cctype>
#include <charconv>

namespace trelmar {

ParGenReader::ParGenReader(const std::filesystem::path& file)
{
    load_xml_file(file, m_load);
    if (m_load.ok)
        m_root = first_node(m_load.doc);
}

std::string ParGenReader::text(const char* key, const std::string& fallback) const
{
    if (auto v = read_child_text(m_root, key))
        return *v;
    return fallback;
}

int ParGenReader::integer(const char* key, int fallback) const
{
    const auto v = read_child_text(m_root, key);
    return v ? StrToIntDef(*v, fallback) : fallback;
}

int StrToIntDef(const std::string& text, int fallback)
{
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    if (b < e && text[b] == '+')
        ++b;
    if (b == e)
        return fallback;
    int value = 0;
    const auto res = std::from_chars(text.data() + b, text.data() + e, value);
    if (res.ec != std::errc() || res.ptr != text.data() + e)
        return fallback;
    return value;
}

} // namespace trelmar
