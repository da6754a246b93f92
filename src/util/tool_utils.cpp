/*
 * Implements stateless helpers: no call here leaves data behind for a later one. The public
 * functions lean on the file-local ones above them: the delayed call on a coroutine, the list
 * parser on a strict integer reader, the clock text on a two-digit formatter and both mesh queries
 * on one sampler. Bad input is reported in two ways: the calls that take a component log an error
 * and return an empty result, while the parser throws.
 */
#include "util/tool_utils.h"

#include <charconv>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

namespace tarvex {

namespace {

// The parameters are taken by value so that the coroutine frame owns them; the action has to
// outlive the call that started the routine.
eng::Routine IEDelayFunction(ToolUtils::Action functionWantDelay, std::optional<float> timeDelay) {
    if (timeDelay)
        co_await eng::WaitForSeconds(*timeDelay);
    else
        co_await eng::NextFrame();
    if (functionWantDelay) functionWantDelay();
}

// The range from tab to carriage return also takes in newline, vertical tab and form feed.
bool IsIntegerWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One piece as a signed decimal 32-bit integer: optional surrounding white space and one
// leading sign, then digits only.
std::optional<int> ParseInt32(std::string_view piece) {
    while (!piece.empty() && IsIntegerWhiteSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsIntegerWhiteSpace(piece.back())) piece.remove_suffix(1);
    // std::from_chars accepts a leading minus but not a plus, so the plus is removed by hand. The
    // check for a following minus then keeps "+-5" from being read as -5.
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
        if (!piece.empty() && piece.front() == '-') return std::nullopt;
    }
    if (piece.empty()) return std::nullopt;
    int value = 0;
    const char* end = piece.data() + piece.size();
    const auto [ptr, ec] = std::from_chars(piece.data(), end, value, 10);
    // Both tests are needed: the error code catches "2147483648" (out of range) and a piece
    // without digits, while the end pointer catches "12x", where parsing stops early with a valid
    // 12.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string TwoDigits(int value) {
    // Widening to 64 bits before negating matters for the smallest int, whose magnitude does not
    // fit in 32 bits.
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, "0");
    return value < 0 ? "-" + digits : digits;
}

// Nearest point of the navigation mesh within `radius` of `position`, in the areas of
// `areaMask`. The engine has no navigation mesh, so there is never such a point.
std::optional<glm::vec3> SampleNavMeshPosition(const glm::vec3& /*position*/, float /*radius*/, int /*areaMask*/) {
    return std::nullopt;
}

constexpr int kFirstNavArea = 1;  // area mask of the first navigation area

}  // namespace

eng::RoutineHandle ToolUtils::DelayFunction(eng::Component* host, Action functionWantDelay,
                                            std::optional<float> timeDelay) {
    eng::GameObject* hostObject = host ? host->gameObject() : nullptr;
    // The null test has to stay first: a non-null hostObject also proves that host is non-null,
    // which the following calls rely on.
    if (!hostObject || host->IsDestroyPending() || hostObject->IsDestroyPending() || !hostObject->activeInHierarchy()) {
        eng::Debug::LogError(
            "ToolUtils: DelayFunction needs a host component on an active, live object; "
            "nothing was started");
        return {};
    }
    return host->StartCoroutine(IEDelayFunction(std::move(functionWantDelay), timeDelay));
}

int64_t ToolUtils::GetCurrentUnixTimestampSeconds() { return eng::WallClock::NowUnixSeconds(); }

bool ToolUtils::IsInternetAvailable() {
    return eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
}

float ToolUtils::GetBannerHeight() {
    const float dpi = eng::GetInput().dpi();
    // In the default rounding mode a half goes to the even number: 420 dpi gives 157.5, which
    // becomes 158.
    return std::nearbyint(dpi * 60.0f / 160.0f);
}

float ToolUtils::GetBannerWidth() {
    const float dpi = eng::GetInput().dpi();
    return std::nearbyint(dpi * 320.0f / 160.0f);
}

std::vector<int> ToolUtils::SplitStringToArrayInt(std::string_view s, char seperator) {
    std::vector<int> result;
    size_t start = 0;
    // The loop also runs when start equals the size, which happens for an empty text or after a
    // trailing separator. That last piece is empty and is skipped, and start then moves past the
    // size and ends the loop.
    while (start <= s.size()) {
        size_t stop = s.find(seperator, start);
        if (stop == std::string_view::npos) stop = s.size();
        const std::string_view piece = s.substr(start, stop - start);
        // Only a piece of no characters is dropped: "1,,2" gives 1 and 2, but "1, ,2" throws
        // because a lone space is not a number.
        if (!piece.empty()) {
            const auto value = ParseInt32(piece);
            if (!value)
                throw FormatError("ToolUtils.SplitStringToArrayInt: \"" + std::string(piece) + "\" in \"" +
                                  std::string(s) + "\" is not a 32-bit decimal integer");
            result.push_back(*value);
        }
        start = stop + 1;
    }
    return result;
}

std::vector<int> ToolUtils::SplitStringToArrayInt(const char* s, char seperator) {
    // Building a string_view from a null pointer is undefined, so this test has to come before the
    // conversion.
    if (!s) throw FormatError("ToolUtils.SplitStringToArrayInt: no text given");
    return SplitStringToArrayInt(std::string_view(s), seperator);
}

std::string ToolUtils::ConvertIntToTimeString(int timer, std::string_view seperator, bool isShowHour, bool isShowMinute,
                                              bool isShowSec) {
    // 3725 splits into 1, 2 and 5, shown as "01 : 02 : 05". Division truncates toward zero, so
    // each part carries its own sign: -65 gives "00 : -01 : -05".
    const int hours = timer / 3600;
    const int minutes = (timer % 3600) / 60;
    const int seconds = timer % 60;
    std::string text;
    if (isShowHour) {
        text += TwoDigits(hours);
        if (isShowMinute) text += seperator;
    }
    if (isShowMinute) {
        text += TwoDigits(minutes);
        if (isShowSec) text += seperator;
    }
    if (isShowSec) text += TwoDigits(seconds);
    return text;
}

glm::vec3 ToolUtils::GetVectorByRotateVectorWithAngle(const glm::vec3& originalVector, float angle,
                                                      const glm::vec3& upperAxis) {
    const float length = glm::length(upperAxis);
    // Written as a negated comparison so that a NaN length also returns the vector unchanged, and
    // the division below never sees a length near zero.
    if (!(length > 1e-6f)) return originalVector;
    return glm::angleAxis(glm::radians(angle), upperAxis / length) * originalVector;
}

glm::vec3 ToolUtils::RandomNavmeshLocation(const glm::vec3& originPosition, float radius) {
    // A uniform point inside the unit sphere, by rejection from the enclosing cube.
    glm::vec3 p;
    // The sphere fills about 52% of the cube, so about two tries are needed on average.
    do {
        p = {eng::Random::Range(-1.0f, 1.0f), eng::Random::Range(-1.0f, 1.0f), eng::Random::Range(-1.0f, 1.0f)};
    } while (glm::dot(p, p) > 1.0f);
    const glm::vec3 randomDirection = p * radius + originPosition;
    return SampleNavMeshPosition(randomDirection, radius, kFirstNavArea).value_or(glm::vec3(0.0f));
}

std::optional<glm::vec3> ToolUtils::GetClosestPointValidOnNavmesh(const glm::vec3& position, float radius) {
    return SampleNavMeshPosition(position, radius, kFirstNavArea);
}

eng::EventTrigger* ToolUtils::AddTriggersEvents(eng::Component* theSelectable, eng::EventTriggerType eventTriggerType,
                                                eng::EventTrigger::Callback onTriggerAction) {
    eng::GameObject* go = theSelectable ? theSelectable->gameObject() : nullptr;
    // As in DelayFunction, testing go first also covers a null theSelectable before it is
    // dereferenced.
    if (!go || theSelectable->IsDestroyPending() || go->IsDestroyPending()) {
        eng::Debug::LogError("ToolUtils: AddTriggersEvents needs a live UI widget; no event trigger was added");
        return nullptr;
    }
    auto* trigger = go->AddComponent<eng::EventTrigger>();
    if (onTriggerAction) trigger->AddListener(eventTriggerType, std::move(onTriggerAction));
    return trigger;
}

int ToolUtils::GetSDKVersionInt() {
    // The bridge to the Android runtime exists only inside an Android application; this
    // build has none, so the read fails for the caller to handle.
    throw std::runtime_error(
        "ToolUtils: cannot read android.os.Build$VERSION.SDK_INT: no Android runtime on this platform");
}

}  // namespace tarvex
