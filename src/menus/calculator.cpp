/*
 * Tries fixed program names in order and stops at the first one found, so earlier names win when
 * several are installed.
 */
#include "menus/calculator.h"

#include <QStandardPaths>
#include <QStringList>

QString findCalculator()
{
#ifdef Q_OS_WIN
    // On Windows findExecutable adds the executable suffixes itself, so "calc" finds calc.exe.
    const QStringList candidates{QStringLiteral("calc")};
#else
    const QStringList candidates{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                 QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
                                 QStringLiteral("xcalc"),            QStringLiteral("qalculate-gtk")};
#endif
    for (const QString &name : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}
