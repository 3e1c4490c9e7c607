// Radio buttons: the value is the index of the chosen item; moving the
// focus with the arrows chooses too. The mark is a bullet unless set.
#pragma once

#include "toolkit/cluster.h"

namespace vx {

class RadioButtons : public Cluster {
  public:
    using Cluster::Cluster;

    uint8_t marker = 0x07;  // •

    void setData(const DialogField& field) override;
    DialogField getData() const override { return int(value); }

  protected:
    std::string icon() const override { return " ( ) "; }
    uint8_t markChar() const override { return marker; }
    bool mark(int item) const override { return item == int(value); }
    void press(int item) override { value = uint16_t(item); }
    void movedTo(int item) override;
};

}  // namespace vx
