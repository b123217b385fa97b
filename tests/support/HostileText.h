// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_HOSTILETEXT_H
#define NUVALET_HOSTILETEXT_H

#include <QList>
#include <QStringList>

/**
 * Titles and messages that ask Qt's rich-text engine for the worst it can do: open devices,
 * FIFOs and huge files, decode huge images, lay out deep tables, take megabytes. Each names
 * the files of HostileFiles as "%DIR%/<name>".
 */
struct HostileText
{
    const char* name;
    QString text;
    /** The files in the folder opened only to read their image's size. */
    QStringList headerRead = {};

    static QList<HostileText> All();
    /** The worst of All(): those that froze the host or took gigabytes. */
    static QList<HostileText> Worst();
};

#endif // NUVALET_HOSTILETEXT_H
