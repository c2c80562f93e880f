#include "core/app/settings.h"

#include "core/app/atomic_file.h"
#include "core/app/xml_read.h"

namespace trelmar {

namespace {

constexpr const char* kSwitches[] = {"enable_internet", "enable_update", "enable_jump_field_tables",
    "Double_Click_Auto_Size"};

bool* switch_field(Settings& s, int i)
{
    switch (i) {
    case 0: return &s.Enable_Internet;
    case 1: return &s.Enable_Update;
    case 2: return &s.Enable_Jump_Field_Tables;
    default: return &s.Double_Click_Auto_Size;
    }
}

} // namespace

Settings read_settings(const std::filesystem::path& file, std::string* error)
{
    Settings s;
    XmlLoad load;
    load_xml_file(file, load);
    if (error)
        *error = load.error;
    if (!load.ok)
        return s;
    const auto root = first_node(load.doc);
    if (auto v = read_path_text(root, "lastproj", "projectname"))
        s.Proj_Name = *v;
    if (auto v = read_path_text(root, "lastipadd", "ipaddress"))
        s.Last_IP = *v;
    if (auto v = read_path_text(root, "lastlang", "language"))
        s.Lang_Name = *v;
    for (int i = 0; i < 4; ++i) {
        const auto v = read_path_text(root, "lastinternet", kSwitches[i]);
        *switch_field(s, i) = v && *v == "1";
    }
    return s;
}

std::string settings_to_xml(const Settings& s)
{
    pugi::xml_document doc;
    auto root = doc.append_child("Conf_Settings");
    root.append_child("lastproj").append_child("projectname").text().set(s.Proj_Name.c_str());
    root.append_child("lastipadd").append_child("ipaddress").text().set(s.Last_IP.c_str());
    root.append_child("lastlang").append_child("language").text().set(s.Lang_Name.c_str());
    auto net = root.append_child("lastinternet");
    Settings copy = s;
    for (int i = 0; i < 4; ++i)
        net.append_child(kSwitches[i]).text().set(*switch_field(copy, i) ? "1" : "0");
    return xml_to_string(doc);
}

bool Save_Setting(const std::filesystem::path& file, const Settings& s, std::string* error)
{
    return write_file_atomic(file, settings_to_xml(s), error);
}

} // namespace trelmar
