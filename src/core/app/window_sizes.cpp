/*
 * Keeps one width and height per window name in an XML file. Reading and writing both find the
 * element with window_node and judge its numbers with dimension, so a damaged value counts as no
 * size and is replaced at the next save. remember_size takes the file lock before it reads and
 * then replaces the whole file; remembered_size takes no lock itself.
 */
#include "core/app/window_sizes.h"

#include "core/app/atomic_file.h"
#include "core/app/file_lock.h"
#include "core/app/text_convert.h"
#include "core/app/xml_read.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

namespace trelmar {

namespace {

constexpr const char* kRoot = "Window_Sizes";
constexpr const char* kWindow = "window";
// No screen is wider or taller; a larger number is a damaged file, not a size.
constexpr int kLargest = 100000;

std::optional<int> dimension(const pugi::xml_node& node, const char* name)
{
    // pugixml gives an empty string for a missing attribute or a null node, and parse_decimal
    // refuses that, so neither needs a test here.
    const auto value = parse_decimal(node.attribute(name).value());
    if (!value || *value <= 0 || *value > kLargest)
        return std::nullopt;
    return *value;
}

pugi::xml_node window_node(const pugi::xml_node& root, const std::string& window)
{
    return root.find_child_by_attribute(kWindow, "name", window.c_str());
}

} // namespace

std::optional<WindowSize> remembered_size(const std::filesystem::path& file, const std::string& window)
{
    XmlLoad load;
    load_xml_file(file, load);
    if (!load.ok)
        return std::nullopt;
    const auto node = window_node(load.doc.child(kRoot), window);
    const auto width = dimension(node, "width");
    const auto height = dimension(node, "height");
    // Both numbers or nothing: width 800 with height 0 gives no size.
    if (!node || !width || !height)
        return std::nullopt;
    return WindowSize{*width, *height};
}

bool remember_size(const std::filesystem::path& file, const std::string& window, WindowSize size, std::string* error)
{
    const auto lock = FileLock::acquire(file, error);
    if (!lock)
        return false;
    XmlLoad load;
    load_xml_file(file, load);
    pugi::xml_document doc;
    // Only a document with the expected root is carried over, which keeps the other windows'
    // sizes; otherwise doc starts empty and the write replaces whatever the file held.
    if (load.ok && load.doc.child(kRoot))
        doc.reset(load.doc);
    pugi::xml_node root = doc.child(kRoot);
    if (!root)
        root = doc.append_child(kRoot);
    pugi::xml_node node = window_node(root, window);
    // An empty optional never equals an int, so a missing or damaged number leads on to the write.
    if (node && dimension(node, "width") == size.width && dimension(node, "height") == size.height)
        return true;
    if (!node) {
        node = root.append_child(kWindow);
        node.append_attribute("name").set_value(window.c_str());
    }
    // An attribute already there is set in place, so repeated saves add no duplicates.
    for (const auto& [name, value] : {std::pair{"width", size.width}, std::pair{"height", size.height}}) {
        pugi::xml_attribute a = node.attribute(name);
        (a ? a : node.append_attribute(name)).set_value(value);
    }
    return write_file_atomic(file, xml_to_string(doc), error);
}

WindowSize fitted_size(WindowSize size, WindowSize room)
{
    // The proportions may change: 1200 x 700 in a room of 1000 x 800 becomes 1000 x 700.
    return {std::min(size.width, room.width), std::min(size.height, room.height)};
}

} // namespace trelmar
