// Game code naming a service implementation: the build must refuse it.
#include "platform/local/ad_network.h"
