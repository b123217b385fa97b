// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#ifndef NUVALET_FILEOPENWATCHER_H
#define NUVALET_FILEOPENWATCHER_H

#include <QStringList>

/**
 * Sees every open of the files and folders it watches, by this process or any other, as
 * the kernel reports it (inotify): what a test checks is what was opened, not what the code
 * meant to open. Linux only; elsewhere IsSupported() is false and nothing is seen.
 */
class FileOpenWatcher
{
public:
    FileOpenWatcher();
    ~FileOpenWatcher();
    FileOpenWatcher(const FileOpenWatcher&) = delete;
    FileOpenWatcher& operator=(const FileOpenWatcher&) = delete;

    static bool IsSupported();

    /** Watches a file, or every file in a folder; false if it cannot. */
    bool Watch(const QString& path);
    /** The paths opened since the last call, in order. */
    QStringList Opened();

private:
    int fd = -1;
    QStringList paths; // by watch descriptor - 1
};

#endif // NUVALET_FILEOPENWATCHER_H
