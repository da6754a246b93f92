// FormatError: a text that is not a number in the expected base (the toolkit's parsers).
#pragma once

#include <stdexcept>

namespace tarvex {

class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tarvex
