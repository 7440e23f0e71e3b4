#pragma once

#include <QString>

// Makes a folder read-only for this test process, as a disk mounted read-only is, also when the
// test runs as root (whom missing write bits do not stop): as root the folder is bound read-only
// onto itself in a mount namespace of the test's own, so nothing outside the test sees it;
// otherwise its write bits are taken away. Undone when it goes.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // Empty when the folder is read-only now; otherwise why not.
    QString problem() const { return m_problem; }

private:
    QString m_folder;
    QString m_problem;
    bool m_mounted = false;
};
