// The ad SDK face (platform/ads.h): the key's form.
#include "platform/ads.h"

namespace eng {

bool IsWellFormedAdKey(const std::string& key) {
    if (key.size() != 9) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace eng
