// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "HostileFiles.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// The constructor makes the files one by one in a temporary folder, and valid carries the result
// along: after a failure the && chains make no further file. Crc32() and HugePng() assemble one of
// the images by hand, chunk by chunk. Fill() puts the folder's path into texts that name these
// files. The socket listens until destruction, after which the folder member removes itself and
// its contents.
quint32 Crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : data) {
        crc ^= quint8(byte);
        // 0 - (crc & 1) is a mask: all ones when the lowest bit is set, so the polynomial is
        // applied, and zero otherwise.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A PNG of 20000x20000 pixels whose data is a few bytes: its header alone makes a decoder
// allocate 1.5 GiB.
QByteArray HugePng()
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [&png](const char* type, const QByteArray& data) {
        uchar word[4];
        qToBigEndian<quint32>(quint32(data.size()), word);
        png.append(reinterpret_cast<const char*>(word), 4);
        // The checksum covers the type and the data but not the length, so those two are joined
        // first.
        const QByteArray body = QByteArray(type, 4) + data;
        png.append(body);
        qToBigEndian<quint32>(Crc32(body), word);
        png.append(reinterpret_cast<const char*>(word), 4);
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(20000, header.data());
    qToBigEndian<quint32>(20000, header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 6; // RGBA
    // Four samples of 8 bits are 4 bytes a pixel: 20000 * 20000 * 4 = 1,600,000,000 bytes. The
    // last three header bytes stay 0.
    chunk("IHDR", header);
    chunk("IDAT", QByteArray::fromHex("789c030000000001"));
    chunk("IEND", QByteArray());
    return png;
}

bool Write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

HostileFiles::HostileFiles()
{
    if (!folder.isValid())
        return;
    QFile big(Path(QStringLiteral("big.png")));
    // Sparse: a gigabyte to read, no disk taken.
    valid = big.open(QIODevice::WriteOnly) && big.resize(qint64(1) << 30);
    big.close();
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    valid = valid && Write(Path(QStringLiteral("huge.png")), HugePng())
        && icon.save(Path(QStringLiteral("icon.png")));
#ifdef Q_OS_UNIX
    valid = valid && mkfifo(QFile::encodeName(Path(QStringLiteral("pipe"))).constData(), 0600) == 0
        && QFile::link(QStringLiteral("/dev/zero"), Path(QStringLiteral("zero.png")));
    socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(Path(QStringLiteral("socket")));
    // The path must be strictly shorter than sun_path: the zeroed byte after it then ends the
    // string.
    valid = valid && socket >= 0 && size_t(socketPath.size()) < sizeof address.sun_path;
    if (valid) {
        std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        valid = bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
            && listen(socket, 1) == 0;
    }
#endif
}

HostileFiles::~HostileFiles()
{
#ifdef Q_OS_UNIX
    if (socket >= 0)
        close(socket);
#endif
}

QString HostileFiles::Fill(QString text) const
{
    return text.replace(QLatin1String("%DIR%"), folder.path());
}
