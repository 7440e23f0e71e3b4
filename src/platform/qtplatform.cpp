#include "platform/qtplatform.h"

#include "platform/receiptdocument.h"
#include "platform/reportpreview.h"
#include "platform/touchdialog.h"
#include "platform/touchmessagebox.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTextDocument>
#include <QUrl>

namespace {

// The text as one block in the document's default font; CR LF line ends become plain breaks.
bool printPlainText(QPrinter &printer, const QString &text)
{
    QTextDocument document;
    document.setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    document.print(&printer);
    return printer.printerState() != QPrinter::Error;
}

// Tells a file's kind by its name alone. Qt's own provider opens every file the dialog lists to
// read its first bytes; when the list shows the program folder, closing those descriptors of
// kelo.db, -wal and -shm drops every lock SQLite holds on them in this process (POSIX), and the
// next program that uses the database and ends takes itself for its last user and deletes the
// write-ahead log the till goes on writing into.
class KindByName final : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::icon(info);
        return QIcon::fromTheme(kindOf(info).iconName(), QFileIconProvider::icon(File));
    }
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::type(info);
        const QMimeType kind = kindOf(info);
        return kind.comment().isEmpty() ? kind.name() : kind.comment();
    }

private:
    QMimeType kindOf(const QFileInfo &info) const
    {
        return m_kinds.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    }

    QMimeDatabase m_kinds;
};

}  // namespace

Platform::Button QtPlatform::message(const QString &text, const QString &title, Icon icon,
                                     const QList<Button> &buttons, Button defaultButton)
{
    const QPointer<QWidget> parent = QApplication::activeWindow();
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    TouchMessageBox box(text, title, icon, buttons, defaultButton,
                        screen->availableGeometry().size(), parent);
    box.exec();
    // The keyboard goes back to the window the box was over, whose focus the caller may have
    // set: neither Qt nor every desktop does so when a box goes (the offscreen platform
    // activates nothing; a desktop may pick the program's main window behind a tool window),
    // and what the user types next would go elsewhere.
    if (QWidget *window = parent.data(); window && window->isVisible())
        window->activateWindow();
    return box.chosen();
}

bool QtPlatform::printText(const QString &text)
{
    QPrinter printer;
    return ::printReceipt(printer, text, QString());
}

bool QtPlatform::printReceipt(const QString &text, const QString &barcode)
{
    QPrinter printer;
    return ::printReceipt(printer, text, barcode);
}

std::optional<Platform::PrinterChoice> QtPlatform::choosePrinter()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    makeTouchSized(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Only output to a file fills in the file name; for a real printer it stays empty, which is
    // how printTextOn tells the two apart.
    const bool toFile = printer.outputFormat() != QPrinter::NativeFormat;
    return PrinterChoice{printer.printerName(), toFile ? printer.outputFileName() : QString(),
                         printer.copyCount()};
}

bool QtPlatform::printTextOn(const PrinterChoice &choice, const QString &text)
{
    QPrinter printer;
    if (!choice.outputFile.isEmpty()) {
        // The format comes first, so that a file name without the .pdf ending still gets a PDF.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.outputFile);
    } else {
        printer.setPrinterName(choice.printerName);
        // An unknown name leaves Qt's PDF fallback without a file: nothing would come out.
        if (printer.outputFormat() != QPrinter::NativeFormat || !printer.isValid())
            return false;
    }
    printer.setCopyCount(choice.copies);
    return printPlainText(printer, text);
}

void QtPlatform::printPreview(const PrintedReport &report)
{
    ReportPreview preview(report, QApplication::activeWindow());
    preview.exec();
}

bool QtPlatform::startProgram(const QString &program, const QStringList &arguments)
{
    // The arguments go over as a list without a shell, so one with spaces stays one argument. True
    // means the program started, not that it succeeded.
    return QProcess::startDetached(program, arguments);
}

bool QtPlatform::openUrl(const QString &address)
{
    const std::optional<QUrl> url = webAddress(address);
    return url && QDesktopServices::openUrl(*url);
}

bool QtPlatform::openFile(const QString &path)
{
    // fromLocalFile encodes characters such as # and ?, which a plain URL string would take for a
    // fragment or query.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::optional<QString> QtPlatform::chooseFileToOpen(const QString &title, const QString &folder,
                                                    const QString &nameFilter)
{
    // Qt's own dialog, not the desktop's: it is scaled for a finger like the other dialogs.
    KindByName kinds;
    QFileDialog dialog(QApplication::activeWindow(), title, folder, nameFilter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&kinds);
    dialog.setFileMode(QFileDialog::ExistingFile);
    makeTouchSized(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> QtPlatform::chooseColor(const QColor &initial)
{
    QColorDialog dialog(initial, QApplication::activeWindow());
    makeTouchSized(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

void QtPlatform::beep()
{
    QApplication::beep();
}

QList<Platform::Display> QtPlatform::displays()
{
    QList<Display> result;
    const QScreen *primary = QGuiApplication::primaryScreen();
    // The number in each entry is the QScreen's address, which tells the screens apart only while
    // they stay connected.
    for (const QScreen *screen : QGuiApplication::screens())
        result.append({reinterpret_cast<quintptr>(screen), screen == primary, screen->geometry()});
    return result;
}

QDateTime QtPlatform::now()
{
    return QDateTime::currentDateTime();
}

QString QtPlatform::documentsFolder()
{
    // The folder may not exist yet; an empty answer means Qt knows none, and Documents in the home
    // folder is taken instead.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::home().filePath(QStringLiteral("Documents")) : documents;
}
