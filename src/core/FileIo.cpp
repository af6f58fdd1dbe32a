#include "FileIo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileIo {

namespace {

QString kindName(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

IoResult notAFile(const QString &path, mode_t mode)
{
    return IoResult::failure(QStringLiteral("\"%1\" is %2, not a file.").arg(path, kindName(mode)));
}

// A large file read into fresh memory would take a page fault for every 4 KiB it fills, which costs
// more than the copy itself on some machines: huge pages take them 512 at a time.
void backWithHugePages(QByteArray &bytes)
{
    constexpr quintptr kHugePage = 2 * 1024 * 1024;
    if (bytes.size() < qsizetype(2 * kHugePage))
        return;
    const quintptr begin = (quintptr(bytes.data()) + kHugePage - 1) & ~(kHugePage - 1);
    const quintptr end = (quintptr(bytes.data()) + quintptr(bytes.size())) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE); // only advice: ignored where unsupported
}

} // namespace

QString nonFileKind(const QString &path)
{
    struct stat status;
    if (stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return {};
    return kindName(status.st_mode);
}

IoResult readFile(const QString &path, QByteArray *data, qint64 maxSize)
{
    // Checked before opening, as opening some devices has effects; checked again on what was opened,
    // which cannot block: something else may have been put in the file's place in between.
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return notAFile(path, status.st_mode);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return IoResult::failure(QStringLiteral("Cannot open file \"%1\". %2").arg(path, qt_error_string(errno)));
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const IoResult refused = notAFile(path, status.st_mode);
        ::close(fd);
        return refused;
    }
    if (status.st_size > maxSize) {
        ::close(fd);
        return IoResult::failure(QStringLiteral("The file \"%1\" is too large to be a data file.").arg(path));
    }
    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    backWithHugePages(bytes);
    // Read to the end: the size seen by fstat, and more if the file grew meanwhile.
    qsizetype done = 0;
    char beyond[4096];
    for (;;) {
        const bool within = done < bytes.size();
        char *into = within ? bytes.data() + done : beyond;
        const size_t room = within ? size_t(bytes.size() - done) : sizeof beyond;
        const ssize_t n = ::read(fd, into, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return IoResult::failure(QStringLiteral("Cannot read file \"%1\". %2").arg(path, qt_error_string(error)));
        }
        if (n == 0)
            break;
        if (!within)
            bytes.append(beyond, n);
        done += n;
    }
    ::close(fd);
    bytes.truncate(done);
    *data = std::move(bytes);
    return IoResult::success();
}

IoResult writeFileAtomically(const QString &path, const QByteArray &data, Permissions permissions)
{
    // A pipe or a device in the file's place is someone's, not a file to replace; a folder is
    // refused by QSaveFile itself.
    struct stat status;
    if (stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return IoResult::failure(
            QStringLiteral("Cannot write file \"%1\": it is %2, not a file.").arg(path, kindName(status.st_mode)));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return IoResult::failure(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    if (permissions == Permissions::OwnerOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return IoResult::failure(QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason));
    }
    if (!file.commit())
        return IoResult::failure(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
    return IoResult::success();
}

QString keepAside(const QString &path, const QDateTime &now)
{
    const QString base = path + QStringLiteral(".unreadable-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
}

} // namespace FileIo
