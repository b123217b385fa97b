// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_HOSTILEFILES_H
#define NUVALET_HOSTILEFILES_H

#include <QString>
#include <QTemporaryDir>

/**
 * A private folder of what a hostile text names: "pipe" (a FIFO nobody writes to),
 * "socket" (a listening Unix socket), "zero.png" (a link to /dev/zero), "big.png" (a sparse
 * gigabyte), "huge.png" (a PNG of 20000x20000 pixels in a few bytes) and "icon.png" (a
 * small image that may be shown). FIFOs, sockets and links exist on Unix only.
 */
class HostileFiles
{
public:
    HostileFiles();
    ~HostileFiles();
    HostileFiles(const HostileFiles&) = delete;
    HostileFiles& operator=(const HostileFiles&) = delete;

    /** Whether every file could be made. */
    bool IsValid() const { return valid; }
    QString Folder() const { return folder.path(); }
    QString Path(const QString& name) const { return folder.filePath(name); }
    /** @p text with every "%DIR%" replaced by the folder. */
    QString Fill(QString text) const;

private:
    QTemporaryDir folder;
    int socket = -1;
    bool valid = false;
};

#endif // NUVALET_HOSTILEFILES_H
