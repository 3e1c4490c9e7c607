// The field-definition box: one of the suite's field templates chosen from a
// list, then sized when the template asks for it.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

// cmOK with the finished template in `result` (emptied first); cmCancel
// when the list or any sizing question was cancelled. A size outside 1-99
// (decimals 0-99) is refused with a message and asked again.
uint16_t PickFieldTemplate(std::string& result);

}  // namespace vx
