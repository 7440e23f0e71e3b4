// The receipt as the real printing layer puts it on paper: laid out for an 80 mm thermal roll,
// and never sent anywhere when no printer is installed.
#include "data/settingskeys.h"
#include "platform/receiptdocument.h"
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

namespace {

constexpr double rollWidthMm = 80;
constexpr double rollMarginMm = 4;  // 72 mm printable, as thermal printers print

// A PDF printer with the page of an 80 mm roll, writing to `file`.
void setUpRoll(QPrinter &printer, const QString &file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QSizeF(rollWidthMm, 200), QPageSize::Millimeter,
                                  QStringLiteral("roll"), QPageSize::ExactMatch));
    printer.setPageMargins(QMarginsF(rollMarginMm, rollMarginMm, rollMarginMm, rollMarginMm),
                           QPageLayout::Millimeter);
}

// Visual lines of each text line once laid out.
QList<int> visualLines(QTextDocument &document)
{
    document.documentLayout()->documentSize();  // lays the document out
    QList<int> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines.append(block.layout()->lineCount());
    return lines;
}

QString receiptWithName(const QString &name)
{
    const QDateTime moment(QDate(2024, 12, 13), QTime(14, 5, 9));
    SaleLine line;
    line.tarih = moment;
    line.urun = name;
    line.adet = 2;
    line.fiyat = 12.5;
    line.toplam = 25;
    line.kdv = 20;  // the KDV lines are laid out too
    return buildReceipt(moment, {line}, Money::fromKurus(2500), SettingKeys::malideger.fallback);
}

}  // namespace

class ReceiptPrintingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noPrinterSendsNothing();
    void receiptFitsAnEightyMillimetreRoll_data();
    void receiptFitsAnEightyMillimetreRoll();
};

void ReceiptPrintingTest::noPrinterSendsNothing()
{
    // What QPrinter gives when no printer is installed: PDF output, here with a file to show
    // that nothing is written.
    const QTemporaryDir folder;
    QPrinter fallback;
    fallback.setOutputFormat(QPrinter::PdfFormat);
    fallback.setOutputFileName(folder.filePath(QStringLiteral("receipt.pdf")));
    QVERIFY(!printReceipt(fallback, receiptWithName(QStringLiteral("EKMEK"))));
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
    renderReceipt(printer, receipt);
    QFile pdf(printer.outputFileName());
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch page = mediaBox.match(QString::fromLatin1(bytes));
    QVERIFY(page.hasMatch());
    QCOMPARE(qRound(page.captured(1).toDouble() * 25.4 / 72), int(rollWidthMm));
    QCOMPARE(QString::fromLatin1(bytes).count(mediaBox), 1);
}

QTEST_MAIN(ReceiptPrintingTest)
#include "tst_receiptprinting.moc"
