#include "x_window_watcher.h"

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace corvalen::bench {
namespace {

// The two DAMAGE requests used, sent by hand: the library's own binding is not installed on every
// machine that builds this. Layouts as the protocol gives them.
xcb_extension_t damageExtension = {"DAMAGE", 0};
constexpr std::uint8_t kQueryVersion = 0;
constexpr std::uint8_t kCreate = 1;
constexpr std::uint8_t kReportRawRectangles = 0;

struct QueryVersionRequest {
    std::uint8_t majorOpcode, minorOpcode;
    std::uint16_t length;
    std::uint32_t clientMajor, clientMinor;
};
struct CreateRequest {
    std::uint8_t majorOpcode, minorOpcode;
    std::uint16_t length;
    std::uint32_t damage, drawable;
    std::uint8_t level, pad[3];
};
struct DamageNotifyEvent {
    std::uint8_t responseType, level;
    std::uint16_t sequence;
    std::uint32_t drawable;
};

template <typename Request>
unsigned sendDamageRequest(xcb_connection_t* c, std::uint8_t opcode, Request& request, bool hasReply) {
    const xcb_protocol_request_t header = {1, &damageExtension, opcode, std::uint8_t(hasReply ? 0 : 1)};
    iovec parts[3];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    return xcb_send_request(c, hasReply ? XCB_REQUEST_CHECKED : 0, parts + 2, &header);
}

} // namespace

XWindowWatcher::XWindowWatcher(const std::string& display) {
    m_connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(m_connection)) {
        m_error = "cannot open display " + display;
        return;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_root = screen->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_connection, &damageExtension);
    if (!damage || !damage->present) {
        m_error = "the display has no DAMAGE extension";
        return;
    }
    m_damageEvent = damage->first_event;
    QueryVersionRequest version{0, 0, 0, 1, 1};
    xcb_generic_error_t* error = nullptr;
    std::free(xcb_wait_for_reply(m_connection, sendDamageRequest(m_connection, kQueryVersion, version, true),
                                 &error));
    if (error) {
        std::free(error);
        m_error = "DAMAGE did not answer its version";
        return;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

XWindowWatcher::~XWindowWatcher() {
    xcb_disconnect(m_connection);
}

void XWindowWatcher::watchDamage(std::uint32_t window) {
    CreateRequest create{0, 0, 0, xcb_generate_id(m_connection), window, kReportRawRectangles, {}};
    sendDamageRequest(m_connection, kCreate, create, false);
    xcb_flush(m_connection);
}

std::string XWindowWatcher::titleOf(std::uint32_t window) {
    const auto cookie =
        xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
    if (!reply)
        return {};
    std::string title(static_cast<const char*>(xcb_get_property_value(reply)),
                      std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return title;
}

std::optional<SeenWindow> XWindowWatcher::nextPainted(Clock::time_point deadline) {
    if (!m_error.empty())
        return std::nullopt;
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
        if (!event) {
            if (xcb_connection_has_error(m_connection))
                return std::nullopt;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&fd, 1, int(left.count()));
            continue;
        }
        const auto now = Clock::now();
        const std::uint8_t type = event->response_type & 0x7f;
        std::optional<SeenWindow> seen;
        if (type == XCB_CREATE_NOTIFY) {
            watchDamage(reinterpret_cast<xcb_create_notify_event_t*>(event)->window);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (map->event == m_root)
                m_mapped[map->window] = now;
        } else if (type == m_damageEvent) {
            const std::uint32_t window = reinterpret_cast<DamageNotifyEvent*>(event)->drawable;
            if (const auto found = m_mapped.find(window); found != m_mapped.end()) {
                seen = SeenWindow{window, {}, found->second, now};
                m_mapped.erase(found);
            }
        }
        std::free(event); // errors (a window gone before its damage was asked for) are dropped
        if (seen) {
            seen->title = titleOf(seen->id);
            return seen;
        }
    }
}

void XWindowWatcher::sendKey(std::uint32_t window, std::uint8_t keycode) {
    for (const std::uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
        xcb_key_press_event_t key{};
        key.response_type = type;
        key.detail = keycode;
        key.root = m_root;
        key.event = window;
        key.child = XCB_NONE;
        key.same_screen = 1;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
    }
    xcb_flush(m_connection);
}

} // namespace corvalen::bench
