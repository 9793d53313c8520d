/*
 * Asks the X server for a window's size and reports, through signals, when that window goes away
 * or is resized. X11WindowWatch learns of it in two ways, from native events and from a timer that
 * calls look(); both share m_size and m_gone, so a change seen by one is not reported again by the
 * other. Without an X connection sizes come back empty, and a watch reports gone() at its first
 * look.
 */
#include "platform/x11_window.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {
// Half a second between looks: the program ends well within a second of its
// window, even where no event says so.
constexpr int kLookMilliseconds = 500;

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
} // namespace

std::optional<QSize> x11WindowSize(unsigned long windowId)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return std::nullopt;
    xcb_generic_error_t *error = nullptr;
    xcb_get_geometry_reply_t *reply =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, xcb_drawable_t(windowId)), &error);
    // A missing window gives an error and a null reply; free accepts null, so this line serves
    // both outcomes.
    std::free(error);
    if (!reply)
        return std::nullopt;
    const QSize size(reply->width, reply->height);
    std::free(reply);
    return size;
}

X11WindowWatch::X11WindowWatch(unsigned long windowId, QObject *parent)
    : QObject(parent), m_window(windowId), m_size(x11WindowSize(windowId))
{
    if (xcb_connection_t *connection = x11Connection()) {
        // Our own interest in the window's structure: other clients' event
        // masks on it are their own and stay as they are.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, xcb_window_t(windowId), XCB_CW_EVENT_MASK, &mask);
        // xcb queues requests; without the flush the server might learn of our interest only
        // later.
        xcb_flush(connection);
    }
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->installNativeEventFilter(this);
    m_timer = startTimer(kLookMilliseconds);
}

X11WindowWatch::~X11WindowWatch()
{
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->removeNativeEventFilter(this);
}

bool X11WindowWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_gone || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event that a client sent with SendEvent; with it masked off, both sorts
    // match.
    switch (event->response_type & 0x7f) {
    case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == m_window) {
            m_gone = true;
            emit gone();
        }
        break;
    case XCB_CONFIGURE_NOTIFY: {
        const auto *configure = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
        if (configure->window == m_window) {
            const QSize size(configure->width, configure->height);
            if (size != m_size) {
                m_size = size;
                emit resized(size);
            }
        }
        break;
    }
    default:
        break;
    }
    // False lets Qt handle the event as well.
    return false;
}

void X11WindowWatch::look()
{
    if (m_gone)
        return;
    const std::optional<QSize> size = x11WindowSize(m_window);
    if (!size) {
        // Set before the signal, so that neither the filter nor a later look emits gone() again.
        m_gone = true;
        killTimer(m_timer);
        emit gone();
    } else if (size != m_size) {
        m_size = size;
        emit resized(*size);
    }
}
