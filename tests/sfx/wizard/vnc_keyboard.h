#pragma once

// An operator's keyboard for a program started in another process on Qt's VNC platform
// (QT_QPA_PLATFORM=vnc:port=N): a minimal RFB 3.3 client that presses keys, which go to the window
// that has the focus, as they would from a keyboard at the screen. Linux sockets; tests only.

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace corvalen::sfx::testing {

inline constexpr std::uint32_t kKeyEscape = 0xFF1B; // X11 keysyms, as RFB sends them
inline constexpr std::uint32_t kKeyN = 'n';

class VncKeyboard {
public:
    VncKeyboard() = default;
    VncKeyboard(const VncKeyboard&) = delete;
    VncKeyboard& operator=(const VncKeyboard&) = delete;
    ~VncKeyboard() { disconnect(); }

    // A loopback port nobody listens on just now.
    static int freePort() {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        bind(probe, reinterpret_cast<sockaddr*>(&address), length);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        close(probe);
        return ntohs(address.sin_port);
    }

    // One attempt to connect and shake hands; the server comes up only when the program first shows
    // something, so callers try again.
    bool connect(int port) {
        disconnect();
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = loopback(port);
        if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return disconnect();
        std::uint8_t version[12];
        std::uint8_t security[4];
        std::uint8_t serverInit[24];
        if (!receive(version, sizeof version) || !send("RFB 003.003\n", 12) ||
            !receive(security, sizeof security) || security[3] != 1 || !send("\1", 1) ||
            !receive(serverInit, sizeof serverInit))
            return disconnect();
        std::uint8_t name[256];
        const std::uint32_t nameLength =
            std::min<std::uint32_t>((std::uint32_t{serverInit[20]} << 24) | (serverInit[21] << 16) |
                                        (serverInit[22] << 8) | serverInit[23],
                                    sizeof name);
        return receive(name, nameLength) || disconnect();
    }

    // Presses and releases a key; false once the server is gone.
    bool press(std::uint32_t keysym) {
        for (const std::uint8_t down : {1, 0}) {
            const std::uint8_t event[8] = {4,
                                           down,
                                           0,
                                           0,
                                           static_cast<std::uint8_t>(keysym >> 24),
                                           static_cast<std::uint8_t>(keysym >> 16),
                                           static_cast<std::uint8_t>(keysym >> 8),
                                           static_cast<std::uint8_t>(keysym)};
            if (!send(event, sizeof event))
                return false;
        }
        return true;
    }

private:
    static sockaddr_in loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    bool send(const void* bytes, std::size_t length) {
        // No SIGPIPE for the test when the program has ended.
        return m_socket >= 0 && ::send(m_socket, bytes, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length);
    }

    bool receive(void* bytes, std::size_t length) {
        auto* at = static_cast<std::uint8_t*>(bytes);
        while (length > 0) {
            const ssize_t got = recv(m_socket, at, length, 0);
            if (got <= 0)
                return false;
            at += got;
            length -= static_cast<std::size_t>(got);
        }
        return true;
    }

    bool disconnect() {
        if (m_socket >= 0)
            close(m_socket);
        m_socket = -1;
        return false;
    }

    int m_socket = -1;
};

} // namespace corvalen::sfx::testing
