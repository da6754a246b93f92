/*
 * Turns an event item into text according to the type it holds; appending to the caller's string
 * lets a line be built from many items in one buffer.
 */
#include "services/event_param.h"

#include <fmt/format.h>

#include <iterator>

namespace tarvex {

std::string EventParam::Text() const {
    std::string text;
    AppendText(text);
    return text;
}

void EventParam::AppendText(std::string& out) const {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Booleans need their own branch, since fmt would print them in lower case.
            if constexpr (std::is_same_v<T, std::monostate>)
                return;
            else if constexpr (std::is_same_v<T, std::string>)
                out.append(v);
            else if constexpr (std::is_same_v<T, bool>)
                out.append(v ? "True" : "False");
            else
                fmt::format_to(std::back_inserter(out), "{}", v);
        },
        value);
}

}  // namespace tarvex
