// The built-in English texts, fixed at build time.
#pragma once

#include <string_view>
#include <vector>

namespace trelmar {

struct BuiltinText
{
    int index;
    std::string_view text;
};

// Only the slots that carry a text, in index order.
const std::vector<BuiltinText>& builtin_texts();

// Messages this system adds, each in a free slot after the last built-in text of the block of
// the window that shows it, so that language files translate them like the rest (the list is
// in HACKING.md). "%1", "%2" stand for the values filled in.
inline constexpr int kTextUpdaterRunning = 61;      // main window: while the updater runs
inline constexpr int kTextDamagedParGen = 550;      // Set Communication: ParGen.xml unreadable
inline constexpr int kTextFirmwareMissing = 1716;   // Update Device: notice, command-line warning
inline constexpr int kTextUpdaterMissing = 1717;    // Update Device: notice, updater not started
inline constexpr int kTextUpdaterNotStarted = 1718; // Update Device: the system refused to start it

const std::vector<BuiltinText>& added_texts();

} // namespace trelmar
