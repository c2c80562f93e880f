// ParGen.xml: any bytes give a document the window can show, check and save, and an image.
#include "core/comm/pargen_document.h"
#include "core/comm/pargen_reader.h"
#include "core/update/bank_image.h"
#include "fuzz_file.h"

namespace {

bool same(const trelmar::ParGen& a, const trelmar::ParGen& b)
{
    return trelmar::pargen_values(a) == trelmar::pargen_values(b);
}

trelmar::ParGen save_and_read(const trelmar::ParGen& p, bool& saved)
{
    const auto file = trelmar::fuzz::scratch_dir() / "Saved.xml";
    std::string error;
    saved = trelmar::save_pargen(file, p, &error);
    trelmar::ParGenReader reader(file);
    trelmar::fuzz::require(!saved || reader.usable(), "a saved document reads back");
    return trelmar::load_pargen(reader);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = trelmar::fuzz::write_input("ParGen.xml", data, size);
    trelmar::ParGenReader reader(file);
    trelmar::fuzz::require(reader.usable() || !reader.error().empty(), "an unusable document says why");
    const auto loaded = trelmar::load_pargen(reader);
    const int check = trelmar::Controllo_Dati(loaded);
    trelmar::fuzz::require(check == 0 || (check >= 445 && check <= 457), "the check names one of its texts");

    // The window's save: refused values are fine; a save that succeeds must be stable.
    bool saved = false;
    const auto once = save_and_read(loaded, saved);
    if (saved) {
        bool saved_again = false;
        const auto twice = save_and_read(once, saved_again);
        trelmar::fuzz::require(saved_again && same(once, twice), "a saved document reads back unchanged");
    }

    // The image builder reads the same document with its own rules.
    trelmar::Bank bank;
    std::string error;
    if (bank.Build_Bank(file, &error))
        trelmar::fuzz::require(bank.checksum() == trelmar::bank_byte_sum(bank.Bank_Image),
            "the image carries its checksum");
    else
        trelmar::fuzz::require(!error.empty(), "a refused image says why");
    return 0;
}
