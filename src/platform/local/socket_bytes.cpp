/*
 * Asks the kernel for a socket's TCP_INFO and returns its received-byte count.
 */
#include "platform/local/socket_bytes.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>

namespace eng::local {

std::optional<uint64_t> SocketBytesReceived(int fd) {
    if (fd < 0) return std::nullopt;
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return std::nullopt;
    // A kernel with a shorter tcp_info lowers length, so the field counts only when wholly
    // covered.
    if (length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received) return std::nullopt;
    return info.tcpi_bytes_received;
}

}  // namespace eng::local
