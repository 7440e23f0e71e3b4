/*
 * Switches the default locale to Turkish and then installs Qt's translations; the application
 * object must exist first, since it becomes the translator's owner.
 */
#include "platform/qtlanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator *speakTurkishInQt()
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QLocale::setDefault(turkish);
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(turkish, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The default locale set above stays Turkish.
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
