// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_MARKUPFILTER_H
#define NUVALET_MARKUPFILTER_H

#include <QString>

namespace Tarkel::Nuvalet::Presenter {

/**
 * Turns a text from anywhere into what a label may show of it, at a cost bounded whatever
 * the text holds.
 *
 * A text that Qt::mightBeRichText() takes for plain text stays plain; any other is rebuilt
 * from the markup that INotification documents, the rest dropped. Qt's rich-text engine does
 * whatever a text asks (opens the files its images name, lays out tables whose cost doubles
 * with every level of nesting, reads style sheets from files), on the host's GUI thread.
 */
class MarkupFilter
{
public:
    /** Characters shown of a text, not counting markup; a longer text ends in an ellipsis. */
    static constexpr int MaximumLength = 256;
    /**
     * Characters shown of one word, a run without white space: a label shows a long word on
     * one line, clipped at the popup's edge, and Qt shapes it again at every layout.
     */
    static constexpr int MaximumWordLength = 64;
    /** Characters of a text read at all, markup included. */
    static constexpr int MaximumMarkupLength = 8192;
    /** Elements kept of a rich text; later ones are dropped, their text kept. */
    static constexpr int MaximumElements = 200;
    /** Nesting of lists, block quotes, divisions and tables; deeper ones are flattened. */
    static constexpr int MaximumDepth = 3;
    /**
     * Nesting of tables alone: a table in a table is flattened. Qt lays a table out again
     * for every pass over the table around it, twice the cost at every level.
     */
    static constexpr int MaximumTableDepth = 1;
    /** Size of an image file read. */
    static constexpr qint64 MaximumImageFileSize = 1 << 20;
    /** Pixels of all the images of one text together. */
    static constexpr qint64 MaximumImagePixels = 256 * 256;

    struct Label
    {
        QString text;
        Qt::TextFormat format;
    };

    /** The text and format for a label that shows @p text. */
    static Label ForLabel(const QString& text);
    /** A plain text (a caption, an accessible name) cut to MaximumLength. */
    static QString Cut(const QString& text);
    /** For a tool tip, which Qt shows as rich text when it looks like it. */
    static QString ForToolTip(const QString& text);
};

} // namespace Tarkel::Nuvalet::Presenter

#endif // NUVALET_MARKUPFILTER_H
