// The line the record of runs keeps for each item run: who, where, which
// menu and item, when, and how it ended. Names only: never a value typed,
// chosen or stored, and never the password (they stay in the run's
// channel to the interpreter).
//
//   user=alice tty=/dev/pts/3 menu=/etc/velkorix/menu.mnu item=IDLISTE
//   start=2027-01-05T06:00:00Z end=2027-01-05T06:00:02Z exit=0
//
// all on one line. The end is one of: exit=N, signal=N (the interpreter
// was killed), not-started=N (the DOS error code of a start that failed),
// refused (a value would have decided what runs), cancelled (a dialog),
// no-command (the block held verbs only). A field holding a blank, a quote,
// a backslash or a control character is written in double quotes, with \"
// \\ and \xNN.
#pragma once

#include <optional>
#include <string>

#include "exec/batch_runner.h"
#include "platform/child_process.h"

namespace vx {

struct RunRecord {
    std::string user, terminal, menu, item;  // host bytes
    std::string start, end;
    RunOutcome outcome;
    std::optional<ChildEnd> ended;  // the interpreter's, when it ran
};

std::string RunRecordLine(const RunRecord& record);

}  // namespace vx
