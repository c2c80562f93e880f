// Trelmar.xml: any bytes give settings, and once saved they read back unchanged.
#include "core/app/settings.h"
#include "fuzz_file.h"

namespace {

bool same(const trelmar::Settings& a, const trelmar::Settings& b)
{
    return a.Proj_Name == b.Proj_Name && a.Last_IP == b.Last_IP && a.Lang_Name == b.Lang_Name
        && a.Enable_Internet == b.Enable_Internet && a.Enable_Update == b.Enable_Update
        && a.Enable_Jump_Field_Tables == b.Enable_Jump_Field_Tables
        && a.Double_Click_Auto_Size == b.Double_Click_Auto_Size;
}

trelmar::Settings save_and_read(const trelmar::Settings& s)
{
    const auto file = trelmar::fuzz::scratch_dir() / "Saved.xml";
    std::string error;
    trelmar::fuzz::require(trelmar::Save_Setting(file, s, &error), "the settings save");
    return trelmar::read_settings(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = trelmar::fuzz::write_input("Trelmar.xml", data, size);
    const auto loaded = trelmar::read_settings(file);
    // The first save may normalise what XML cannot keep (line ends, blank-only texts); after it
    // a save and a read must change nothing, or the settings would drift at every start.
    const auto once = save_and_read(loaded);
    const auto twice = save_and_read(once);
    trelmar::fuzz::require(same(once, twice), "saved settings read back unchanged");
    return 0;
}
