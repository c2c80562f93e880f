// The command line's prompt: nobody is there to answer, so every question takes the answer that
// changes nothing, and says so.
#include "cli/stream_prompt.h"

#include <gtest/gtest.h>

#include <sstream>

namespace trelmar::cli {
namespace {

TEST(StreamPrompt, QuestionsTakeTheSafeAnswerAndSaySo)
{
    const struct
    {
        std::size_t safe;
        const char* said;
    } cases[] = {
        {2, "Changed?\n(trelmar-cli cannot ask: answered Go back)\n"},
        {0, "Changed?\n(trelmar-cli cannot ask: answered Overwrite)\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        StreamPrompt prompt(err);
        EXPECT_EQ(prompt.choose("Changed?", {"&Overwrite", "&Reload", "Go &back"}, c.safe), c.safe);
        EXPECT_EQ(err.str(), c.said);
    }
    std::ostringstream err;
    StreamPrompt prompt(err);
    EXPECT_FALSE(prompt.ask("Delete?"));
    EXPECT_EQ(err.str(), "Delete?\n(trelmar-cli cannot ask: answered No)\n");

    // A question names a document's path, which may hold what a terminal would act on.
    std::ostringstream named;
    StreamPrompt asking(named);
    asking.choose("/tmp/\x1b]0;x\a/Set_Access.xml changed?", {"Go &back"}, 0);
    EXPECT_EQ(named.str().find('\x1b'), std::string::npos) << named.str();
}

} // namespace
} // namespace trelmar::cli
