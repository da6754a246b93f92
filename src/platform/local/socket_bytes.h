// The bytes a TCP socket has received so far, as the kernel counts them (TCP_INFO). Kept
// apart from the HTTP client because <linux/tcp.h>, which has the count, clashes with the
// <netinet/tcp.h> that cpp-httplib includes.
#pragma once

#include <cstdint>
#include <optional>

namespace eng::local {

// None when `fd` is not a TCP socket or the kernel does not count.
std::optional<uint64_t> SocketBytesReceived(int fd);

}  // namespace eng::local
