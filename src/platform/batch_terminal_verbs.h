// The two batch verbs that need the terminal, run when a script calls the
// command interpreter back (`velkorix-cmd --cls`, `velkorix-cmd --pause`).
#pragma once

namespace vx {

// The PAUSE prompt, as the French edition of DOS words it.
inline constexpr char kPausePrompt[] = "Appuyez sur une touche pour continuer...";

// Clears the screen when standard output is a terminal. Returns 0.
int ClearScreen();

// Prints the prompt on standard output (so that `PAUSE >NUL` is silent), reads
// one key from the controlling terminal without echo and ends the line. The
// terminal mode is restored on every path, a signal included; Ctrl+C still
// ends the batch. Without a terminal it does not wait. Returns 0.
int PauseForKey();

}  // namespace vx
