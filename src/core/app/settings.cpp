/*
 * Turns Settings into its XML document and back, and saves a run's changes over what the file
 * holds by then. changed_items gives a bit mask of the items that differ; update_settings takes
 * such a mask, reads the file again under the lock, lays the named items over it with
 * merge_settings and writes the result if it differs. Save_Setting neither locks nor looks at the
 * file first. The four switches are handled by index throughout, so their names, fields and mask
 * bits must keep one order.
 */
#include "core/app/settings.h"

#include "core/app/atomic_file.h"
#include "core/app/file_lock.h"
#include "core/app/xml_read.h"

namespace trelmar {

namespace {

// The index is the one switch_field takes. A new switch needs a name here, a case there, the next
// settings_item bit and a higher bound in the loops that run to 4.
constexpr const char* kSwitches[] = {"enable_internet", "enable_update", "enable_jump_field_tables",
    "Double_Click_Auto_Size"};

// The i-th switch, in document order; const or not as s is.
template <typename S> auto* switch_field(S& s, int i)
{
    switch (i) {
    case 0:
        return &s.Enable_Internet;
    case 1:
        return &s.Enable_Update;
    case 2:
        return &s.Enable_Jump_Field_Tables;
    // Takes every index but 0 to 2, so a fifth switch without its own case would share this field.
    default:
        return &s.Double_Click_Auto_Size;
    }
}

Settings settings_from(const pugi::xml_document& doc)
{
    Settings s;
    const auto root = first_node(doc);
    if (auto v = read_path_text(root, "lastproj", "projectname"))
        s.Proj_Name = *v;
    if (auto v = read_path_text(root, "lastipadd", "ipaddress"))
        s.Last_IP = *v;
    if (auto v = read_path_text(root, "lastlang", "language"))
        s.Lang_Name = *v;
    for (int i = 0; i < 4; ++i) {
        // Only "1" turns a switch on; "true" or a missing element gives false, which is also the
        // default in Settings.
        const auto v = read_path_text(root, "lastinternet", kSwitches[i]);
        *switch_field(s, i) = v && *v == "1";
    }
    return s;
}

} // namespace

Settings read_settings(const std::filesystem::path& file, std::string* error)
{
    XmlLoad load;
    load_xml_file(file, load);
    // Assigned after a good load as well, so a message from an earlier call does not linger.
    if (error)
        *error = load.error;
    return load.ok ? settings_from(load.doc) : Settings();
}

std::string settings_to_xml(const Settings& s)
{
    pugi::xml_document doc;
    auto root = doc.append_child("Conf_Settings");
    root.append_child("lastproj").append_child("projectname").text().set(s.Proj_Name.c_str());
    root.append_child("lastipadd").append_child("ipaddress").text().set(s.Last_IP.c_str());
    root.append_child("lastlang").append_child("language").text().set(s.Lang_Name.c_str());
    auto net = root.append_child("lastinternet");
    for (int i = 0; i < 4; ++i)
        net.append_child(kSwitches[i]).text().set(*switch_field(s, i) ? "1" : "0");
    return xml_to_string(doc);
}

bool Save_Setting(const std::filesystem::path& file, const Settings& s, std::string* error)
{
    return write_file_atomic(file, settings_to_xml(s), error);
}

unsigned changed_items(const Settings& before, const Settings& after)
{
    namespace item = settings_item;
    unsigned which = 0;
    if (before.Proj_Name != after.Proj_Name)
        which |= item::Proj_Name;
    if (before.Last_IP != after.Last_IP)
        which |= item::Last_IP;
    if (before.Lang_Name != after.Lang_Name)
        which |= item::Lang_Name;
    // The switches' bits follow Enable_Internet without a gap: i = 2 shifts bit 3 to bit 5, which
    // is Enable_Jump_Field_Tables.
    for (int i = 0; i < 4; ++i)
        if (*switch_field(before, i) != *switch_field(after, i))
            which |= item::Enable_Internet << i;
    return which;
}

// base is a copy, so update_settings can still compare the merged result with what was on disk.
Settings merge_settings(Settings base, const Settings& ours, unsigned which)
{
    namespace item = settings_item;
    if (which & item::Proj_Name)
        base.Proj_Name = ours.Proj_Name;
    if (which & item::Last_IP)
        base.Last_IP = ours.Last_IP;
    if (which & item::Lang_Name)
        base.Lang_Name = ours.Lang_Name;
    for (int i = 0; i < 4; ++i)
        if (which & (item::Enable_Internet << i))
            *switch_field(base, i) = *switch_field(ours, i);
    return base;
}

bool update_settings(const std::filesystem::path& file, const Settings& ours, unsigned which, SettingsWrite mode,
    std::string* error)
{
    // With always, an empty mask goes on, which matters when the file cannot be read: ours is then
    // written whole.
    if (mode == SettingsWrite::changed_only && which == 0)
        return true;
    // Taken before the read, so that reading, merging and writing are one step for every program
    // that takes this lock.
    const auto lock = FileLock::acquire(file, error);
    if (!lock)
        return false;
    XmlLoad load;
    load_xml_file(file, load);
    if (!load.ok) {
        // Nothing in the file can be kept: ours is written whole, as it always was.
        return write_file_atomic(file, settings_to_xml(ours), error);
    }
    const Settings on_disk = settings_from(load.doc);
    const Settings merged = merge_settings(on_disk, ours, which);
    // The named items may already have our values in the file, for instance when another program
    // turned on the same switch.
    if (merged == on_disk)
        return true;
    return write_file_atomic(file, settings_to_xml(merged), error);
}

} // namespace trelmar
