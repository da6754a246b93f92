// Application facts and services: version, identifier, platform, reachability, open URL.
#pragma once

#include <string>

namespace eng {

enum class PlatformKind { Desktop, AndroidDevice, AppleDevice, Headless };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct AppInfo {
    std::string version;     // from the build (CMake project version)
    std::string identifier;  // from the build configuration
    bool inEditor = false;
    PlatformKind platform = PlatformKind::Desktop;
    bool isMobilePlatform = false;
    // Test override of reachability; -1 = ask the system.
    int reachabilityOverride = -1;
};

class Application {
  public:
    static const std::string& version();
    static const std::string& identifier();
    static bool inEditor();
    static bool isMobilePlatform();
    static PlatformKind platform();
    // Whether a network interface other than loopback is up; opens no connection.
    static NetworkReachability internetReachability();
    static bool OpenURL(const std::string& url);
    // The content folder this run reads (scenes, templates, levels ...): the engine's, or
    // the build's own when no engine is running (tools).
    static std::string contentPath();
    static void Quit(int code = 0);
};

}  // namespace eng
