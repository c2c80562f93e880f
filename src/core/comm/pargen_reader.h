// Reads keys of a project's ParGen.xml; each reader brings its own fallbacks.
#pragma once

#include "core/app/xml_read.h"

#include <filesystem>
#include <optional>
#include <string>

namespace trelmar {

class ParGenReader
{
public:
    explicit ParGenReader(const std::filesystem::path& file);

    // A missing file is normal: every key then takes its fallback.
    bool exists() const { return m_load.exists; }
    // False when the file exists but cannot be read or is not well-formed XML.
    bool usable() const { return !m_load.exists || m_load.ok; }
    // The parser's message (file, line, column, what is wrong) when !usable().
    const std::string& error() const { return m_load.error; }

    // Text of the first element named key among the root's children, or fallback when the
    // root, the element or its text is missing or the element holds child elements.
    std::string text(const char* key, const std::string& fallback) const;
    // The same text, nullopt where text gives the fallback.
    std::optional<std::string> find(const char* key) const;
    // The key's text as a strict decimal number (decimal_or), or fallback when it is not one.
    int integer(const char* key, int fallback) const;

private:
    XmlLoad m_load;
    pugi::xml_node m_root;
};

} // namespace trelmar
