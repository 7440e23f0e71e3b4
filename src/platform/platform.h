// platform/: the seam to the operating system (message boxes, printing and print previews,
// files written for the user, programs, colours, displays, the clock) and its Qt implementation.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QWidget;
struct PrintedReport;

// Everything a test cannot do with a real widget goes through this object: message boxes,
// printing, starting programs, the colour dialog, the display list and the clock.
class Platform {
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Button { Ok, Yes, No, Cancel, Retry, Continue };

    struct Display {
        quintptr handle = 0;
        bool primary = false;
        QRect bounds;  // in pixels of the virtual desktop
    };

    // A printer as the user chose it in the printer dialog.
    struct PrinterChoice {
        QString printerName;
        QString outputFile;  // set when the user chose to print into a file
        int copies = 1;
    };

    static QString defaultTitle() { return QStringLiteral("Tavo_Vuzod"); }

    virtual ~Platform() = default;

    // A modal message box; returns the button the user chose (the default button when the
    // box cannot be shown).
    virtual Button message(const QString &text, const QString &title, Icon icon,
                           const QList<Button> &buttons, Button defaultButton) = 0;

    // Sends one plain-text document to the default printer. False when nothing was printed.
    virtual bool printText(const QString &text) = 0;
    // Sends a receipt to the default printer: its plain text, then the Code 128 barcode of
    // `barcode` (the sale's number, which the till's scanner reads back) with its text under it.
    // False when nothing was printed.
    virtual bool printReceipt(const QString &text, const QString &barcode) = 0;
    // The printer dialog; nothing when the user cancelled it.
    virtual std::optional<PrinterChoice> choosePrinter() = 0;
    // Prints one plain-text document, as one block in the printer's default font, on the
    // printer chosen in the dialog. False when nothing was printed.
    virtual bool printTextOn(const PrinterChoice &printer, const QString &text) = 0;
    // The print preview of a report, a page at a time, from which the user prints it on a
    // printer chosen in the printer dialog. Returns when the preview is closed.
    virtual void printPreview(const PrintedReport &report) = 0;

    virtual bool startProgram(const QString &program, const QStringList &arguments = {}) = 0;
    // Opens a web page in the browser. Only http and https addresses are opened: anything else
    // (a local program, a file: path) is refused with false.
    virtual bool openUrl(const QString &address) = 0;
    // The address as an http or https address with a host, or nothing.
    static std::optional<QUrl> webAddress(const QString &address);
    // Opens a file the program wrote with the desktop's default program for its kind.
    virtual bool openFile(const QString &path) = 0;

    // The file dialog for a file to read, opened in `folder` and showing the files `nameFilter`
    // matches ("Tablolar (*.csv *.xlsx)"); nothing when it was cancelled.
    virtual std::optional<QString> chooseFileToOpen(const QString &title, const QString &folder,
                                                    const QString &nameFilter) = 0;
    // The colour dialog, opened on `initial`; nothing when it was cancelled.
    virtual std::optional<QColor> chooseColor(const QColor &initial) = 0;
    // The system's default beep.
    virtual void beep() = 0;

    virtual QList<Display> displays() = 0;
    virtual QDateTime now() = 0;
    // The user's documents folder, where exports go when the shop's fixed folder is missing.
    virtual QString documentsFolder() = 0;

    // Shortcuts for the common boxes.
    void information(const QString &text, const QString &title = defaultTitle(),
                     Icon icon = Icon::None)
    {
        message(text, title, icon, {Button::Ok}, Button::Ok);
    }
    bool askYesNo(const QString &text, const QString &title, Icon icon, Button defaultButton)
    {
        return message(text, title, icon, {Button::Yes, Button::No}, defaultButton)
               == Button::Yes;
    }
};

// The platform the program runs on; set once by main() or by a test.
Platform &platform();
void setPlatform(Platform *platform);
