/*
 * Holds one fixed set of sixteen products and the results that filters and sorts over it must
 * give, so that different grids are held to the same behaviour. The expected strings are lists of
 * `no` written out by hand: a change to any product has to be followed through the cases below.
 * Both functions that add cases declare their columns before their rows, as QTest requires.
 */
#include "gridcases.h"

#include <QStringList>
#include <QTest>

using namespace Qt::StringLiterals;

namespace GridCases {

const QList<ProductRow> &catalogue()
{
    // The values are picked to tell near misses apart. Stocks 5, 15, 50 and 5.5 separate equality
    // from a text match, products 1 and 14 differ only in barcode and stock, and 0.1 + 0.2 is not
    // exactly 0.3 in binary.
    static const QList<ProductRow> rows{
        {1, "8690000000011", QStringLiteral("KOLA 1 LT"), 2.5, 3.75, 5},
        {2, "0012345678905", QStringLiteral("ILIK SÜT"), 1234.5, 1500, 15},
        {3, "8690000000028", QStringLiteral("İNCİ KÜPE"), 10, 12.5, 50},
        {4, "8690000000035", QStringLiteral("ÇAY"), 0.1 + 0.2, 1.25, 5},
        {5, "8690000000042", QStringLiteral("CAM BARDAK"), 2.5, 2.5, 0},
        {6, "8690000000059", QStringLiteral("ŞEKER"), 7, 9, -2},
        {7, "8690000000066", QStringLiteral("SU"), 0.5, 1, 100},
        {8, "8690000000073", QStringLiteral("'TOZ' 50% YAĞLI <PEYNİR> & \"TAM\""), 80, 95.5, 3},
        {9, "8690000000080", QStringLiteral("A_B O'NEIL C:\\X"), 1, 2, 1},
        {10, "8690000000097", QStringLiteral("ÖRGÜ İPİ"), 4, 6, 5.5},
        {11, "8690000000103", QStringLiteral("ÜZÜM"), 3, 4, 9},
        {12, "8690000000110", QStringLiteral("UN"), 3, 4, 10},
        {13, "8690000000127", QStringLiteral("OT"), 2, 3, 10},
        {14, "8690000000134", QStringLiteral("KOLA 1 LT"), 2.5, 3.75, 7},
        {15, "8690000000141", QStringLiteral("BİSKÜVİ ŞOKO"), 5, 6, 20},
        {16, "8690000000158", QStringLiteral("TAKOZ"), 1, 1.5, 2},
    };
    return rows;
}

QString allNumbers()
{
    QStringList texts;
    for (const ProductRow &p : catalogue())
        texts.append(QString::number(p.no));
    return texts.join(QLatin1Char(','));
}

void addFilterCases()
{
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QString>("shown");
    // Makes one cell per Column value with a single one filled: in(Stok, "5") leaves cells 0 to 4
    // empty and puts "5" in cell 5.
    auto in = [](int column, const QString &text) {
        QStringList filters(6);
        filters[column] = text;
        return filters;
    };
    QTest::newRow("all cells empty") << QStringList(6) << allNumbers();
    // KOLA (1, 14) has it at the start, ŞOKO (15) at the end and TAKOZ (16) in the middle.
    QTest::newRow("KO at start, middle and end") << in(Urun, u"KO"_s) << u"1,14,15,16"_s;
    QTest::newRow("lower case finds capitals") << in(Urun, u"kola"_s) << u"1,14"_s;
    // In Turkish ı pairs with I, and i with İ. So "ılık" matches ILIK, while "ilik" stands for
    // İLİK, which no product has.
    QTest::newRow("dotless I: ılık finds ILIK") << in(Urun, QStringLiteral("ılık")) << u"2"_s;
    QTest::newRow("ilik is another word") << in(Urun, u"ilik"_s) << u""_s;
    QTest::newRow("inci finds İNCİ") << in(Urun, u"inci"_s) << u"3"_s;
    QTest::newRow("INCI is ınci, not İNCİ") << in(Urun, u"INCI"_s) << u""_s;
    QTest::newRow("blank before a word counts") << in(Urun, u" LT"_s) << u"1,14"_s;
    QTest::newRow("blank after the last word") << in(Urun, u"LT "_s) << u""_s;
    QTest::newRow("blanks only are no filter") << in(Urun, u"   "_s) << allNumbers();
    // Signs that SQL texts, LIKE patterns or HTML treat specially are plain letters here.
    QTest::newRow("percent sign is a letter") << in(Urun, u"%"_s) << u"8"_s;
    // As a LIKE wildcard the underscore would match every name; as a letter it is only in product
    // 9.
    QTest::newRow("underscore is a letter") << in(Urun, u"_"_s) << u"9"_s;
    QTest::newRow("quote") << in(Urun, u"O'N"_s) << u"9"_s;
    QTest::newRow("quote and percent are letters") << in(Urun, u"'TOZ' 50%"_s) << u"8"_s;
    QTest::newRow("double quote") << in(Urun, u"\"TAM\""_s) << u"8"_s;
    QTest::newRow("backslash") << in(Urun, u"C:\\X"_s) << u"9"_s;
    QTest::newRow("angle brackets") << in(Urun, u"<PEY"_s) << u"8"_s;
    QTest::newRow("barcode with leading zeros") << in(Barkod, u"00123"_s) << u"2"_s;
    // Stock is compared by value, so "5,0" and " 5 " must find the same two products as "5".
    QTest::newRow("stock 5 is not 15, 50 or 5,5") << in(Stok, u"5"_s) << u"1,4"_s;
    QTest::newRow("stock 5,0") << in(Stok, u"5,0"_s) << u"1,4"_s;
    QTest::newRow("stock with blanks around") << in(Stok, u" 5 "_s) << u"1,4"_s;
    QTest::newRow("stock 5,5") << in(Stok, u"5,5"_s) << u"10"_s;
    QTest::newRow("negative stock") << in(Stok, u"-2"_s) << u"6"_s;
    QTest::newRow("purchase 2,5") << in(Alis, u"2,5"_s) << u"1,5,14"_s;
    QTest::newRow("purchase as shown, 2,50") << in(Alis, u"2,50"_s) << u"1,5,14"_s;
    // A point is a decimal sign here, but in "1.234,50" below it groups thousands.
    QTest::newRow("purchase with a point") << in(Alis, u"2.5"_s) << u"1,5,14"_s;
    QTest::newRow("purchase grouped as shown") << in(Alis, u"1.234,50"_s) << u"2"_s;
    // The stored price is about 0.30000000000000004, so an exact comparison with 0.3 would miss
    // product 4.
    QTest::newRow("purchase stored with binary noise") << in(Alis, u"0,3"_s) << u"4"_s;
    QTest::newRow("sale price as shown, 12,50") << in(Satis, u"12,50"_s) << u"3"_s;
    // Text that is no number must empty the list; ignoring the filter would show all sixteen.
    QTest::newRow("not a number finds nothing") << in(Satis, u"abc"_s) << u""_s;
    QTest::newRow("two commas find nothing") << in(Satis, u"1,,5"_s) << u""_s;
    QStringList both = in(Urun, u"KOLA"_s);
    both[Stok] = u"7"_s;
    QTest::newRow("two cells must both hold") << both << u"14"_s;
    // Stock is emptied again so that only name and price count; 3,75 fits both KOLA products.
    both[Stok] = u""_s;
    both[Satis] = u"3,75"_s;
    QTest::newRow("name and price") << both << u"1,14"_s;
}

void addSortCases()
{
    QTest::addColumn<QList<int>>("taps");
    QTest::addColumn<QString>("shown");
    const QString namesUp = u"8,9,15,5,4,2,3,1,14,13,10,7,6,16,12,11"_s;
    // Not the plain reverse of `namesUp`: the two KOLA products stay 1, 14, because equal names
    // keep ascending numbers in either direction.
    const QString namesDown = u"11,12,16,6,7,10,13,1,14,3,2,4,5,15,9,8"_s;
    // Sorted as text, 10 would come before 5. Equal stocks (1 and 4, 12 and 13) again stay in
    // number order both ways.
    const QString stockUp = u"6,5,9,16,8,1,4,10,14,11,12,13,2,15,3,7"_s;
    const QString stockDown = u"7,3,15,2,12,13,11,14,10,1,4,8,16,9,5,6"_s;
    QTest::newRow("one tap: Turkish order, equal names by number")
        << QList<int>{Urun} << namesUp;
    QTest::newRow("second tap descends") << QList<int>{Urun, Urun} << namesDown;
    QTest::newRow("third tap ascends") << QList<int>{Urun, Urun, Urun} << namesUp;
    QTest::newRow("numbers by value") << QList<int>{Stok} << stockUp;
    // The direction flips with each tap whatever the column, so the second tap, the first on Stok,
    // descends.
    QTest::newRow("another column continues the alternation")
        << QList<int>{Urun, Stok} << stockDown;
}

}  // namespace GridCases
