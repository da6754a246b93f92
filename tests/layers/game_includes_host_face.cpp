// Game code naming the host's face: the build must refuse it.
#include <platform/engine_host.h>
