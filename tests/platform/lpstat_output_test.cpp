/*
 * Both parsers run on fixed lpstat replies held in tables, so no print system is needed.
 * ParseLpstatDefault gives the default queue or nullopt, and ParseLpstatPrinter gives the state of
 * one named queue. A reply that is empty, an error message or about another queue must come back
 * as nullopt or unknown, never as a guess.
 */
#include "platform/lpstat_output.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(LpstatOutput, DefaultDestination) {
    const struct {
        std::string_view output;
        std::optional<std::string> name;
    } cases[] = {
        {"system default destination: office\n", "office"},
        {"system default destination: office/duplex\n", "office/duplex"},
        {"no system default destination\n", std::nullopt},
        {"lpstat: Scheduler is not running.\n", std::nullopt},
        {"system default destination: \n", std::nullopt},
        {"system default destination: hall", "hall"},           // no line end
        {"x\r\nsystem default destination: hall\r\n", "hall"},  // CR LF
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseLpstatDefault(c.output), c.name) << c.output;
}

TEST(LpstatOutput, PrinterState) {
    const struct {
        std::string_view output;
        CupsQueueState state;
    } cases[] = {
        {"printer office is idle.  enabled since Tue 22 Dec 2026 10:00:00\n",
         CupsQueueState::enabled},
        {"printer office now printing office-12.  enabled since Tue\n", CupsQueueState::enabled},
        {"printer office disabled since Tue 22 Dec 2026 -\n\tPaused\n", CupsQueueState::disabled},
        // Another destination whose name starts with the one asked for.
        {"printer office2 disabled since Tue -\n", CupsQueueState::unknown},
        {"printer offic is idle.\n", CupsQueueState::unknown},
        {"printer office\n", CupsQueueState::unknown},
        {"lpstat: Invalid destination name in list \"office\".\n", CupsQueueState::unknown},
        {"", CupsQueueState::unknown},
    };
    // Every reply is asked about "office", so the "offic" row covers a listed name that is only
    // the start of the one wanted.
    for (const auto& c : cases)
        EXPECT_EQ(ParseLpstatPrinter(c.output, "office"), c.state) << c.output;
    // With two spaces after "printer" the line seems to hold an empty name; asking for an empty
    // name must still not match it.
    EXPECT_EQ(ParseLpstatPrinter("printer  is idle.\n", ""), CupsQueueState::unknown);
}

}  // namespace
}  // namespace vx
