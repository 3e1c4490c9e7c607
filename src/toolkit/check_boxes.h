// Check boxes: item i is bit i of the 16-bit value; Space, a click or the
// hot key toggles it. Bits that no item shows are kept as they are.
#pragma once

#include "toolkit/cluster.h"

namespace vx {

class CheckBoxes : public Cluster {
  public:
    using Cluster::Cluster;

  protected:
    std::string icon() const override { return " [ ] "; }
    uint8_t markChar() const override { return 'X'; }
    bool mark(int item) const override { return item < 16 && (value >> item & 1) != 0; }
    void press(int item) override {
        if (item < 16) value = uint16_t(value ^ (1u << item));
    }
};

}  // namespace vx
