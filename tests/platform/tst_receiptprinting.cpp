// The receipt as the real printing layer puts it on paper: laid out for an 80 mm thermal roll,
// its number's barcode under it as a scanner reads it back, and never sent anywhere when no
// printer is installed.
#include "barcodereader.h"
#include "data/settingskeys.h"
#include "platform/receiptdocument.h"
#include "receiptroll.h"
#include "recordedpages.h"
#include "till/receipt.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

// Visual lines of each text line once laid out.
QList<int> visualLines(QTextDocument &document)
{
    document.documentLayout()->documentSize();  // lays the document out
    QList<int> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines.append(block.layout()->lineCount());
    return lines;
}

QString receiptWithName(const QString &name, const std::optional<SaleNumber> &number = std::nullopt)
{
    const QDateTime moment(QDate(2024, 12, 13), QTime(14, 5, 9));
    SaleLine line;
    line.tarih = moment;
    line.urun = name;
    line.adet = 2;
    line.fiyat = 12.5;
    line.toplam = 25;
    line.kdv = 20;  // the KDV lines are laid out too
    return buildReceipt(moment, number, {line}, Money::fromKurus(2500),
                        SettingKeys::malideger.fallback);
}

// The narrowest dark run across the row `y` of `image`, in dots (the width when none).
int narrowestBar(const QImage &image, int y)
{
    int narrowest = image.width();
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 128) {
            ++run;
        } else if (run > 0) {
            narrowest = qMin(narrowest, run);
            run = 0;
        }
    }
    return run > 0 ? qMin(narrowest, run) : narrowest;
}

// The first row of `image` from `top` down that holds a dark dot; the height when none does.
int firstDarkRow(const QImage &image, int top)
{
    for (int y = top; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return y;
    return image.height();
}

}  // namespace

class ReceiptPrintingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noPrinterSendsNothing();
    void receiptFitsAnEightyMillimetreRoll_data();
    void receiptFitsAnEightyMillimetreRoll();
    void barcodeUnderTheReceiptScansAsItsNumber_data();
    void barcodeUnderTheReceiptScansAsItsNumber();
    void barcodeTakesAPageOfItsOwnWhenTheLastIsFull();
    void payloadNoScannerReadsPrintsNoBarcode();
};

void ReceiptPrintingTest::noPrinterSendsNothing()
{
    // What QPrinter gives when no printer is installed: PDF output, here with a file to show
    // that nothing is written.
    const QTemporaryDir folder;
    QPrinter fallback;
    fallback.setOutputFormat(QPrinter::PdfFormat);
    fallback.setOutputFileName(folder.filePath(QStringLiteral("receipt.pdf")));
    QVERIFY(!printReceipt(fallback, receiptWithName(QStringLiteral("EKMEK")), QString()));
    QVERIFY(!QFile::exists(fallback.outputFileName()));
}

void ReceiptPrintingTest::receiptFitsAnEightyMillimetreRoll_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("nameLines");
    QTest::newRow("32 characters on one line") << QString(32, u'Ş') << 1;
    QTest::newRow("40 characters wrap, nothing is cut") << QString(40, u'W') << 2;
}

void ReceiptPrintingTest::receiptFitsAnEightyMillimetreRoll()
{
    QFETCH(QString, name);
    QFETCH(int, nameLines);
    const QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    setUpRoll(printer, folder.filePath(QStringLiteral("roll.pdf")));
    const int printable = printer.pageLayout().paintRectPixels(printer.resolution()).width();
    QCOMPARE(qRound(printable * 25.4 / printer.resolution()), int(rollWidthMm - 2 * rollMarginMm));

    const QString receipt = receiptWithName(name);
    QTextDocument document;
    layOutReceipt(document, receipt, printer);
    const QList<int> lines = visualLines(document);
    const QStringList textLines = receipt.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), textLines.size());
    for (int i = 0; i < textLines.size(); ++i)
        QVERIFY2(lines[i] == (textLines[i] == name ? nameLines : 1),
                 qPrintable(QStringLiteral("\"%1\": %2 lines").arg(textLines[i]).arg(lines[i])));
    QVERIFY(document.idealWidth() <= printable);

    // On paper: one page as wide as the roll.
    renderReceipt(printer, receipt, QString());
    QFile pdf(printer.outputFileName());
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch page = mediaBox.match(QString::fromLatin1(bytes));
    QVERIFY(page.hasMatch());
    QCOMPARE(qRound(page.captured(1).toDouble() * 25.4 / 72), int(rollWidthMm));
    QCOMPARE(QString::fromLatin1(bytes).count(mediaBox), 1);
}

void ReceiptPrintingTest::barcodeUnderTheReceiptScansAsItsNumber_data()
{
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<QString>("number");
    // Thermal printers print 203 dots per inch (8 per mm), where a module of 0.25 mm is two
    // dots; office printers 300 or 600, where 0.25 mm falls between whole dots.
    QTest::newRow("thermal, 203 dpi") << 203 << u"1-000042"_s;
    QTest::newRow("300 dpi") << 300 << u"2-000145"_s;
    QTest::newRow("600 dpi, a long count") << 600 << u"12-123456789"_s;
}

// What the page printer gets, rendered to a picture: the receipt's text, then under it a
// barcode that a scanner's decoder reads as the sale's number, its bars no narrower than a hand
// scanner resolves, and the number in letters under the bars.
void ReceiptPrintingTest::barcodeUnderTheReceiptScansAsItsNumber()
{
    QFETCH(int, dotsPerInch);
    QFETCH(QString, number);
    const QTemporaryDir folder;
    QPrinter printer;
    setUpRoll(printer, folder.filePath(u"roll.pdf"_s));
    printer.setResolution(dotsPerInch);
    const QString receipt = receiptWithName(u"EKMEK"_s, SaleNumber::fromText(number));
    QVERIFY(receipt.contains(u"FİŞ NO: "_s + number));

    const QImage printed = receiptImage(printer, receipt, number);
    const QImage textAlone = receiptImage(printer, receipt, QString());
    QVERIFY(printed.height() > textAlone.height());
    QCOMPARE(printed.copy(0, 0, printed.width(), textAlone.height()), textAlone);
    QString problem;
    QCOMPARE(readBarcodes(printed, &problem), QStringList{u"CODE-128:"_s + number});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Nothing of the barcode stands in the text's part of the page.
    QCOMPARE(readBarcodes(textAlone, &problem), QStringList());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    const int bars = firstDarkRow(printed, textAlone.height());
    QVERIFY(bars < printed.height());
    const double narrowestMm = narrowestBar(printed, bars + 2) * 25.4 / dotsPerInch;
    QVERIFY2(narrowestMm >= 0.25, qPrintable(u"%1 mm"_s.arg(narrowestMm)));
}

// A receipt whose text ends near the bottom of a page: the barcode is not cut by the page's end
// but starts the next page, and the printer gets that page.
void ReceiptPrintingTest::barcodeTakesAPageOfItsOwnWhenTheLastIsFull()
{
    const QTemporaryDir folder;
    QPrinter printer;
    setUpRoll(printer, folder.filePath(u"roll.pdf"_s));
    printer.setResolution(203);
    const qreal pageHeight = printer.pageLayout().paintRectPixels(203).height();
    const qreal millimetre = 203 / 25.4;
    // Lines of the thanks added until the text ends within 10 mm of the page's bottom: less than
    // the barcode's bars alone take.
    QString receipt = receiptWithName(u"EKMEK"_s);
    const auto textHeight = [&printer](const QString &text) {
        return receiptImage(printer, text, QString()).height();
    };
    while (textHeight(receipt) < pageHeight - 10 * millimetre)
        receipt += u"\r\n\tTEŞEKKÜR EDERİZ"_s;
    QVERIFY(textHeight(receipt) <= pageHeight);

    const QImage printed = receiptImage(printer, receipt, u"1-000042"_s);
    QCOMPARE(firstDarkRow(printed, textHeight(receipt)), qCeil(pageHeight));
    QString problem;
    QCOMPARE(readBarcodes(printed.copy(0, qCeil(pageHeight), printed.width(),
                                       printed.height() - qCeil(pageHeight)),
                          &problem),
             QStringList{u"CODE-128:1-000042"_s});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    renderReceipt(printer, receipt, u"1-000042"_s);
    QCOMPARE(pdfPageCount(printer.outputFileName()), 2);
}

// Code 128 as scanners read it holds printable ASCII only: a payload with any other letter
// would scan as another text, and prints no barcode.
void ReceiptPrintingTest::payloadNoScannerReadsPrintsNoBarcode()
{
    const QTemporaryDir folder;
    QPrinter printer;
    setUpRoll(printer, folder.filePath(u"roll.pdf"_s));
    printer.setResolution(203);
    const QString receipt = receiptWithName(u"EKMEK"_s);
    QCOMPARE(receiptImage(printer, receipt, u"İ-42"_s), receiptImage(printer, receipt, QString()));
}

QTEST_MAIN(ReceiptPrintingTest)
#include "tst_receiptprinting.moc"
