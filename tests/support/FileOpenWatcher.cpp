// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "FileOpenWatcher.h"

#include <QFile>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>
#endif

// Watch() adds a path to an inotify queue and notes it under the descriptor the kernel returns;
// Opened() drains the queue and turns descriptors back into paths. With fd at -1, Watch() returns
// false and Opened() an empty list.
FileOpenWatcher::FileOpenWatcher()
{
#ifdef Q_OS_LINUX
    fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#endif
}

FileOpenWatcher::~FileOpenWatcher()
{
#ifdef Q_OS_LINUX
    if (fd >= 0)
        close(fd);
#endif
}

bool FileOpenWatcher::IsSupported()
{
#ifdef Q_OS_LINUX
    return true;
#else
    return false;
#endif
}

bool FileOpenWatcher::Watch(const QString& path)
{
#ifdef Q_OS_LINUX
    const int wd
        = fd < 0 ? -1 : inotify_add_watch(fd, QFile::encodeName(path).constData(), IN_OPEN);
    if (wd <= 0)
        return false;
    // Descriptors start at 1 and may skip numbers: a first one of 3 pads the list to three entries
    // and fills index 2.
    while (paths.size() < wd)
        paths.append(QString());
    paths[wd - 1] = path;
    return true;
#else
    Q_UNUSED(path)
    return false;
#endif
}

QStringList FileOpenWatcher::Opened()
{
    QStringList opened;
#ifdef Q_OS_LINUX
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        // The queue is non-blocking, so once it is empty read() gives -1 and the loop ends.
        const ssize_t n = fd < 0 ? -1 : read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // An overflow of the queue is reported with descriptor -1, which has no path.
            if (event->wd > 0 && event->wd <= paths.size()) {
                QString path = paths.at(event->wd - 1);
                if (event->len > 0)
                    path += QLatin1Char('/') + QFile::decodeName(event->name);
                opened.append(path);
            }
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
#endif
    return opened;
}
