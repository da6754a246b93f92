// The analytics face (platform/analytics.h): status names, typed value readings, the
// continuation hand-off.
#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/analytics.h"

namespace eng {

namespace {

// Indexed by the enum's value in both directions, so the order must match DependencyStatus entry
// for entry.
constexpr const char* kStatusNames[] = {"Available",
                                        "UnavailableDisabled",
                                        "UnavailableInvalid",
                                        "UnavailableMissing",
                                        "UnavailablePermission",
                                        "UnavailableUpdating",
                                        "UnavailableUpdateRequired",
                                        "UnavailableOther"};

}  // namespace

const char* DependencyStatusName(DependencyStatus status) { return kStatusNames[static_cast<int>(status)]; }

// The match is case-sensitive: "available" gives none.
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kStatusNames); ++i)
        if (name == kStatusNames[i]) return static_cast<DependencyStatus>(i);
    return std::nullopt;
}

int64_t ConfigValue::LongValue() const {
    if (const auto* i = std::get_if<int64_t>(&value_)) return *i;
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? 1 : 0;
    if (const auto* d = std::get_if<double>(&value_)) {
        // 3.0 reads as 3, while 3.5, NaN and infinities read as 0. The bound lies just under 2^63
        // (about 9.223e18), so the cast can't overflow.
        if (std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 9.2e18) return static_cast<int64_t>(*d);
        return 0;
    }
    const std::string& s = std::get<std::string>(value_);
    int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed: "-7" gives -7, but "42x", " 42", an empty text or a number
    // beyond 64 bits gives 0.
    return ec == std::errc() && ptr == s.data() + s.size() ? v : 0;
}

bool ConfigValue::BooleanValue() const {
    if (const auto* b = std::get_if<bool>(&value_)) return *b;
    if (const auto* i = std::get_if<int64_t>(&value_)) return *i != 0;
    if (const auto* d = std::get_if<double>(&value_)) return *d != 0.0;
    const std::string& s = std::get<std::string>(value_);
    // Stricter than for numbers: the text "2" is false although the integer 2 is true.
    return s == "true" || s == "1";
}

std::string ConfigValue::StringValue() const {
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    if (const auto* i = std::get_if<int64_t>(&value_)) return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? "true" : "false";
    // Shortest digits that read back as the same double: 0.5 gives "0.5", where std::to_string
    // would give "0.500000".
    return fmt::format("{}", std::get<double>(value_));
}

void AnalyticsService::SetMainThreadExecutor(Executor executor) {
    std::vector<Continuation> waiting;
    {
        std::lock_guard lock(executorMutex_);
        executor_ = executor;
        // With an empty executor the queue stays put and the loop below has nothing to run.
        if (executor_) waiting.swap(waiting_);
    }
    // Runs in order of arrival and after the lock is released, so a continuation run right here
    // may call Continue without deadlocking on the mutex.
    for (Continuation& c : waiting) executor(std::move(c));
}

void AnalyticsService::Continue(Continuation continuation) {
    Executor executor;
    {
        std::lock_guard lock(executorMutex_);
        if (!executor_) {
            waiting_.push_back(std::move(continuation));
            return;
        }
        // Copied under the lock and called outside it, so a concurrent SetMainThreadExecutor can't
        // replace it mid-call.
        executor = executor_;
    }
    executor(std::move(continuation));
}

}  // namespace eng
