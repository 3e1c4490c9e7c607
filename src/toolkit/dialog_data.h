// The record a dialog exchanges with its caller: one field per data control,
// in the order the controls were inserted. Each control knows its own kind.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vx {

// Text of an input line; bit word of check boxes; index of radio buttons or
// of a list's focused item.
using DialogField = std::variant<std::string, uint16_t, int>;
using DialogRecord = std::vector<DialogField>;

// A control that takes part in the exchange.
class DataControl {
  public:
    virtual ~DataControl() = default;
    // A field of another kind leaves the control as it is.
    virtual void setData(const DialogField& field) = 0;
    virtual DialogField getData() const = 0;
};

}  // namespace vx
