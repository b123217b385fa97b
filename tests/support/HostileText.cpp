// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "HostileText.h"

#include <algorithm>

// All() builds the texts in memory without touching a file, and Worst() filters that same list by
// name. Paths still hold the "%DIR%" placeholder, so a text needs HostileFiles::Fill() before it
// names real files. An entry's name is thus also its key: renaming one here means renaming it in
// Worst() too.
QList<HostileText> HostileText::All()
{
    // QString::arg() replaces only numbered markers such as %1, so "%DIR%" passes through
    // untouched. The inserted text is not scanned again within the same call, so the "%65" of the
    // percent-escaped entry survives; a second arg() on the result would take it for a marker.
    const QString image = QStringLiteral("x<img src=\"%1\">");
    const QString pipe = QStringLiteral("%DIR%/pipe");
    constexpr int MiB = 1 << 20;
    // An entry without a third value has an empty headerRead: its text should open no file just
    // for an image's size. Sizes come from repetition: "&amp;" is 5 characters, so 200000 of them
    // make 1,000,000, and "line\n" gives the same. The 2 MB text is 2 * 1048576 = 2097152 letters
    // after its tag.
    return {
        { "/dev/zero", image.arg(QStringLiteral("/dev/zero")) },
        { "/dev/urandom", image.arg(QStringLiteral("/dev/urandom")) },
        { "a FIFO nobody writes to", image.arg(pipe) },
        { "a FIFO as a file URL", image.arg(QStringLiteral("file://") + pipe) },
        { "a FIFO, percent-escaped", image.arg(QStringLiteral("%DIR%/pip%65")) },
        { "a socket", image.arg(QStringLiteral("%DIR%/socket")) },
        { "a link to /dev/zero", image.arg(QStringLiteral("%DIR%/zero.png")) },
        { "a 1 GiB file", image.arg(QStringLiteral("%DIR%/big.png")) },
        { "20000x20000 pixels", image.arg(QStringLiteral("%DIR%/huge.png")),
            { QStringLiteral("huge.png") } },
        { "a small image, 100000 pixels wide and high",
            QStringLiteral("<img src=\"%DIR%/icon.png\" width=\"100000\" height=\"100000\">"),
            { QStringLiteral("icon.png") } },
        { "20 nested tables", QStringLiteral("<table><tr><td>").repeated(20) },
        { "2 MB of text with one <b>", QStringLiteral("<b>") + QString(2 * MiB, QLatin1Char('y')) },
        { "one word of 200,000 characters", QString(200000, QLatin1Char('w')) },
        { "a megabyte of entities",
            QStringLiteral("<b>") + QStringLiteral("&amp;").repeated(200000) },
        { "100,000 nested spans", QStringLiteral("<span>").repeated(100000) + QLatin1Char('x') },
        { "1,000 nested lists", QStringLiteral("<ul><li>").repeated(1000) },
        { "unclosed tags", QStringLiteral("<b><i><u><font color=red><a href=x>").repeated(5000) },
        { "a style block that imports a FIFO",
            QStringLiteral("<style>@import url(%1); @import \"%1\";</style>x").arg(pipe) },
        { "a style block with a background image",
            QStringLiteral("<style>* { background-image: url(%1) }</style>x").arg(pipe) },
        { "a style sheet link",
            QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">x").arg(pipe) },
        { "background-image on a span",
            QStringLiteral("<span style=\"background-image:url(%1)\">x</span>").arg(pipe) },
        { "background attributes",
            QStringLiteral("<body background=\"%1\"><table background=\"%1\"><tr><td "
                           "background=\"%1\">x</td></tr></table>")
                .arg(pipe) },
        { "javascript: and file: links",
            QStringLiteral("<a href=\"javascript:alert(1)\">x</a> <a href=\"file://%1\">y</a>")
                .arg(pipe) },
        { "colspan of 100000",
            QStringLiteral(
                "<table><tr><td colspan=\"100000\" rowspan=\"100000\">x</td></tr></table>") },
        { "a font of 100000 pixels",
            QStringLiteral("<span style=\"font-size:100000px\">x</span>") },
        { "a right-to-left override",
            QStringLiteral("<b>invoice") + QChar(0x202E) + QStringLiteral("fdp.exe</b>") },
        { "NUL characters",
            QStringLiteral("<b>a") + QChar(0) + QStringLiteral("b</b><i") + QChar(0)
                + QStringLiteral(" x>") },
        { "lone surrogates",
            QStringLiteral("<i>") + QChar(0xD800) + QStringLiteral("x") + QChar(0xDC00)
                + QStringLiteral("</i>") + QChar(0xD800) },
        { "a megabyte of preformatted lines",
            QStringLiteral("<pre>") + QStringLiteral("line\n").repeated(200000) },
    };
}

// Builds the full list, then drops each entry whose name is not in the table below, so the texts
// and their headerRead exist in one place only.
QList<HostileText> HostileText::Worst()
{
    // Names must match those in All() to the letter. One that matches nothing causes no error: the
    // result is just an entry shorter.
    static const char* const worst[] = { "/dev/zero", "/dev/urandom", "a FIFO nobody writes to",
        "a 1 GiB file", "20000x20000 pixels", "20 nested tables", "2 MB of text with one <b>",
        "one word of 200,000 characters", "a megabyte of entities",
        "a style block that imports a FIFO" };
    QList<HostileText> texts = All();
    // remove_if() moves the kept entries to the front in their old order and erase() cuts off the
    // rest, so the result follows All(), not the order of the table.
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                    [](const HostileText& t) {
                        // qstrcmp() compares the characters; comparing the pointers would depend
                        // on whether equal literals share an address.
                        return std::none_of(std::begin(worst), std::end(worst),
                            [&t](const char* name) { return qstrcmp(name, t.name) == 0; });
                    }),
        texts.end());
    return texts;
}
