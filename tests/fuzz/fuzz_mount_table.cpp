// Reads arbitrary bytes as the mount table, through the watcher's whole read and the per-line parser.
#include "platform/linux/MountWatcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using quorvel::platform::linux_backend::MountWatcher;

namespace {

// Created once and kept for the whole process, so every input rewrites the same file.
QTemporaryDir* root = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    new QCoreApplication(*argc, *argv);
    root = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Splitting always yields at least one item, so an empty input still hands the parser one
    // empty line, as does a trailing newline.
    const QByteArray table(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& line : table.split('\n'))
        MountWatcher::driveFromLine(line);

    const QString path = root->filePath(QStringLiteral("mountinfo"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(table);
    // Closing flushes the buffered bytes; the watcher opens the table by its path and could
    // otherwise read it short.
    file.close();
    // The by-label folder is never created here, so the watcher works without one.
    MountWatcher watcher(path, root->filePath(QStringLiteral("by-label")));
    watcher.refresh();
    return 0;
}
