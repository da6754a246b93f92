// Reading numbers typed by people (script steps, command-line values): one strict way, so
// that "nan", "inf", "0x1p3", "1e3" or "0.5abc" are refused with a reason instead of slipping in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// What ReadNumber found: the value, or why the text is not one ("'nan' is not a finite
// number").
struct NumberRead {
    double value = 0.0;
    std::string error;        // empty when the text is a number in range, else why not
    bool outOfRange = false;  // the text is a finite number, but not from lo to hi
    bool ok() const { return error.empty(); }
};

// The whole text as a plain decimal number ("3", "-0.25", "+0.001", ".5"), finite and from lo
// to hi. Exponents ("1e3"), hex, inf, nan, spaces and trailing characters are refused; -0 is
// read as 0.
NumberRead ReadNumber(std::string_view text, double lo, double hi);

struct IntegerRead {
    int64_t value = 0;
    std::string error;        // empty when the text is a whole number in range
    bool outOfRange = false;  // the text is a whole number, but not from lo to hi
    bool ok() const { return error.empty(); }
};

// The whole text as a whole decimal number ("42", "-7", "+3") from lo to hi.
IntegerRead ReadInteger(std::string_view text, int64_t lo, int64_t hi);

}  // namespace eng
