// The till's devices: receipts in ESC/POS with the Turkish code page, the cash drawer and the
// customer display, written to a FIFO standing in for the printer and a pseudo-terminal standing
// in for the display's serial port, and read back as the devices would.
#include "customers/musterisec.h"
#include "data/settingskeys.h"
#include "datarows.h"
#include "escposdecoder.h"
#include "hardware/devicelink.h"
#include "hardware/escpos.h"
#include "hardware/tillhardware.h"
#include "sales/satisekrani.h"
#include "salesfixture.h"
#include "session/sessionstate.h"
#include "till/receipt.h"

#include <QSqlQuery>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The read end of a FIFO that stands for the printer: open while the printer is plugged in.
class PrinterFifo {
public:
    // Makes the FIFO at `path` without opening it. Until plugIn() is called it has no reader, and
    // that is how the program meets a printer that is not there.
    explicit PrinterFifo(const QString &path) : m_path(path)
    {
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
    }
    ~PrinterFifo() { unplug(); }
    // O_NONBLOCK lets the open return at once although nobody writes yet. A blocking open would
    // wait for a writer, and the till that writes runs in this same thread. It also keeps drain()
    // from hanging on an empty FIFO. Call it while unplugged, because it replaces m_fd.
    void plugIn() { m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK); }
    // Closing the read end leaves the FIFO in its folder but without a reader. m_fd goes back to
    // -1 so that a second call, such as the destructor's after a test has unplugged the printer,
    // does not close a descriptor number that may belong to something else by then.
    void unplug()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Everything written since the last read.
    QByteArray received() const { return drain(m_fd); }

    // Reads until nothing is left: read() gives 0 when no writer has the FIFO open, and -1 when
    // one has but sent nothing new. A negative fd gives an empty array without a read. The
    // descriptor must be non-blocking, or the last read would wait. DisplayPort uses this for its
    // terminal too.
    static QByteArray drain(int fd)
    {
        QByteArray bytes;
        char buffer[4096];
        for (;;) {
            const ssize_t got = fd < 0 ? -1 : ::read(fd, buffer, sizeof buffer);
            if (got <= 0)
                return bytes;
            bytes.append(buffer, got);
        }
    }

private:
    QString m_path;
    // -1 while unplugged, which drain() and unplug() both take as "nothing to read or close".
    int m_fd = -1;
};

// A pseudo-terminal: the program opens its serial end as the display's port.
class DisplayPort {
public:
    DisplayPort()
    {
        // O_NOCTTY keeps this terminal from becoming the test process's controlling terminal;
        // O_NONBLOCK is what PrinterFifo::drain() relies on.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        // The serial end can be opened only once grantpt() and unlockpt() have succeeded. If a
        // step fails, m_serialEnd stays empty, and the test that uses the port checks for that
        // first.
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_serialEnd = QString::fromLocal8Bit(::ptsname(m_master));
    }
    ~DisplayPort()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    QString serialEnd() const { return m_serialEnd; }
    QByteArray received() const
    {
        // The bytes may still be on their way through the terminal.
        QByteArray bytes;
        // Waits up to 20 times 10 ms for the first bytes, then ends at the first empty read after
        // some have come. A display that gets nothing therefore costs about 200 ms and gives an
        // empty array. qWait() keeps the event loop running, so the program can go on sending
        // meanwhile.
        for (int wait = 0; wait < 20; ++wait) {
            const QByteArray more = PrinterFifo::drain(m_master);
            bytes += more;
            if (more.isEmpty() && !bytes.isEmpty())
                break;
            QTest::qWait(10);
        }
        return bytes;
    }

private:
    int m_master = -1;
    QString m_serialEnd;
};

// The clock's time in each test until the test sets another, so that a receipt's date and time are
// known beforehand.
const QDateTime saleMoment(QDate(2024, 12, 13), QTime(14, 5, 9));

// The printed lines of a receipt decoded, without the reset, code page and cut around them.
QStringList linesOf(const QStringList &events)
{
    // The prefix "line " is five characters long. A blank printed line comes out as an empty
    // string and stays in the list, so tests can compare blank lines as well.
    QStringList lines;
    for (const QString &event : events)
        if (event.startsWith(u"line "_s))
            lines << event.mid(5);
    return lines;
}

}  // namespace

// Qt Test calls init() and cleanup() around each test and each row of its data, so no sale,
// setting or printed byte passes from one row to the next. The first tests check the bytes EscPos
// makes, with no till on screen; those from receiptAndDrawerAfterACashSaleWithReceipt() on sell
// through the sales screen and read the devices, except the last, which tries DeviceLink alone.
class TillHardwareTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void turkishLettersTakeTheirPc857Bytes_data();
    void turkishLettersTakeTheirPc857Bytes();
    void receiptLinesFitThePaper_data();
    void receiptLinesFitThePaper();
    void kdvLinesFitTheNarrowestRoll();
    void drawerPulseNamesPinAndLength_data();
    void drawerPulseNamesPinAndLength();
    void code128CarriesItsPayload_data();
    void code128CarriesItsPayload();
    void barcodeStandsBetweenTheLinesAndTheCut();

    void receiptAndDrawerAfterACashSaleWithReceipt();
    void drawerOpensOnlyForCash_data();
    void drawerOpensOnlyForCash();
    void nothingIsSentForASaleNotStored();
    void unpluggedPrinterIsReportedOnceAndFoundAgain();
    void managerKeyOpensTheDrawer();
    void customerDisplayFollowsTheSale();
    void missingDisplayIsReportedOnce();
    void deviceSettingReachesOnlyDevices();

private:
    // The sales screen with the ESC/POS printer on the FIFO (and the display when given).
    void openTill(const QString &display = QString());

    // Made first and given up last, since the fixture is built from it and the FIFO lies in its
    // folder.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<SalesFixture> sales;
    std::unique_ptr<PrinterFifo> printer;
};

void TillHardwareTest::init()
{
    env = std::make_unique<TestEnvironment>();
    env->platform.fixedNow = saleMoment;
    // The FIFO has the path that openTill() stores as the `fisaygiti` setting. It is not plugged
    // in yet.
    printer = std::make_unique<PrinterFifo>(env->filePath(u"lp0"_s));
}

void TillHardwareTest::cleanup()
{
    // The till goes before the printer it writes to, and both go before endTest() looks for what
    // the test left behind.
    sales.reset();
    printer.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// Stores the device settings and plugs the printer in before the fixture is built, so the till
// finds them from its start. An empty `display` means no customer display. A QVERIFY that fails in
// here returns from this helper alone: the test is marked as failed, but its next lines still run.
void TillHardwareTest::openTill(const QString &display)
{
    storeSetting(u"fisyazici"_s, u"escpos"_s);
    storeSetting(u"fisaygiti"_s, env->filePath(u"lp0"_s));
    storeSetting(u"fisgenisligi"_s, u"32"_s);
    storeSetting(u"musteriekrani"_s, display);
    printer->plugIn();
    sales = std::make_unique<SalesFixture>(*env);
    // The two names hold Ç, İ, Ş, Ğ, Ü, Ö, ı and ş between them, so a printed receipt tries the
    // Turkish letters of both cases. The prices, 12,50 and 3,00, are what the display test adds
    // up.
    QVERIFY(sales->addProduct("1", "ÇAY İÇECEK ŞEKERSİZ", 12.5, 8, 10));
    QVERIFY(sales->addProduct("2", "ĞÜÖ ışık", 3, 1, 10));
}

void TillHardwareTest::turkishLettersTakeTheirPc857Bytes_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("byte");
    // From the PC857 table of the printer manuals.
    const std::pair<const char16_t *, int> table[] = {
        {u"Ç", 0x80}, {u"ç", 0x87}, {u"Ğ", 0xa6}, {u"ğ", 0xa7}, {u"İ", 0x98}, {u"ı", 0x8d},
        {u"Ö", 0x99}, {u"ö", 0x94}, {u"Ş", 0x9e}, {u"ş", 0x9f}, {u"Ü", 0x9a}, {u"ü", 0x81},
        {u"Â", 0xb6}, {u"â", 0x83}, {u"Î", 0xd7}, {u"î", 0x8c}, {u"Û", 0xea}, {u"û", 0x96},
        {u"A", 'A'}, {u"€", '?'}};
    // The letter itself names the row. The last two entries are the plain cases: an ASCII letter
    // keeps its code, and a sign the code page lacks becomes a question mark.
    for (const auto &[letter, byte] : table)
        QTest::newRow(QString::fromUtf16(letter).toUtf8().constData()) << QString::fromUtf16(letter) << byte;
}

void TillHardwareTest::turkishLettersTakeTheirPc857Bytes()
{
    QFETCH(QString, letter);
    QFETCH(int, byte);
    // The comparison is with exactly one byte, so a letter left as two UTF-8 bytes would fail.
    QCOMPARE(EscPos::pc857(letter), QByteArray(1, char(byte)));
}

void TillHardwareTest::receiptLinesFitThePaper_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines");
    // Lines are cut at the paper's width and not at a blank. At 32 characters the first part ends
    // with SUYU, and the other 18 letters start with the blank before ÇOKLU; at 42 there are 8
    // left, at 48 there are 2.
    const QString name = u"ŞİŞE SU 1,5 LT DOĞAL KAYNAK SUYU ÇOKLU PAKET ÜRÜNÜ"_s;  // 50 letters
    QTest::newRow("58 mm, 32 characters")
        << 32 << QStringList{name.left(32), name.mid(32), u"        TOPLAM TUTAR  : 3,00"_s};
    QTest::newRow("80 mm, 42 characters")
        << 42 << QStringList{name.left(42), name.mid(42), u"        TOPLAM TUTAR  : 3,00"_s};
    QTest::newRow("80 mm, 48 characters")
        << 48 << QStringList{name.left(48), name.mid(48), u"        TOPLAM TUTAR  : 3,00"_s};
}

void TillHardwareTest::receiptLinesFitThePaper()
{
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    // Tabs go to the next multiple of 8. The first gives 8 blanks; "TOPLAM TUTAR  :" is 15
    // characters and ends at column 23, so the second gives a single blank and the amount starts
    // at column 24. The empty last argument asks for no barcode.
    const QStringList events = decodeEscPos(EscPos::receipt(
        u"ŞİŞE SU 1,5 LT DOĞAL KAYNAK SUYU ÇOKLU PAKET ÜRÜNÜ\r\n\tTOPLAM TUTAR  :\t3,00"_s, width,
        QString()));
    QCOMPARE(events.mid(0, 2), (QStringList{u"reset"_s, u"code page 13"_s}));
    QCOMPARE(linesOf(events), lines);
    QCOMPARE(events.last(), u"cut"_s);
}

// A sale of five figures at 20 %: its total, base and KDV stand under one another, each line
// within the 32 characters of a 58 mm roll, none carried on to the next, down to the last.
void TillHardwareTest::kdvLinesFitTheNarrowestRoll()
{
    SaleLine line;
    line.urun = u"TELEVİZYON"_s;
    line.adet = 1;
    // One piece, so the price and the line's total are the same.
    line.fiyat = line.toplam = 12000;
    line.kdv = 20;
    // No sale number is given here, and the receipt's text is built without a till, a database or
    // a stored sale.
    const QString receipt = buildReceipt(saleMoment, std::nullopt, {line}, Money::fromNumber(12000),
                                         SettingKeys::malideger.fallback);
    const QStringList printed = linesOf(decodeEscPos(EscPos::receipt(receipt, 32, QString())));
    // 12000,00 × 20 / 120 = 2000,00 of KDV. (The line "1 X 12.000,00 T.L. = ..." above them
    // wraps, as a long name does.)
    const QStringList totals{u"        TOPLAM TUTAR  : 12000,00"_s,
                             u"        KDV %20 MATRAH: 10000,00"_s,
                             u"        KDV %20       : 2000,00"_s,
                             u"        TOPLAM KDV    : 2000,00"_s,
                             QString(),
                             u"        TEŞEKKÜR EDERİZ"_s,
                             u"        MALİ DEĞERİ YOKTUR"_s};
    // indexOf() gives -1 when the total's line is missing or was wrapped, and 0 would mean that no
    // sale line stands above it; both fail, and the whole receipt is shown.
    const qsizetype total = printed.indexOf(totals.first());
    QVERIFY2(total > 0, qPrintable(printed.join(u'\n')));
    // Compares everything from the total to the end, so an additional or wrapped line fails too.
    // The total's line takes 8 + 15 + 1 + 8 = 32 characters, which is the full width: one more
    // figure would not fit.
    QCOMPARE(printed.mid(total), totals);
}

void TillHardwareTest::drawerPulseNamesPinAndLength_data()
{
    QTest::addColumn<int>("pin");
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<QString>("event");
    QTest::newRow("pin 2, 100 ms") << 2 << 100 << u"drawer pin 2 100 ms"_s;
    QTest::newRow("pin 5, 250 ms") << 5 << 250 << u"drawer pin 5 250 ms"_s;
    // The command carries the pulse in one byte that counts steps of 2 ms. 100 ms is 50 steps,
    // while 2000 ms would need 1000, so it is held at 255 steps, 510 ms.
    QTest::newRow("longest pulse") << 2 << 2000 << u"drawer pin 2 510 ms"_s;
}

void TillHardwareTest::drawerPulseNamesPinAndLength()
{
    QFETCH(int, pin);
    QFETCH(int, milliseconds);
    QFETCH(QString, event);
    // The pulse must decode to this one event, with no reset or code page before it that could
    // disturb a receipt.
    QCOMPARE(decodeEscPos(EscPos::drawerPulse(pin, milliseconds)), QStringList{event});
}

void TillHardwareTest::code128CarriesItsPayload_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("sent");  // the command's data; empty: no barcode at all
    QTest::newRow("a sale's number") << u"1-000042"_s << u"{B1-000042"_s;
    // A brace of the payload's own would start a code set change.
    QTest::newRow("a brace written twice") << u"A{1"_s << u"{BA{{1"_s;
    // Code set B covers the printable ASCII characters. A payload with a letter outside it gives
    // no barcode rather than one with a letter changed.
    QTest::newRow("a letter code set B has not") << u"İ-1"_s << QString();
    QTest::newRow("nothing to encode") << QString() << QString();
}

// The printer's own Code 128 command: its data in code set B, the bars 10 mm high at 8 dots a
// millimetre, modules of 0.25 mm, the text under the bars, centred and the alignment put back.
void TillHardwareTest::code128CarriesItsPayload()
{
    QFETCH(QString, payload);
    QFETCH(QString, sent);
    const QStringList events = decodeEscPos(EscPos::code128(payload));
    // Without a barcode nothing at all may be sent, not even the alignment or the bar height.
    if (sent.isEmpty()) {
        QCOMPARE(events, QStringList());
        return;
    }
    QCOMPARE(events, (QStringList{u"align centre"_s, u"barcode height 80"_s, u"barcode module 2"_s,
                                  u"barcode text below"_s, u"code128 "_s + sent, u"align left"_s}));
}

// The number's barcode follows the receipt's last line and comes before the cut, and the drawer
// opens after the cut, as the printer gets them from the till.
void TillHardwareTest::barcodeStandsBetweenTheLinesAndTheCut()
{
    storeSetting(u"fisyazici"_s, u"escpos"_s);
    storeSetting(u"fisaygiti"_s, env->filePath(u"lp0"_s));
    storeSetting(u"fisgenisligi"_s, u"32"_s);
    printer->plugIn();
    // The devices are used directly, without a sales screen, so the receipt can be a short text of
    // known lines.
    TillHardware hardware;
    const SaleNumber number{3, 145};
    const QString receipt = u"EKMEK\r\n\tTOPLAM TUTAR  :\t3,00\r\n\tTEŞEKKÜR EDERİZ"_s;
    // An empty answer means that the receipt went out. The last argument asks for the drawer,
    // whose pulse is looked for at the end.
    QCOMPARE(hardware.printReceipt(receipt, number.text(), true), QString());

    const QStringList events = decodeEscPos(printer->received());
    const auto barcode = std::find_if(events.begin(), events.end(), [](const QString &event) {
        return event.startsWith(u"code128 "_s);
    });
    QVERIFY2(barcode != events.end(), qPrintable(events.join(u'\n')));
    // Drops the decoder's "code128 ", eight characters, and leaves the data as it was sent to the
    // printer.
    const QString data = barcode->mid(8);
    QCOMPARE(data.left(2), u"{B"_s);  // code set B
    // The number is read back with fromText(), as a scanned receipt would be, so text() and
    // fromText() have to agree with what the bars carry.
    QCOMPARE(SaleNumber::fromText(data.mid(2)), std::optional<SaleNumber>(number));
    const qsizetype at = barcode - events.begin();
    QCOMPARE(linesOf(events.mid(0, at)), (QStringList{u"EKMEK"_s, u"        TOPLAM TUTAR  : 3,00"_s,
                                                      u"        TEŞEKKÜR EDERİZ"_s}));
    // No printed line may follow the bars.
    QCOMPARE(linesOf(events.mid(at)), QStringList());
    // The alignment command put back after the bars may stand between them and the cut, so the
    // last two events are compared and not the whole rest.
    const QStringList after = events.mid(at + 1);
    QCOMPARE(after.mid(after.size() - 2), (QStringList{u"cut"_s, u"drawer pin 2 100 ms"_s}));
}

void TillHardwareTest::receiptAndDrawerAfterACashSaleWithReceipt()
{
    openTill();
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->scan("2"));
    // The receipt of the two lines at the moment they are stored.
    const QDateTime moment(QDate(2025, 3, 14), QTime(11, 30, 5));
    // The clock moves on after the scans, which shows that the receipt bears the time of storing
    // and not the time at which the lines were entered.
    env->platform.fixedNow = moment;
    const Till &till = sales->screen->till();
    // Built before the tap, while the cart still holds the lines. This is the first sale of a new
    // database, hence number 1 of till 1.
    const QString receipt =
        buildReceipt(moment, SaleNumber{1, 1}, till.cart().linesForSale([&] { return moment; }),
                     till.cart().total(), SettingKeys::malideger.fallback);
    QVERIFY(sales->tap(u"nakit"));

    // One row is stored for each line of the sale, so two products give two rows.
    QCOMPARE(sales->saleRowCount(), 2);
    const QStringList events = decodeEscPos(printer->received());
    QCOMPARE(events.mid(0, 2), (QStringList{u"reset"_s, u"code page 13"_s}));
    QStringList expected;
    for (const QString &line : receipt.split(u"\r\n"_s)) {
        QString expanded;
        // Expands tabs independently of EscPos: at 23 characters 8 - 23 % 8 gives 1 blank, at 0 it
        // gives 8. Nothing is wrapped here, so the products' lines must stay within the 32
        // characters of the paper.
        for (const QChar c : line)
            expanded += c == u'\t' ? QString(8 - expanded.size() % 8, u' ') : QString(c);
        expected << expanded;
    }
    QCOMPARE(linesOf(events), expected);
    QVERIFY(linesOf(events).contains(u"ÇAY İÇECEK ŞEKERSİZ"_s));
    QVERIFY(linesOf(events).contains(u"ĞÜÖ ışık"_s));
    QCOMPARE(events.mid(events.size() - 2),
             (QStringList{u"cut"_s, u"drawer pin 2 100 ms"_s}));
    QVERIFY(env->platform.printed.isEmpty());  // the page printer is not used
    QVERIFY(env->platform.messages.isEmpty());
}

void TillHardwareTest::drawerOpensOnlyForCash_data()
{
    QTest::addColumn<QStringList>("taps");
    // What the printer gets last, in order; the test compares this tail and not the whole receipt.
    QTest::addColumn<QStringList>("events");
    QTest::newRow("KAYDET: the drawer alone")
        << QStringList{u"kaydet"_s} << QStringList{u"drawer pin 2 100 ms"_s};
    QTest::newRow("card: a receipt, the drawer shut")
        << QStringList{u"kredikarti"_s} << QStringList{u"cut"_s};
    QTest::newRow("cash and card: a receipt and the drawer")
        << QStringList{u"Resim6"_s, u"nakitkart"_s} << QStringList{u"cut"_s, u"drawer pin 2 100 ms"_s};
}

void TillHardwareTest::drawerOpensOnlyForCash()
{
    QFETCH(QStringList, taps);
    QFETCH(QStringList, events);
    openTill();
    QVERIFY(sales->scan("1"));
    for (const QString &name : taps)
        QVERIFY(sales->tap(name));
    QCOMPARE(sales->saleRowCount(), 1);
    const QStringList sent = decodeEscPos(printer->received());
    QCOMPARE(sent.mid(sent.size() - events.size()), events);
    // Before that tail there may be no pulse either. This catches a drawer opened on a card sale
    // ahead of the cut, and one opened twice on a mixed payment.
    QVERIFY(!sent.mid(0, sent.size() - events.size()).contains(u"drawer pin 2 100 ms"_s));
}

void TillHardwareTest::nothingIsSentForASaleNotStored()
{
    openTill();
    QVERIFY(sales->scan("1"));
    // The trigger makes SQLite abort each insert into `satislar`, so the sale fails in the
    // database itself while the rest of the till works as usual.
    QVERIFY(QSqlQuery(sales->data.sql())
                .exec(u"CREATE TRIGGER fault BEFORE INSERT ON satislar"
                      " BEGIN SELECT RAISE(ABORT, 'disk fault'); END"_s));
    QVERIFY(sales->tap(u"nakit"));
    QVERIFY(env->platform.lastMessage().startsWith(u"SATIŞ KAYDEDİLEMEDİ!"_s));
    QVERIFY(sales->tap(u"kaydet"));
    QVERIFY(sales->tap(u"kredikarti"));
    QCOMPARE(sales->saleRowCount(), 0);
    // The printer is plugged in, so an empty read means that nothing was sent and not that nobody
    // was listening.
    QCOMPARE(printer->received(), QByteArray());
}

void TillHardwareTest::unpluggedPrinterIsReportedOnceAndFoundAgain()
{
    openTill();
    printer->unplug();
    const QString unreachable = u"FİŞ YAZICISINA ULAŞILAMADI: "_s + env->filePath(u"lp0"_s);
    // One line sold for cash with a receipt. It gives false as soon as the scan or the tap fails.
    const auto sellWithReceipt = [this] { return sales->scan("1") && sales->tap(u"nakit"); };

    QVERIFY(sellWithReceipt());
    QCOMPARE(env->platform.messages.size(), 1);
    QVERIFY(env->platform.lastMessage().startsWith(unreachable));
    QVERIFY(sellWithReceipt());
    QCOMPARE(env->platform.messages.size(), 1);  // said once
    QCOMPARE(sales->saleRowCount(), 2);          // and every sale stands

    printer->plugIn();
    // The same till, not started again, has to find the printer. A receipt that gets through also
    // ends the silence about it, so the next failure is reported anew.
    QVERIFY(sellWithReceipt());
    QVERIFY(linesOf(decodeEscPos(printer->received())).contains(u"ÇAY İÇECEK ŞEKERSİZ"_s));
    printer->unplug();
    QVERIFY(sellWithReceipt());
    QCOMPARE(env->platform.messages.size(), 2);  // gone again: said again
    // Two sales were made without a printer at first, one with it and one after it went: four in
    // all, whatever became of their receipts.
    QCOMPARE(sales->saleRowCount(), 4);
}

void TillHardwareTest::managerKeyOpensTheDrawer()
{
    openTill();
    // The role is set in the session directly; 0 stands for a user who is no manager. The key is
    // refused without a pulse, and the next press differs in the role alone.
    session().yoneticimi = 0;
    QTest::keyClick(sales->edit(u"barkod"_s), Qt::Key_F12, Qt::ControlModifier);
    QCOMPARE(printer->received(), QByteArray());
    QVERIFY(!shown<musterisec>());  // nor does it choose a customer
    session().yoneticimi = 1;
    QTest::keyClick(sales->edit(u"barkod"_s), Qt::Key_F12, Qt::ControlModifier);
    QCOMPARE(decodeEscPos(printer->received()), QStringList{u"drawer pin 2 100 ms"_s});
    QVERIFY(sales->barcodeHasFocus());
}

void TillHardwareTest::customerDisplayFollowsTheSale()
{
    DisplayPort display;
    QVERIFY(!display.serialEnd().isEmpty());
    // The shop's name has to be stored before the till opens, because the greeting goes out on
    // opening.
    storeSetting(u"dukkanadi"_s, u"KÖŞE BAKKAL"_s);
    openTill(u"seri:"_s + display.serialEnd());
    // Both lines are filled up to 20 characters, and Turkish letters become their nearest ASCII
    // ones. Reading the port also empties it, so the next check sees the next step alone.
    QCOMPARE(displayedLines(display.received()),
             (QStringList{u"HOS GELDINIZ        "_s, u"KOSE BAKKAL         "_s}));
    QVERIFY(sales->scan("1"));
    // The amount and a blank take 6 of the 20 places, so the name is cut to 14: "CAY ICECEK SEK".
    QCOMPARE(displayedLines(display.received()),
             (QStringList{u"CAY ICECEK SEK 12,50"_s, u"TOPLAM         12,50"_s}));
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->scan("1"));  // a repeated scan names its line again
    // 12,50 + 3,00 + 12,50 = 28,00.
    QCOMPARE(displayedLines(display.received()),
             (QStringList{u"CAY ICECEK SEK 12,50"_s, u"TOPLAM         28,00"_s}));
    QVERIFY(sales->tap(u"Resim4"));  // 50 TL
    QVERIFY(sales->tap(u"kaydet"));
    // 50,00 given for 28,00 leaves 22,00 of change. The display shows the total with it once the
    // sale is stored.
    QCOMPARE(displayedLines(display.received()),
             (QStringList{u"TOPLAM         28,00"_s, u"PARA USTU      22,00"_s}));
    QVERIFY(env->platform.messages.isEmpty());
}

void TillHardwareTest::missingDisplayIsReportedOnce()
{
    openTill(u"seri:"_s + env->filePath(u"no-such-port"_s));
    // The message comes on opening, before anything is sold. The scan and the sale below would
    // write to the display again and must add no second one.
    QCOMPARE(env->platform.messages.size(), 1);
    QVERIFY(env->platform.lastMessage().startsWith(u"MÜŞTERİ EKRANINA ULAŞILAMADI: seri:"_s));
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap(u"kaydet"));
    QCOMPARE(env->platform.messages.size(), 1);
    QCOMPARE(sales->saleRowCount(), 1);
}

// A wrong device setting (the shop's own database, a folder) sends nothing and leaves the file as
// it was; a local socket, as a printer daemon offers, takes the bytes.
void TillHardwareTest::deviceSettingReachesOnlyDevices()
{
    const QString database = env->filePath(u"kelo.db"_s);
    QVERIFY(DataRows::writeBytes(database, "SQLite format 3"_ba));
    // A plain file and a folder can both be named as a path, but neither is a device, a FIFO or a
    // socket. The refusal has to come before a write: the bytes compared below would show one.
    for (const QString &place : {database, env->folder()}) {
        DeviceLink link(place);
        QVERIFY(!link.send("FIS"_ba));
        QVERIFY2(link.problem().startsWith(u"not a device"_s), qPrintable(link.problem()));
    }
    QCOMPARE(DataRows::readBytes(database), "SQLite format 3"_ba);

    const QByteArray socketPath = QFile::encodeName(env->filePath(u"yazici.sock"_s));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed first, so that the copied path is followed by a terminating null.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    QVERIFY(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0);
    // Listening is enough for send() to connect and write: the connection waits in the queue until
    // accept() below. Without it this single thread could not be both sides.
    QVERIFY(::listen(listener, 1) == 0);
    DeviceLink link(QFile::decodeName(socketPath));
    QVERIFY2(link.send("FIS"_ba), qPrintable(link.problem()));
    const int daemon = ::accept(listener, nullptr, nullptr);
    char received[8] = {};
    // The buffer has room for eight bytes, so exactly three read means that nothing was added to
    // the text. The zeroes after them end the string compared next.
    QCOMPARE(::read(daemon, received, sizeof(received)), ssize_t(3));
    QCOMPARE(QByteArray(received), "FIS"_ba);
    ::close(daemon);
    ::close(listener);
}

// The moc output has to be included below, because the class with Q_OBJECT is declared in a source
// file and not in a header.
QTEST_MAIN(TillHardwareTest)
#include "tst_tillhardware.moc"
