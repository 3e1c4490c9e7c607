// The text of routed output as ROUTEMESSAGE's box shows it: each line
// without its surrounding blanks and followed by one blank, cut at 255
// characters, then the upper-case "/N" and "/C" turned into a line break and
// the centring mark (program output is full of POSIX paths such as /net:
// the lower-case forms stay text).
//
// The builder takes the output as it is read and asks for no more once the
// box is full, so the output's size never matters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vx {

class RoutedMessageBuilder {
  public:
    // Host bytes of the output; false once nothing more can show.
    bool Feed(std::string_view bytes);
    // The box's text (CP437).
    std::string Text() const;

  private:
    bool Full() const;
    void EndLine();

    std::string kept_;     // host bytes of what shows, separators included
    std::string pending_;  // blanks and CRs that end the line so far
    bool atLineStart_ = true;
    bool cut_ = false;  // stopped inside the output
};

// The whole output at once.
std::string RoutedMessageText(std::string_view output);

}  // namespace vx
