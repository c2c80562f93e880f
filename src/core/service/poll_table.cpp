/*
 * Reads the polls from the access table document and words them for display. load_poll_table walks
 * the read section and then the write section, and that order gives the polls their numbers;
 * poll_descriptions then builds one text per row from the language table.
 */
#include "core/service/poll_table.h"

#include "core/app/xml_read.h"
#include "core/lang/lang_table.h"
#include "core/service/service_protocol.h"
#include "core/tables/set_access.h"

#include <algorithm>

namespace trelmar::service {

namespace {

// The first child element of that exact name (a processing instruction may share the name).
pugi::xml_node child_element(pugi::xml_node parent, const std::string& name)
{
    for (auto c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name())
            return c;
    return {};
}

} // namespace

PollTable load_poll_table(const std::filesystem::path& file)
{
    PollTable out;
    XmlLoad xml;
    load_xml_file(file, xml);
    out.exists = xml.exists;
    // A missing file is no error: exists stays false and error empty, so the caller can tell it
    // from a file that failed to load.
    if (!xml.exists)
        return out;
    if (!xml.ok) {
        out.error = xml.error;
        return out;
    }
    const auto root = first_node(xml.doc);
    if (root.type() != pugi::node_element) {
        out.error = file.string() + ": the document does not begin with its root element";
        return out;
    }
    const auto& doc = set_access::document();
    for (const int t : {set_access::Read, set_access::Write}) {
        // A missing section gives a null node, whose child loop runs zero times, so the other
        // section still supplies its rows.
        const auto section = child_element(root, doc.tables[static_cast<size_t>(t)].section);
        for (auto el = section.first_child(); el; el = el.next_sibling()) {
            if (el.type() != pugi::node_element)
                continue;
            out.rows.push_back({t == set_access::Write, el.attribute("Slave_ID").value(), el.attribute("Type").value(),
                el.attribute("Address").value(), el.attribute("NPoint").value(), el.attribute("Mnemonic").value()});
        }
    }
    return out;
}

std::string poll_description(const PollRow& row, const LangTable& lang)
{
    const int kind = row.write ? 1236 : 1235;
    // The five labels follow each other in the order of values: the address, at index 2, takes
    // text 1243 for a read and 1248 for a write.
    const int first = row.write ? 1246 : 1241;
    const std::string* values[] = {&row.slave_id, &row.type, &row.address, &row.npoint, &row.mnemonic};
    std::string text = lang[kind] + "; ";
    for (int i = 0; i < 5; ++i)
        text += lang[first + i] + " = " + *values[i] + "; ";
    return text;
}

std::vector<std::string> poll_descriptions(const std::vector<PollRow>& rows, const LangTable& lang)
{
    std::vector<std::string> texts;
    // Rows past kPolls get no text, as the grids have no row for them.
    const size_t shown = std::min(rows.size(), static_cast<size_t>(kPolls));
    texts.reserve(shown);
    for (size_t i = 0; i < shown; ++i)
        texts.push_back(poll_description(rows[i], lang));
    return texts;
}

} // namespace trelmar::service
