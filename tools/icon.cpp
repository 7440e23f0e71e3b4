// Draws the program's logo as the desktop icon the Debian package installs.
//
//   tavo_icon <file.png> <side in pixels>

#include "widgets/pictures.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3 || arguments[2].toInt() <= 0) {
        std::fputs("usage: tavo_icon <file.png> <side in pixels>\n", stderr);
        return 2;
    }
    return Pictures::logo(arguments[2].toInt()).save(arguments[1], "PNG") ? 0 : 1;
}
