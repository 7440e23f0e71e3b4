/*
 * Carries out the program's requests to its surroundings with Qt: dialogs over the active window,
 * printing, starting programs, opening files and addresses, and the clock. It holds no state of
 * its own: a printer choice travels from choosePrinter to printTextOn as a plain value, and each
 * of the two builds its own printer.
 */
#pragma once

#include "platform/platform.h"

// The platform on real Qt: message boxes, the default printer, QProcess and the desktop services.
class QtPlatform final : public Platform {
public:
    Button message(const QString &text, const QString &title, Icon icon,
                   const QList<Button> &buttons, Button defaultButton) override;
    bool printText(const QString &text) override;
    bool printReceipt(const QString &text, const QString &barcode) override;
    std::optional<PrinterChoice> choosePrinter() override;
    // False when the choice names no output file and its printer is unknown.
    bool printTextOn(const PrinterChoice &printer, const QString &text) override;
    void printPreview(const PrintedReport &report) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool openUrl(const QString &address) override;
    bool openFile(const QString &path) override;
    std::optional<QString> chooseFileToOpen(const QString &title, const QString &folder,
                                            const QString &nameFilter) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    void beep() override;
    QList<Display> displays() override;
    QDateTime now() override;
    QString documentsFolder() override;
};
