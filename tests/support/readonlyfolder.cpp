/*
 * Takes write access to a folder away for as long as the object lives, by permission bits for an
 * ordinary user and by a private read-only mount for root. The constructor keeps the first failing
 * step in m_problem, and the destructor goes by m_mounted to undo the matching way.
 */
#include "readonlyfolder.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString reason(const char *step)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(step), QString::fromLocal8Bit(std::strerror(errno)));
}
}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &folder) : m_folder(folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::geteuid() != 0) {
        if (::chmod(path.constData(), 0555) != 0)
            m_problem = reason("chmod");
        return;
    }
    // The namespace is this thread's own from here on; mounts made in it stay in it.
    if (::unshare(CLONE_NEWNS) != 0)
        m_problem = reason("unshare");
    else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        m_problem = reason("mount private");
    else if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        m_problem = reason("bind");
    else if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        m_problem = reason("remount read-only");
    // True only when all four steps worked. Mounts are made private before the bind so that it
    // does not spread, and read-only needs the separate remount because a plain bind ignores that
    // flag.
    m_mounted = m_problem.isEmpty();
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    const QByteArray path = QFile::encodeName(m_folder);
    if (m_mounted)
        ::umount2(path.constData(), MNT_DETACH);
    else if (::geteuid() != 0)
        ::chmod(path.constData(), 0755);
}
