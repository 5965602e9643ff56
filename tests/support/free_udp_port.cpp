/*
 * Binds a temporary datagram socket to port 0, reads back the port the system chose and closes the
 * socket; a failure at any step yields 0.
 */
#include "free_udp_port.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int free_udp_port() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 0;
    // Every interface, as the server binds it.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = 0;
    int port = 0;
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        // getsockname stores the port in network byte order.
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}
