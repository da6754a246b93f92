/*
 * Turns flat key/value lists into typed analytics events, and lets none out until the dependency
 * check has passed. CheckAndFixDependenciesAsync goes through Service, which routes completions to
 * the main thread, and its success sets the flag LogEvent tests. LogEvent fills buffers kept in
 * the instance, hands them to the service, then mirrors the event to the trace and the debug log.
 * Calls share those buffers without a lock, so two must not overlap.
 */
#include "services/firebase_manager.h"

#include <fmt/format.h>

#include "platform/engine.h"
#include "util/do_on_main_thread.h"

namespace tarvex {

namespace {

// The event as the service received it, on the trace (kind "analytics").
void TraceEvent(const std::string& name, const std::vector<eng::EventParameter>& parameters) {
    // Leaves before building any pair, so an event costs no string copies here while tracing is
    // off.
    if (!eng::TraceEnabled()) return;
    eng::TracePairs pairs;
    for (const eng::EventParameter& p : parameters)
        pairs.emplace_back(p.name, std::visit(
                                       [](const auto& v) -> std::string {
                                           if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                                               return v;
                                           else
                                               return fmt::format("{}", v);
                                       },
                                       p.value));
    eng::Trace("analytics", {{"name", name}, {"params", std::move(pairs)}});
}

}  // namespace

FirebaseManager& FirebaseManager::GetInstance() {
    if (!instance_) instance_.reset(new FirebaseManager());
    return *instance_;
}

eng::AnalyticsService& FirebaseManager::Service() {
    eng::Ref<DoOnMainThread> dispatcher(&DoOnMainThread::Instance());
    eng::AnalyticsService& service = eng::Analytics();
    // Set anew on each call, so the executor uses the dispatcher registered at that moment.
    service.SetMainThreadExecutor(
        [dispatcher](std::function<void()> work) { DoOnMainThread::Enqueue(dispatcher, std::move(work)); });
    return service;
}

void FirebaseManager::CheckAndFixDependenciesAsync(Action OnSuccess, Action OnFail) {
    const eng::Ref<FirebaseManager> self(this);
    Service().CheckAndFixDependenciesAsync([self, OnSuccess, OnFail](eng::DependencyStatus status) {
        if (!self) return;
        if (status == eng::DependencyStatus::Available) {
            eng::Analytics().ActivateService();
            if (OnSuccess) OnSuccess();
            // Tested again because OnSuccess may have dropped the manager. On a first check,
            // events logged inside OnSuccess are dropped, as the flag is still false.
            if (self) self->isInitSuccessful_ = true;
        } else {
            eng::Debug::LogError(std::string("Could not resolve all analytics service dependencies: ") +
                                 eng::DependencyStatusName(status));
            if (OnFail) OnFail();
        }
    });
}

void FirebaseManager::LogEvent(std::string_view nameEvent, std::span<const EventParam> eventParams) {
    if (eng::Application::inEditor()) return;
    // Reads instance_ directly, so logging never creates the manager.
    if (!instance_ || !instance_->isInitSuccessful_) return;
    FirebaseManager& self = *instance_;
    eng::AnalyticsService& service = eng::Analytics();
    self.name_.assign(nameEvent);
    std::string& line = self.line_;
    line.assign("VanLogEvent: ");
    line.append(nameEvent);
    if (eventParams.empty()) {
        service.LogEvent(self.name_);
        // TraceEvent reads this list, which may still hold the previous event's parameters.
        self.parameters_.clear();
        TraceEvent(self.name_, self.parameters_);
        eng::Debug::Log(line);
        return;
    }
    line.append(" :::::  ");
    std::vector<eng::EventParameter>& parameters = self.parameters_;
    parameters.clear();
    // Five items make two pairs, (0, 1) and (2, 3); item 4 has no partner and is ignored.
    for (size_t p = 0; p < eventParams.size() / 2; ++p) {
        const EventParam& key = eventParams[2 * p];
        const EventParam& value = eventParams[2 * p + 1];
        if (value.absent()) continue;
        const EventParam::Value& v = value.value;
        eng::EventParameter& parameter = parameters.emplace_back();
        // Narrow numbers are widened and booleans become text: an int32_t 7 goes out as an int64_t
        // 7, true as "True".
        if (const auto* s = std::get_if<std::string>(&v))
            parameter.value = *s;
        else if (const auto* f = std::get_if<float>(&v))
            parameter.value = static_cast<double>(*f);
        else if (const auto* d = std::get_if<double>(&v))
            parameter.value = *d;
        else if (const auto* l = std::get_if<int64_t>(&v))
            parameter.value = *l;
        else if (const auto* i = std::get_if<int32_t>(&v))
            parameter.value = static_cast<int64_t>(*i);
        else if (const auto* b = std::get_if<bool>(&v))
            parameter.value = std::string(*b ? "True" : "False");
        else {
            // The slot was added before the type was known; removing it keeps a nameless parameter
            // out of the event.
            parameters.pop_back();
            eng::Debug::Log("Wrong type");
            continue;
        }
        key.AppendText(parameter.name);
        key.AppendText(line);
        line.push_back(':');
        value.AppendText(line);
        line.append("  ||  ");
    }
    service.LogEvent(self.name_, parameters);
    TraceEvent(self.name_, parameters);
    eng::Debug::Log(line);
}

}  // namespace tarvex
