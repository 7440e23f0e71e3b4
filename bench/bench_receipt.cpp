// Receipt benchmark: KAYDET VE YAZDIR on a 50-line sale until the last byte of its receipt is
// written, on the two paths a till can have, in the same run on the same sale:
//  - the page printer: the receipt laid out on a page and rendered (here into a PDF file, which
//    takes the place of the printer's spooler);
//  - an ESC/POS printer: the receipt as its bytes, written to the device (here a file standing
//    for /dev/usb/lp0), with the drawer pulse.
// Each timing includes storing the sale. Goal: the ESC/POS receipt within the page printer's
// time (ratio under 1). Every timed step is checked afterwards (the sale was stored, the receipt
// came out), so a figure never comes from work that did not happen.
#include "benchsupport.h"
#include "data/programfolder.h"
#include "data/settingsfile.h"
#include "platform/receiptdocument.h"
#include "sales/satisekrani.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "widgets/gradientbutton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QSqlQuery>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int receiptLines = 50;
constexpr int runs = 15;

// The recording platform, except that the receipt is rendered as the page printer would.
class PagePrinting final : public Platform {
public:
    PagePrinting(FakePlatform &fake, QString pdf) : m_fake(fake), m_pdf(std::move(pdf)) {}
    Button message(const QString &text, const QString &title, Icon icon,
                   const QList<Button> &buttons, Button defaultButton) override
    {
        return m_fake.message(text, title, icon, buttons, defaultButton);
    }
    bool printText(const QString &text) override { return printReceipt(text, QString()); }
    bool printReceipt(const QString &text, const QString &barcode) override
    {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdf);
        renderReceipt(printer, text, barcode);
        return QFileInfo(m_pdf).size() > 0;
    }
    std::optional<PrinterChoice> choosePrinter() override { return m_fake.choosePrinter(); }
    bool printTextOn(const PrinterChoice &printer, const QString &text) override
    {
        return m_fake.printTextOn(printer, text);
    }
    void printPreview(const PrintedReport &report) override { m_fake.printPreview(report); }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        return m_fake.startProgram(program, arguments);
    }
    bool openUrl(const QString &address) override { return m_fake.openUrl(address); }
    bool openFile(const QString &path) override { return m_fake.openFile(path); }
    std::optional<QString> chooseFileToOpen(const QString &title, const QString &folder,
                                            const QString &nameFilter) override
    {
        return m_fake.chooseFileToOpen(title, folder, nameFilter);
    }
    std::optional<QColor> chooseColor(const QColor &initial) override
    {
        return m_fake.chooseColor(initial);
    }
    void beep() override { m_fake.beep(); }
    QList<Display> displays() override { return m_fake.displays(); }
    QDateTime now() override { return m_fake.now(); }
    QString documentsFolder() override { return m_fake.documentsFolder(); }

private:
    FakePlatform &m_fake;
    QString m_pdf;
};

int storedLines()
{
    QSqlQuery count(baglanti().sql());
    return count.exec(QStringLiteral("SELECT count(*) FROM satislar")) && count.next()
               ? count.value(0).toInt()
               : -1;
}

// The median time of KAYDET VE YAZDIR on a fresh 50-line cart, in milliseconds; `printed`
// tells whether the receipt came out.
double timeSaleWithReceipt(const std::function<bool()> &printed)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        // A sales screen created afresh reads the printer settings.
        windows().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto &screen = windows().get<satisekrani>();
        for (int line = 0; line < receiptLines; ++line)
            screen.scanBarcode(QString::number(100000 + line));
        const int before = storedLines();
        QElapsedTimer timer;
        timer.start();
        screen.findChild<GradientButton *>(QStringLiteral("nakit"))->click();
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (storedLines() != before + receiptLines || !printed())
            qFatal("the sale or its receipt is missing");
    }
    return median(times);
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TestEnvironment environment;
    {
        Database catalogue(QStringLiteral("catalogue"), ProgramFolder::databaseFile());
        for (int line = 0; line < receiptLines; ++line)
            catalogue.insertProduct({0, QString::number(100000 + line),
                                     QStringLiteral("ÜRÜN ŞİŞE ÇAY %1 GR").arg(line), 10, 12.5,
                                     1000});
    }
    baglantiac();

    const QString pdf = environment.filePath(QStringLiteral("receipt.pdf"));
    PagePrinting pagePrinting(environment.platform, pdf);
    setPlatform(&pagePrinting);
    const double page = timeSaleWithReceipt([&pdf] {
        const bool out = QFileInfo(pdf).size() > 0;
        QFile::remove(pdf);
        return out;
    });
    setPlatform(&environment.platform);

    // The printer's device: a FIFO whose read end stays open, as a plugged-in printer's does
    // (the till writes only to devices, never to a plain file); each receipt is drained after
    // its sale, well within the pipe's room.
    const QString device = environment.filePath(QStringLiteral("lp0"));
    if (::mkfifo(QFile::encodeName(device).constData(), 0600) != 0)
        qFatal("no device FIFO");
    const int printerEnd = ::open(QFile::encodeName(device).constData(), O_RDONLY | O_NONBLOCK);
    if (printerEnd < 0)
        qFatal("the device FIFO could not be opened");
    Ayar::write(SettingKeys::fisyazici, QStringLiteral("escpos"));
    Ayar::write(SettingKeys::fisaygiti, device);
    qint64 sent = 0;
    const double escPos = timeSaleWithReceipt([printerEnd, &sent] {
        qint64 received = 0;
        char buffer[65536];
        for (ssize_t got; (got = ::read(printerEnd, buffer, sizeof buffer)) > 0;)
            received += got;
        sent += received;
        return received > 0;
    });
    ::close(printerEnd);
    if (!environment.platform.messages.isEmpty())
        qFatal("%s", qPrintable(environment.platform.lastMessage()));

    printf("KAYDET VE YAZDIR, %d-line receipt, until its last byte is written: page printer "
           "%.1f ms, ESC/POS %.1f ms (%lld bytes a receipt), ratio %.2f (goal: under 1)\n",
           receiptLines, page, escPos, sent / runs, escPos / page);
    goalFigure("50-line receipt, ESC/POS against the page", escPos, "ms", 1, page);
    windows().closeAll();
    return 0;
}
