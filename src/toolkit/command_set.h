// A set of command numbers (0..65535). The toolkit keeps one current set;
// menus and status lines show the commands outside it as disabled and refuse
// them. A command that is posted or sent is delivered whatever the set says.
#pragma once

#include <bitset>
#include <cstdint>

namespace vx {

class CommandSet {
  public:
    CommandSet() = default;

    bool has(uint16_t command) const { return bits_.test(command); }
    void enable(uint16_t command) { bits_.set(command); }
    void disable(uint16_t command) { bits_.reset(command); }
    void enable(const CommandSet& other) { bits_ |= other.bits_; }
    void disable(const CommandSet& other) { bits_ &= ~other.bits_; }
    bool empty() const { return bits_.none(); }

    // Every command enabled: the set a program starts with.
    static CommandSet all();

    friend bool operator==(const CommandSet&, const CommandSet&) = default;

  private:
    std::bitset<65536> bits_;
};

}  // namespace vx
