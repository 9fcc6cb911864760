#pragma once
// A PDF content stream read as operations, one at a time, without building an object for
// every operand: only numbers and names are kept, since nothing else of an operand is looked
// at. Reading is bounded by an operation budget shared by a page and every form it paints.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::platform {

// A number (Integer or Real) with its value, a name without its slash, or anything else.
struct ContentOperand {
  enum class Kind { number, name, other };
  Kind kind = Kind::other;
  double number = 0;
  std::string name;
};

enum class ContentRead {
  finished,   // every operation was handed on
  malformed,  // the bytes are no content stream
  stopped,    // the budget ran out
};

// Returns false to stop reading, as when a budget ran out below it.
using OperationHandler =
    std::function<bool(std::string_view op, const std::vector<ContentOperand>& operands)>;

// Each operation costs one unit of the budget, and the operands waiting for their operator may
// not outnumber what is left of it. The handler may lower the budget itself (a form it walks).
ContentRead read_content(std::string_view content, std::size_t& operations_left,
                         const OperationHandler& handle);

}  // namespace mirevast::platform
