/*
 * Answers questions about the application, mostly by passing them to the running engine.
 * Reachability and the content folder are worked out here, and contentPath is the one call that
 * checks whether an engine exists first.
 */
#include "platform/engine/application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "build_config.h"
#include "platform/engine/engine_context.h"

namespace eng {

const std::string& Application::version() { return Engine::Get().app().version; }
const std::string& Application::identifier() { return Engine::Get().app().identifier; }
bool Application::inEditor() { return Engine::Get().app().inEditor; }
bool Application::isMobilePlatform() { return Engine::Get().app().isMobilePlatform; }
PlatformKind Application::platform() { return Engine::Get().app().platform; }

NetworkReachability Application::internetReachability() {
    const int o = Engine::Get().app().reachabilityOverride;
    // The number is cast unchecked, so it follows the order of the enum: 0 is not reachable, 1
    // carrier, 2 local network.
    if (o >= 0) return static_cast<NetworkReachability>(o);
    // Reachable when any non-loopback interface is up with an address; no connection is made.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface can come without an address, so the null test must stay ahead of the read
        // of sa_family.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
            continue;
        const int fam = a->ifa_addr->sa_family;
        if (fam == AF_INET || fam == AF_INET6) {
            up = true;
            break;
        }
    }
    freeifaddrs(list);
    // Mobile data is not told apart: any usable interface counts as local network.
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

bool Application::OpenURL(const std::string& url) { return Engine::Get().backend().OpenURL(url); }

std::string Application::contentPath() {
    if (Engine::Exists() && !Engine::Get().config().contentDir.empty()) return Engine::Get().config().contentDir;
    return TARVEX_CONTENT_DIR;
}

void Application::Quit(int code) { Engine::Get().RequestQuit(code); }

}  // namespace eng
