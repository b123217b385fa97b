// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_INOTIFICATION_H
#define NUVALET_INOTIFICATION_H

#include <Nuvalet/nuvalet_export.h>

#include <QString>

namespace Tarkel::Nuvalet {

/**
 * @brief A notification, implemented by the host application.
 *
 * A presenter reads the five queries exactly once each, synchronously inside
 * IPresenter::Show(), while it builds the content widget; later changes are not seen.
 * The queries are @c const: a notification answers them without changing.
 *
 * The actions run on the GUI thread, synchronously inside the click (or, in the
 * flexible widget, the left press) that triggered them. When an action returns the
 * content widget closes itself and the popup slides out: an action need not hide
 * anything. An action may call its presenter, replace its notification or drop the
 * presenter; the popup then disappears at once.
 *
 * The library keeps shared references to a shown notification until its presenter
 * shows the next one or is destroyed; the host may drop its own right after Show().
 *
 * @section texts Texts from anywhere
 * Titles and messages are shown as text from strangers: whatever they hold, Show() returns
 * at once and opens nothing but the images below. A text that Qt::mightBeRichText() takes for
 * plain text is shown as plain text. Any other is rich text rebuilt from this markup alone:
 * - inline: @c b, @c strong, @c i, @c em, @c u, @c s, @c strike, @c code, @c tt, @c kbd,
 *   @c samp, @c var, @c cite, @c dfn, @c big, @c small, @c sub, @c sup, @c nobr, @c span,
 *   @c font (@c color, @c face, @c size) and @c a (@c href, @c name: shown as a link, which
 *   the library never opens);
 * - blocks: @c p, @c h1 to @c h6, @c pre, @c br, @c hr, @c div, @c center, @c blockquote,
 *   @c ul and @c ol (@c type) with @c li, @c dl with @c dt and @c dd, @c table (@c border,
 *   @c cellpadding and @c cellspacing up to 16, @c width, @c bgcolor) with @c tr, @c th,
 *   @c td (@c colspan and @c rowspan up to 16, @c width, @c bgcolor), @c caption, @c thead,
 *   @c tbody, @c tfoot, and the wrappers @c html, @c body and @c qt;
 * - on any element: @c align, @c valign, @c dir, and of a @c style attribute @c color,
 *   @c background-color, @c font-family, @c font-size (up to 72 pt or px), @c font-style,
 *   @c font-weight, @c font-variant, @c text-decoration, @c vertical-align, @c white-space,
 *   the margins and @c text-indent (up to 64 px) and @c -qt-block-indent;
 * - character entities (<tt>&amp;amp;</tt>, <tt>&amp;#8364;</tt>, <tt>&amp;#x263a;</tt>);
 * - @c img (@c src, and @c width and @c height up to 1024) from the host's own Qt resources
 *   (<tt>:/...</tt>, <tt>qrc:/...</tt>) and from local regular files of at most 1 MiB in PNG,
 *   JPEG, GIF, BMP or ICO, with at most 65,536 pixels in all the images of one text.
 *
 * The rest is dropped: the tags of other elements (their text stays), @c head, @c style,
 * @c script and @c title with what they hold, comments, other attributes and style
 * properties, and images from anywhere else (devices, pipes, sockets, other machines,
 * network and @c data: URLs). Lists, block quotes and divisions nest three deep, tables one:
 * deeper ones are flattened, their text kept. At most 200 elements are kept. A text shows
 * at most 256 characters, markup not counted, and only the first 8,192 characters of a rich
 * text are read; a longer text ends in an ellipsis (…). Button captions are plain text, cut
 * the same way. SetNotificationText() applies the same rule to a host's own labels.
 */
class NUVALET_EXPORT INotification
{
public:
    INotification();
    INotification(const INotification& other);
    virtual ~INotification();
    INotification& operator=(const INotification& other);

    /** Caption of the launch button: plain text, an '&' marks the shortcut. */
    virtual QString GetLaunchButtonText() const = 0;
    /** Caption of the remind button (its tool tip in the flexible widget). */
    virtual QString GetRemindButtonText() const = 0;
    /** Title text: plain or rich text, see @ref texts. */
    virtual QString GetTitle() const = 0;
    /** Body text, word-wrapped in the standard widget: plain or rich text, see @ref texts. */
    virtual QString GetInformativeMessage() const = 0;
    /** Whether the launch button is offered. */
    virtual bool IsLaunchButtonVisible() const = 0;

    /** Called when the user accepts the notification. */
    virtual void Launch() = 0;
    /** Called when the user asks to be reminded later. */
    virtual void RemindLater() = 0;
};

} // namespace Tarkel::Nuvalet

#endif // NUVALET_INOTIFICATION_H
