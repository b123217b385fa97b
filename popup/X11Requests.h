// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_X11REQUESTS_H
#define NUVALET_X11REQUESTS_H

#include <QByteArray>

#include <cstdlib>
#include <memory>
#include <utility>
#include <xcb/xcb.h>

// What the X11 back end asks the X server, in the few forms it asks it.

namespace Tarkel::Nuvalet::X11Requests {

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

/** Takes ownership of a reply that xcb allocated. */
template <typename Reply>
ReplyPointer<Reply> Adopt(Reply* reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

/** Asks for the atom named @p name, created if the server does not know it yet. */
inline xcb_intern_atom_cookie_t InternAtom(xcb_connection_t* connection, const QByteArray& name)
{
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData());
}

/** Waits for the atom asked for with @p cookie; XCB_ATOM_NONE if the server failed. */
inline xcb_atom_t AtomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie)
{
    const auto reply = Adopt(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

/** The root window of X screen @p screen, from the connection's setup: no round trip. */
inline xcb_window_t RootOf(xcb_connection_t* connection, int screen)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; it.rem > 0 && screen > 0; --screen)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

/** The atoms of a 32-bit ATOM property; an empty range for anything else. */
inline std::pair<const xcb_atom_t*, const xcb_atom_t*> AtomsOf(
    const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    return { atoms, atoms + xcb_get_property_value_length(reply) / 4 };
}

} // namespace Tarkel::Nuvalet::X11Requests

#endif // NUVALET_X11REQUESTS_H
