#include "products/xlsxreader.h"
#include "buildtree.h"
#include "peakmemory.h"
#include "spreadsheetwriter.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Expected for plain text, for an empty file and for a zip without workbook parts alike: the user
// sees one message for all three.
const QString notAWorkbook = u"Dosya bir Excel çalışma kitabı (.xlsx) değil."_s;

// A supplier's list as openpyxl writes it: row 4 left out, B3 left empty, a formula without a
// saved result, an error value and a column past Z. Debian's openpyxl stores text inline.
const QString openpyxlScript = uR"py(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Ürünler"
ws.append(["Barkod", "Ürün adı", "Fiyat"])
ws.append(["0012345", "ĞÜŞİÖÇğüşıöç", 3.75])
ws.append([8690000000011, None, 12])
ws["A5"] = "Çay & Şeker <1 kg>"
ws["B5"] = "#N/A"
ws["C5"] = "=C2*2"
ws["D5"] = True
ws["AB5"] = "geniş"
wb.save(sys.argv[1])
)py"_s;

// openpyxl names sheet parts by tab order, so the tabs are swapped in workbook.xml afterwards:
// the first tab then is sheet2.xml, reached through rId2.
const QString reorderedScript = uR"py(
import io, re, sys, zipfile, openpyxl
wb = openpyxl.Workbook()
wb.active.title = "Arka"
wb.active["A1"] = "arka sayfa"
wb.create_sheet("Ön")["A1"] = "ön sayfa"
made = io.BytesIO()
wb.save(made)
with zipfile.ZipFile(made) as src, zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as dst:
    for item in src.infolist():
        data = src.read(item.filename)
        if item.filename == "xl/workbook.xml":
            text = data.decode()
            tabs = re.findall(r"<sheet [^>]*/>", text)
            assert len(tabs) == 2
            data = text.replace(tabs[0] + tabs[1], tabs[1] + tabs[0]).encode()
        dst.writestr(item, data)
)py"_s;

// Zips the parts given as a JSON object on standard input.
const QString zipScript = uR"py(
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for name, text in json.load(sys.stdin.buffer).items():
        z.writestr(name, text)
)py"_s;

// Appended to zipScript: a sheet far beyond any price list, 201 MB of blanks that deflate to
// a few hundred kilobytes.
const QString oversizedSheetScript = uR"py(
    with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as part:
        for _ in range(201):
            part.write(b" " * (1 << 20))
)py"_s;

// Appended to zipScript: 25 million empty shared strings, 125 MB of XML that deflate to a few
// hundred kilobytes.
const QString sharedStringFloodScript = uR"py(
    with z.open("xl/sharedStrings.xml", "w", force_zip64=True) as part:
        part.write(b'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">')
        for _ in range(25):
            part.write(b"<si/>" * 1000000)
        part.write(b"</sst>")
)py"_s;

// Appended to zipScript: shared strings and a sheet each under 200 MB, together over it.
const QString partsTogetherTooLargeScript = uR"py(
    main = b'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    for name, top, inner, megabytes in (("xl/sharedStrings.xml", b"sst", b"", 150),
                                        ("xl/worksheets/sheet1.xml", b"worksheet", b"sheetData", 60)):
        with z.open(name, "w", force_zip64=True) as part:
            part.write(b"<" + top + b" " + main + b">" + (b"<" + inner + b">" if inner else b""))
            for _ in range(megabytes):
                part.write(b"<!-- yorum -->" * ((1 << 20) // 14))
            part.write((b"</" + inner + b">" if inner else b"") + b"</" + top + b">")
)py"_s;

// Appended to zipScript: a sheet with two megabytes of blanks between two tags.
const QString longTextScript = uR"py(
    z.writestr("xl/worksheets/sheet1.xml",
               '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
               + " " * (2 << 20) + "<sheetData/></worksheet>")
)py"_s;

// Appended to zipScript: one shared text of 900 KB in each of a row's 16,384 cells, 15 GB of
// text from a file of a few hundred kilobytes.
const QString longSharedTextInEveryCellScript = uR"py(
    main = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    z.writestr("xl/sharedStrings.xml", "<sst " + main + "><si><t>" + "x" * 900000 + "</t></si></sst>")
    def column(n):
        name = ""
        while n:
            n, rest = divmod(n - 1, 26)
            name = chr(65 + rest) + name
        return name
    cells = "".join('<c r="%s1" t="s"><v>0</v></c>' % column(n) for n in range(1, 16385))
    z.writestr("xl/worksheets/sheet1.xml",
               "<worksheet " + main + '><sheetData><row r="1">' + cells + "</row></sheetData></worksheet>")
)py"_s;

// The smallest workbook Excel would open, with the sheet's rows and shared strings given.
QVariantMap workbookParts(const QString &sheetRows, const QString &sharedItems = {})
{
    const QString main = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main"_s;
    const QString relations =
        u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s;
    // The sheet is found in two steps: r:id="rId1" here leads to the relationship with that Id,
    // whose target, taken relative to xl/, is xl/worksheets/sheet1.xml. The names in all three
    // places must agree.
    const QString workbook = u"<workbook xmlns=\""_s + main + u"\" xmlns:r=\""_s + relations
                             + u"\"><sheets><sheet name=\"Liste\" sheetId=\"1\" r:id=\"rId1\"/>"
                               "</sheets></workbook>"_s;
    const QString workbookRelations =
        uR"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        uR"(<Relationship Id="rId1" Target="worksheets/sheet1.xml" )"
        uR"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"/>)"
        u"</Relationships>"_s;
    // The rows go in as raw XML without escaping or checking, which lets the refusal cases pass
    // broken markup.
    const QString sheet = u"<worksheet xmlns=\""_s + main + u"\"><sheetData>"_s + sheetRows
                          + u"</sheetData></worksheet>"_s;
    // The keys are the part names inside the zip, the values their full text.
    QVariantMap parts{{u"xl/workbook.xml"_s, workbook},
                      {u"xl/_rels/workbook.xml.rels"_s, workbookRelations},
                      {u"xl/worksheets/sheet1.xml"_s, sheet}};
    // Without shared strings the part is left out altogether and not written empty.
    if (!sharedItems.isEmpty()) {
        const QString shared = u"<sst xmlns=\""_s + main + u"\">"_s + sharedItems + u"</sst>"_s;
        parts.insert(u"xl/sharedStrings.xml"_s, shared);
    }
    return parts;
}

// What Excel itself writes and openpyxl 3.0 can't: shared strings, rich-text runs with a
// phonetic guide, inline rich text, a formula's text result, cells without references.
QVariantMap excelStyleParts()
{
    // Cells refer to these items by position from 0: 0 is "Barkod", 1 "Şişe su " with its trailing
    // space, 2 "Kaşar peyniri" in two runs, 3 "İğne". Text inside rPh is a reading aid and must
    // not end up in the cell. A new item belongs at the end, or the indexes in the rows shift.
    const QString shared = uR"(
        <si><t>Barkod</t></si>
        <si><t xml:space="preserve">Şişe su </t></si>
        <si><r><rPr><b/></rPr><t>Kaşar</t></r><r><t xml:space="preserve"> peyniri</t></r>
            <rPh sb="0" eb="1"><t>カ</t></rPh><phoneticPr fontId="1"/></si>
        <si><t>İğne</t><rPh sb="0" eb="1"><t>イ</t></rPh></si>)"_s;
    // Cell C2 has type s and value 3, so it reads "İğne". The last row and its cells carry no
    // references, so their place follows from order alone: row 3, columns A and B. Line breaks
    // between the elements are outside <t> and don't count as text.
    const QString rows = uR"(
        <row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>2</v></c></row>
        <row r="2"><c r="A2" t="inlineStr"><is><r><t>Ekmek</t></r>
            <r><rPr><i/></rPr><t xml:space="preserve"> (tam)</t></r></is></c>
          <c r="B2" t="str"><f>A1&amp;"x"</f><v>Barkodx</v></c>
          <c r="C2" t="s"><v>3</v></c><c r="D2" t="s"><v>1</v></c></row>
        <row><c t="inlineStr"><is><t>ilk</t></is></c><c><v>8.69E+12</v></c></row>)"_s;
    return workbookParts(rows, shared);
}

}  // namespace

class XlsxReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cellText_data();
    void cellText();
    void readsFirstTabNotFirstPart();
    void refusesFile_data();
    void refusesFile();
    void refusesOversizedPart();
    void refusesWorkbookThatUnpacksTooFar_data();
    void refusesWorkbookThatUnpacksTooFar();

private:
    QString runPython(const QString &script, const QByteArray &input = {});
    QString zipParts(const QVariantMap &parts, const QString &extraScript = {});

    // Removes itself and all workbooks in it when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_python;
    // Counts files across runPython() and refusesFile(), so no test writes over another's
    // workbook.
    int m_filesMade = 0;
    QString m_openpyxlBook;
    QString m_excelStyleBook;
};

// Path of the file the script wrote, or empty after reporting the script's failure.
QString XlsxReaderTest::runPython(const QString &script, const QByteArray &input)
{
    // The count goes up first, so the first file is kitap1.xlsx. The script gets this path as its
    // argument.
    const QString file = m_dir.filePath(u"kitap%1.xlsx"_s.arg(++m_filesMade));
    // The leading :: is needed to reach the free function, since this method hides it by having
    // the same name. It returns the failure text, empty on success.
    const QString failure = ::runPython(m_python, script, file, input);
    if (failure.isEmpty())
        return file;
    // QFAIL can't be used here because it returns without a value. qFail() records the failure but
    // doesn't stop the test, so callers must check for an empty path.
    QTest::qFail(qPrintable(u"python3 could not write the workbook: "_s + failure), __FILE__, __LINE__);
    return {};
}

QString XlsxReaderTest::zipParts(const QVariantMap &parts, const QString &extraScript)
{
    // extraScript is appended inside the script's with block, so it must be indented by four
    // spaces and can use the open archive z.
    return runPython(zipScript + extraScript,
                     QJsonDocument(QJsonObject::fromVariantMap(parts)).toJson());
}

void XlsxReaderTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_python = pythonWithOpenpyxl();
    if (m_python.isEmpty())
        QFAIL("The test workbooks are written by python3 with openpyxl: install the Debian "
              "package python3-openpyxl.");
    m_openpyxlBook = runPython(openpyxlScript);
    m_excelStyleBook = zipParts(excelStyleParts());
    // runPython() has already reported the reason. This check ends initTestCase() as failed, so no
    // test runs on a missing book.
    QVERIFY(!m_openpyxlBook.isEmpty() && !m_excelStyleBook.isEmpty());
}

void XlsxReaderTest::cellText_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("row");     // as Excel numbers it
    QTest::addColumn<int>("column");  // A = 0
    QTest::addColumn<QString>("expected");

    // Row 1 of this book holds the headings, and rows 2, 3 and 5 the cells looked up here. Numbers
    // are expected as the text in the file, with a point for decimals, not in Turkish format.
    const QString openpyxl = m_openpyxlBook;
    QTest::newRow("barcode text keeps its zeros") << openpyxl << 2 << 0 << u"0012345"_s;
    QTest::newRow("Turkish letters") << openpyxl << 2 << 1 << u"ĞÜŞİÖÇğüşıöç"_s;
    QTest::newRow("decimal as stored") << openpyxl << 2 << 2 << u"3.75"_s;
    QTest::newRow("13-digit number as stored") << openpyxl << 3 << 0 << u"8690000000011"_s;
    QTest::newRow("empty cell inside a row") << openpyxl << 3 << 1 << QString();
    QTest::newRow("cell after the empty one") << openpyxl << 3 << 2 << u"12"_s;
    QTest::newRow("missing row is empty") << openpyxl << 4 << 0 << QString();
    // This is the case that proves the gap is kept: if the reader closed up row 4, the text would
    // turn up one row too early.
    QTest::newRow("row after the missing one") << openpyxl << 5 << 0 << u"Çay & Şeker <1 kg>"_s;
    QTest::newRow("error value") << openpyxl << 5 << 1 << u"#N/A"_s;
    QTest::newRow("formula without saved result") << openpyxl << 5 << 2 << QString();
    QTest::newRow("boolean") << openpyxl << 5 << 3 << u"1"_s;
    // Column letters count in base 26 with A as 1: AB is 1 * 26 + 2 = 28, which is index 27 from
    // 0.
    QTest::newRow("column AB") << openpyxl << 5 << 27 << u"geniş"_s;

    // From here on the rows look into the book built from excelStyleParts().
    const QString excel = m_excelStyleBook;
    QTest::newRow("shared string") << excel << 1 << 0 << u"Barkod"_s;
    QTest::newRow("rich-text runs joined") << excel << 1 << 1 << u"Kaşar peyniri"_s;
    QTest::newRow("phonetic guide left out") << excel << 2 << 2 << u"İğne"_s;
    QTest::newRow("shared string's spaces kept") << excel << 2 << 3 << u"Şişe su "_s;
    QTest::newRow("inline rich text") << excel << 2 << 0 << u"Ekmek (tam)"_s;
    QTest::newRow("formula's text result") << excel << 2 << 1 << u"Barkodx"_s;
    QTest::newRow("unnumbered row, first cell") << excel << 3 << 0 << u"ilk"_s;
    QTest::newRow("E notation as stored") << excel << 3 << 1 << u"8.69E+12"_s;
}

void XlsxReaderTest::cellText()
{
    QFETCH(QString, book);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, expected);

    const SheetRows sheet = readXlsxWorkbook(book);
    QCOMPARE(sheet.problem, QString());
    QCOMPARE(sheet.rows.cell(row - 1, column), expected);
}

void XlsxReaderTest::readsFirstTabNotFirstPart()
{
    const QString book = runPython(reorderedScript);
    QVERIFY(!book.isEmpty());

    const SheetRows sheet = readXlsxWorkbook(book);
    QCOMPARE(sheet.problem, QString());
    QCOMPARE(sheet.rows.rowCount(), 1);
    QCOMPARE(sheet.rows.row(0), QStringList{u"ön sayfa"_s});
}

void XlsxReaderTest::refusesFile_data()
{
    QTest::addColumn<QByteArray>("plainFile");  // written as it is when there are no zip parts
    QTest::addColumn<QVariantMap>("parts");
    QTest::addColumn<QString>("problem");  // a part of the message the user sees

    QTest::newRow("CSV text")
        << "Barkod;Ürün adı\n0012345;Su\n"_ba << QVariantMap() << notAWorkbook;
    QTest::newRow("empty file") << QByteArray() << QVariantMap() << notAWorkbook;
    QTest::newRow("zip without workbook parts")
        << QByteArray() << QVariantMap{{u"okubeni.txt"_s, u"merhaba"_s}} << notAWorkbook;

    // The relationships still point to the sheet after its part is removed, so the reader follows
    // them to a name that isn't in the zip.
    QVariantMap withoutSheet = workbookParts({});
    withoutSheet.remove(u"xl/worksheets/sheet1.xml"_s);
    QTest::newRow("sheet part missing")
        << QByteArray() << withoutSheet << u"xl/worksheets/sheet1.xml bölümü eksik"_s;
    // The cell is never closed, so the XML breaks at </row>. The expected text stops at the colon
    // because the parser's own words follow.
    QTest::newRow("malformed sheet")
        << QByteArray() << workbookParts(uR"(<row r="1"><c r="A1"><v>1</v></row>)"_s)
        << u"xl/worksheets/sheet1.xml bölümü bozuk: "_s;
    // There is one shared string, so 0 is the last valid index and 1 is just past it.
    QTest::newRow("shared string past the end")
        << QByteArray()
        << workbookParts(uR"(<row r="1"><c r="A1" t="s"><v>1</v></c></row>)"_s,
                         u"<si><t>a</t></si>"_s)
        << u"A1 hücresi olmayan bir ortak metne (1)"_s;
    // Excel's last row is 1048576, so this is the first number beyond it.
    QTest::newRow("row past Excel's last")
        << QByteArray()
        << workbookParts(uR"(<row r="1048577"><c r="A1048577"><v>1</v></c></row>)"_s)
        << u"sınırlarını aşan bir konum var: satır 1048577"_s;
    // XFD is column 24 * 676 + 6 * 26 + 4 = 16384, the last one in Excel; XFE is the next.
    QTest::newRow("column past XFD")
        << QByteArray() << workbookParts(uR"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"_s)
        << u"sınırlarını aşan bir konum var: XFE1"_s;
}

void XlsxReaderTest::refusesFile()
{
    QFETCH(QByteArray, plainFile);
    QFETCH(QVariantMap, parts);
    QFETCH(QString, problem);

    QString book = m_dir.filePath(u"düz%1.xlsx"_s.arg(++m_filesMade));
    if (parts.isEmpty()) {
        QFile file(book);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(plainFile), plainFile.size());
    } else {
        book = zipParts(parts);
        QVERIFY(!book.isEmpty());
    }

    const SheetRows sheet = readXlsxWorkbook(book);
    QVERIFY2(sheet.problem.contains(problem), qPrintable(sheet.problem));
    QCOMPARE(sheet.rows.rowCount(), 0);
}

void XlsxReaderTest::refusesOversizedPart()
{
    QVariantMap parts = workbookParts({});
    parts.remove(u"xl/worksheets/sheet1.xml"_s);
    const QString book = zipParts(parts, oversizedSheetScript);
    QVERIFY(!book.isEmpty());

    const SheetRows sheet = readXlsxWorkbook(book);
    QCOMPARE(sheet.problem,
             u"Çalışma kitabının xl/worksheets/sheet1.xml bölümü 200 MB'tan büyük."_s);
    QCOMPARE(sheet.rows.rowCount(), 0);
}

// Small files that unpack to more than a till should hold; refused before they take its memory.
void XlsxReaderTest::refusesWorkbookThatUnpacksTooFar_data()
{
    QTest::addColumn<QVariantMap>("parts");
    QTest::addColumn<QString>("extraScript");  // writes the large parts
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("mostMegabytes");  // the reader's peak on the way to the refusal

    const QString row = uR"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"_s;
    QVariantMap withoutSheet = workbookParts({});
    withoutSheet.remove(u"xl/worksheets/sheet1.xml"_s);
    // A 293 KB workbook of 40 million empty strings once took 1.5 GB.
    QTest::newRow("shared strings past the cells a sheet can have")
        << workbookParts(row) << sharedStringFloodScript
        << u"Çalışma kitabında 20.000.000'dan fazla ortak metin var."_s << 200;
    QVariantMap onlyTheBook = workbookParts({});
    onlyTheBook.remove(u"xl/worksheets/sheet1.xml"_s);
    onlyTheBook.remove(u"xl/sharedStrings.xml"_s);
    QTest::newRow("one long shared text in every cell of a row")
        << onlyTheBook << longSharedTextInEveryCellScript << u"Sayfa okunamayacak kadar büyük."_s
        << 300;  // the row holds up to the sheet's 200 MB of text before it is refused
    QTest::newRow("parts together past 200 MB")
        << withoutSheet << partsTogetherTooLargeScript
        << u"Çalışma kitabının açılmış bölümleri birlikte 200 MB'tan büyük."_s << 200;
    // The reader holds a text whole: 150 MB of blanks took 300 MB.
    QTest::newRow("a text longer than any cell")
        << withoutSheet << longTextScript
        << u"Çalışma kitabının xl/worksheets/sheet1.xml bölümünde bir hücreye sığmayacak kadar "
           "uzun bir metin var."_s
        << 200;
}

void XlsxReaderTest::refusesWorkbookThatUnpacksTooFar()
{
    QFETCH(QVariantMap, parts);
    QFETCH(QString, extraScript);
    QFETCH(QString, problem);
    QFETCH(int, mostMegabytes);
    const QString book = zipParts(parts, extraScript);
    QVERIFY(!book.isEmpty());

    const PeakMemory memory;
    QVERIFY(memory.isMeasuring());
    const SheetRows sheet = readXlsxWorkbook(book);
    const qint64 needed = memory.growth();
    QCOMPARE(sheet.problem, problem);
    QCOMPARE(sheet.rows.rowCount(), 0);
    // The sanitizers keep freed memory aside on purpose, so the peak means nothing there.
    if (!underSanitizers())
        QVERIFY2(needed < qint64(mostMegabytes) * 1024 * 1024,
                 qPrintable(u"%1 MB"_s.arg(needed / 1024 / 1024)));
}

// Reading workbooks needs no widgets, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(XlsxReaderTest)
#include "tst_xlsxreader.moc"
