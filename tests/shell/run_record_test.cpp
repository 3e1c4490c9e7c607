/*
 * Checks the single line of text that RunRecordLine makes from the record of a run. Record()
 * supplies the fields both tests share; one test then varies how the run ended, the other puts
 * awkward text in the fields, and both look at the resulting line.
 */
#include "shell/run_record.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

RunRecord Record() {
    RunRecord record;
    record.user = "alice";
    record.terminal = "/dev/pts/3";
    record.menu = "/etc/velkorix/menu.mnu";
    record.item = "IDLISTE";
    record.start = "2027-01-05T06:00:00Z";
    record.end = "2027-01-05T06:00:02Z";
    return record;
}

TEST(RunRecord, EachWayARunEnds) {
    const std::string head =
        "user=alice tty=/dev/pts/3 menu=/etc/velkorix/menu.mnu item=IDLISTE "
        "start=2027-01-05T06:00:00Z end=2027-01-05T06:00:02Z ";
    struct Case {
        RunOutcome outcome;
        std::optional<ChildEnd> ended;
        const char* ending;
    };
    RunOutcome ran;
    ran.ran = true;
    RunOutcome notStarted;
    // ran stays false here: a status of 2 then reads not-started=2, while a RunOutcome with
    // nothing set reads no-command.
    notStarted.status = 2;
    RunOutcome refused;
    refused.refused = true;
    RunOutcome cancelled;
    cancelled.cancelled = true;
    // ChildEnd holds the exit code, then the signal: {3, 0} gives exit=3 and {0, 9} gives
    // signal=9.
    const Case cases[] = {
        {ran, ChildEnd{0, 0}, "exit=0"},
        {ran, ChildEnd{3, 0}, "exit=3"},
        {ran, ChildEnd{0, 9}, "signal=9"},
        {notStarted, std::nullopt, "not-started=2"},
        {refused, std::nullopt, "refused"},
        {cancelled, std::nullopt, "cancelled"},
        {RunOutcome{}, std::nullopt, "no-command"},
    };
    for (const Case& c : cases) {
        RunRecord record = Record();
        record.outcome = c.outcome;
        record.ended = c.ended;
        EXPECT_EQ(RunRecordLine(record), head + c.ending);
    }
}

// A name with a blank or a line break must not make a record of its own
// or a field that is not there.
TEST(RunRecord, FieldsThatCouldSplitTheLineAreQuoted) {
    RunRecord record = Record();
    record.menu = "/srv/mes menus/a\"b\\c\n item=FAKE.mnu";
    record.terminal = "";
    const std::string line = RunRecordLine(record);
    EXPECT_NE(line.find(" tty=\"\" "), std::string::npos) << line;
    EXPECT_NE(line.find(" menu=\"/srv/mes menus/a\\\"b\\\\c\\x0A item=FAKE.mnu\" "),
              std::string::npos)
        << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace vx
