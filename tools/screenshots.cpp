// Renders the program's screens, with a small demo catalogue and a demo sale, to PNG files.
// Usage: screenshots [output folder]   (default: screenshots-out)
#include "app/windowwiring.h"
#include "customers/ekstre.h"
#include "customers/musteriler.h"
#include "customers/musterisec.h"
#include "data/database.h"
#include "data/programfolder.h"
#include "data/settingsfile.h"
#include "fakeplatform.h"
#include "finger.h"
#include "grids/datagrid.h"
#include "keyboards/onscreenkeyboard.h"
#include "login/frmLogin.h"
#include "login/frmSplash.h"
#include "menus/kampanyalar.h"
#include "menus/kdvplanlari.h"
#include "menus/menu.h"
#include "menus/raporlarmenu.h"
#include "platform/qtlanguage.h"
#include "platform/receiptdocument.h"
#include "platform/reportpreview.h"
#include "platform/touchdialog.h"
#include "platform/touchmessagebox.h"
#include "products/urunaktar.h"
#include "products/urunbul.h"
#include "products/urunler.h"
#include "receiptroll.h"
#include "reports/salesreportoutput.h"
#include "reports/satisraporlar.h"
#include "reports/stokraporu.h"
#include "reports/zparogu.h"
#include "sales/iadeekrani.h"
#include "sales/satisekrani.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "themes/presettable.h"
#include "themes/tema.h"
#include "themes/toplamtema.h"
#include "till/expensevoucher.h"
#include "till/receipt.h"
#include "till/returnreceipt.h"
#include "till/salemessages.h"
#include "users/kullanicilar.h"
#include "users/sifresorur.h"
#include "utility/hallimzda.h"
#include "utility/saatt.h"
#include "widgets/gradientbutton.h"
#include "widgets/kdvratechoice.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTableWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextOption>
#include <functional>

namespace {

void addDemoCatalogue()
{
    Database db(QStringLiteral("demo"), ProgramFolder::databaseFile());
    const struct {
        const char *barkod;
        const char *urun;
        double satis, alis;
        int kdv;
    } products[] = {
        {"8690504012345", "ŞİŞE SU 1,5 LT", 12.5, 8, 20},
        {"8690637000127", "TAM BUĞDAY EKMEĞİ", 17.5, 12, 1},
        {"8691234000019", "BEYAZ PEYNİR 500 GR", 184.9, 140, 10},
        {"8699876543210", "ÇAY 1000 GR", 239.0, 190, 20},
        {"1234", "DOMATES", 34.9, 22, 1},
    };
    for (const auto &p : products) {
        Product product;
        product.barkod = QString::fromUtf8(p.barkod);
        product.urun = QString::fromUtf8(p.urun);
        product.satis = p.satis;
        product.alis = p.alis;
        product.stok = 20;
        product.kdv = p.kdv;
        db.insertProduct(product);
    }
}

// A thousand more products, so that the product list scrolls as a shop's does.
void addDemoProducts(int count)
{
    Database db(QStringLiteral("demo"), ProgramFolder::databaseFile());
    const QStringList names{QStringLiteral("ÇİKOLATA"), QStringLiteral("SÜT"),
                            QStringLiteral("İNCİR"), QStringLiteral("ŞEHRİYE"),
                            QStringLiteral("ÖZEL KAHVE"), QStringLiteral("ĞIDA BOYASI"),
                            QStringLiteral("UN"), QStringLiteral("PİRİNÇ")};
    QSqlQuery insert(db.sql());
    insert.exec(QStringLiteral("BEGIN"));
    insert.prepare(QStringLiteral(
        "INSERT INTO urunler (barkod, urun, alis, satis, stok) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < count; ++i) {
        insert.addBindValue(QString::number(8690000100000LL + i * 7));
        insert.addBindValue(QStringLiteral("%1 %2 GR").arg(names[i % names.size()]).arg(100 + i));
        insert.addBindValue(1 + (i % 97) * 1.25);
        insert.addBindValue(1.5 + (i % 97) * 1.6);
        insert.addBindValue(double(i % 40 - 3));
        insert.exec();
    }
    insert.exec(QStringLiteral("COMMIT"));
    // Groups for all but every fifth, as a shop that has not sorted every product yet.
    const QStringList groups{QStringLiteral("KURU GIDA"), QStringLiteral("SÜT ÜRÜNLERİ"),
                             QStringLiteral("TEMİZLİK"), QStringLiteral("İÇECEK")};
    std::array<std::vector<qint64>, 4> grouped;
    for (const Product &product : db.productList().value)
        if (product.no % 5 != 0)
            grouped[size_t(product.no % 4)].push_back(product.no);
    for (size_t group = 0; group < grouped.size(); ++group)
        db.setGroupOfProducts(grouped[group], groups[qsizetype(group)]);
}

// Pending layout and paint work is done first, so that the picture shows the window as it last
// stood. grab() takes this one window: a popup or a second window has to be saved or painted in by
// itself. The file's suffix sets the format.
void saveShot(QWidget &window, const QString &file)
{
    QApplication::processEvents();
    window.grab().save(file);
    qInfo("%s", qPrintable(file));
}

void showDemoSale(satisekrani &screen)
{
    for (const char *barcode : {"8690504012345", "8690637000127", "2701234012505", "8691234000019",
                                "8690504012345", "8699876543210"}) {
        screen.scanBarcode(QString::fromLatin1(barcode));
    }
    // 200 and 100 handed over, tapped on the money pictures.
    for (const char *note : {"Resim2", "Resim3"})
        if (!tap(screen.findChild<QWidget *>(QLatin1String(note))))
            qFatal("the money picture %s could not be tapped", note);
}

// The sales screen on a display of `size`, with the demo sale in its cart.
satisekrani &salesScreenWithDemoSale(FakePlatform &fake, const QSize &size)
{
    // The width is set before the window is asked for, so that whatever the window reads while it
    // is built is already right.
    fake.setScreenWidth(size.width());
    auto &screen = windows().get<satisekrani>();
    // A maximised or full screen state would get in the way of the size given next, so it is
    // cleared first.
    screen.setWindowState(Qt::WindowNoState);
    screen.resize(size);
    screen.show();
    QApplication::processEvents();
    showDemoSale(screen);
    return screen;
}

// Two customers at once: the demo sale waits on tab 1 while tab 2 sells, then a sale parked
// with a note shows in the list of parked sales.
void parkedShots(FakePlatform &fake, const QString &tabsFile, const QString &listFile)
{
    satisekrani &screen = salesScreenWithDemoSale(fake, {1024, 768});
    const auto tapNamed = [&screen](const char *name) {
        if (!tap(screen.findChild<QWidget *>(QLatin1String(name))))
            qFatal("%s could not be tapped", name);
    };
    tapNamed("sepet_1");
    screen.scanBarcode(QStringLiteral("8690637000127"));
    saveShot(screen, tabsFile);
    tapNamed("beklet");
    screen.findChild<QLineEdit *>(QStringLiteral("beklemenotu"))
        ->setText(QStringLiteral("mavi ceketli bey"));
    tapNamed("beklemeyial");
    tapNamed("sepet_0");
    tapNamed("beklet");
    tapNamed("beklemeyial");
    tapNamed("bekleyenler");
    saveShot(screen, listFile);
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The demo sale stored with KAYDET, then found in the return window by its receipt's number,
// two lines chosen to come back.
void returnWindowShot(FakePlatform &fake, const QString &file)
{
    satisekrani &screen = salesScreenWithDemoSale(fake, {1024, 768});
    const auto tapIn = [](QWidget &window, const char *name) {
        if (!tap(window.findChild<QWidget *>(QLatin1String(name))))
            qFatal("%s could not be tapped", name);
    };
    session().yoneticimi = 1;
    tapIn(screen, "kaydet");
    tapIn(screen, "iade");
    auto &returns = windows().get<iadeekrani>();
    // Shown maximised already by the tap: the normal state comes back before the size is set.
    returns.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    returns.resize(1024, 768);
    QApplication::processEvents();
    tapIn(returns, "satisara");
    // Earlier shots stored sales of the same day without a receipt: the demo sale has a number.
    auto *found = returns.findChild<QListWidget *>(QStringLiteral("bulunansatislar"));
    const QList<QListWidgetItem *> numbered =
        found ? found->findItems(QStringLiteral("1-0"), Qt::MatchContains) : QList<QListWidgetItem *>();
    if (!numbered.isEmpty())
        found->scrollToItem(numbered.last());
    if (numbered.isEmpty()
        || !tapAt(found->viewport(), found->visualItemRect(numbered.last()).center()))
        qFatal("the demo sale was not found for its return");
    tapIn(returns, "artir");
    auto *lines = returns.findChild<QTableWidget *>(QStringLiteral("iadesatirlari"));
    lines->selectRow(1);
    tapIn(returns, "tumu");
    saveShot(returns, file);
    fake.messages.clear();
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A question as the program's message box draws it on a display of `size`, over the sales
// screen.
struct Question {
    QString text;
    QList<Platform::Button> buttons;
    Platform::Button defaultButton;
    Platform::Icon icon;
};

// Puts two pictures together, as grab() cannot take both windows at once: the sales screen is the
// ground and the message box is drawn on its middle.
void questionShot(FakePlatform &fake, const QSize &size, const QString &file,
                  const Question &question)
{
    satisekrani &screen = salesScreenWithDemoSale(fake, size);
    QApplication::processEvents();
    QPixmap shot = screen.grab();

    TouchMessageBox box(question.text, Platform::defaultTitle(), question.icon, question.buttons,
                        question.defaultButton, size);
    box.show();
    QApplication::processEvents();
    const QPixmap boxPicture = box.grab();
    box.hide();
    QPainter painter(&shot);
    // Centres the box: one 400 pixels wide on a 1024 pixel screen starts at (1024 - 400) / 2 =
    // 312.
    const QRect where(QPoint((size.width() - boxPicture.width()) / 2,
                             (size.height() - boxPicture.height()) / 2),
                      boxPicture.size());
    painter.drawPixmap(where.topLeft(), boxPicture);
    // grab() leaves out the window's frame, so a black line two pixels thick is drawn round the
    // box to set it off from the screen.
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(where.adjusted(-1, -1, 0, 0));
    painter.end();
    shot.save(file);
    qInfo("%s", qPrintable(file));
    windows().closeAll();
    // main() runs no event loop, and processEvents() by itself leaves deferred deletions waiting.
    // Sending them here ends windows that were closed with deleteLater(), so the next picture does
    // not meet them again. The same pair of calls ends the functions below that take their windows
    // from the registry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The demo sale's receipt (KAYDET VE YAZDIR) as the page printer prints it: a slip the width of
// a roll, in the receipt's monospaced font, its tab stops every four characters.
void receiptShot(FakePlatform &fake, const QString &file)
{
    satisekrani &screen = salesScreenWithDemoSale(fake, {1024, 768});
    fake.printed.clear();
    if (!tap(screen.findChild<QWidget *>(QStringLiteral("nakit"))) || fake.printed.isEmpty())
        qFatal("the demo sale printed no receipt");
    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(12);
    document.setDefaultFont(font);
    const QFontMetricsF metrics(font);
    QTextOption option;
    option.setTabStopDistance(4 * metrics.horizontalAdvance(QLatin1Char(' ')));
    document.setDefaultTextOption(option);
    document.setPlainText(fake.printed.last());
    document.setTextWidth(metrics.horizontalAdvance(QString(42, QLatin1Char(' '))));
    QImage slip((document.size() + QSizeF(40, 40)).toSize(), QImage::Format_RGB32);
    slip.fill(Qt::white);
    QPainter painter(&slip);
    painter.translate(20, 20);
    document.drawContents(&painter);
    painter.end();
    slip.save(file);
    qInfo("%s", qPrintable(file));
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A slip as the page printer gets it, barcode and all, on an 80 mm roll of a 203 dpi thermal
// printer, framed by a margin of white.
void printedSlipShot(const QString &text, const QString &barcode, const QString &file)
{
    const QTemporaryDir folder;
    QPrinter printer;
    setUpRoll(printer, folder.filePath(QStringLiteral("roll.pdf")));
    printer.setResolution(203);
    const QImage printed = receiptImage(printer, text, barcode);
    QImage slip(printed.size() + QSize(40, 40), QImage::Format_RGB32);
    slip.fill(Qt::white);
    QPainter painter(&slip);
    painter.drawImage(QPoint(20, 20), printed);
    painter.setPen(Qt::lightGray);
    painter.drawRect(slip.rect().adjusted(0, 0, -1, -1));
    painter.end();
    slip.save(file);
    qInfo("%s", qPrintable(file));
}

SaleLine demoLine(const QString &name, double adet, double fiyat, int kdv)
{
    const double toplam =
        lineTotal(Quantity::fromNumber(adet), Money::fromNumber(fiyat)).toNumber();
    return {0,     platform().now(), QStringLiteral("869"), name,   adet,
            fiyat, fiyat * 0.7,      toplam * 0.3,          toplam, fiyat,
            kdv};
}

// A sale's receipt with its number's barcode; the İADE FİŞİ of part of it given back, half in
// cash and half by card, with the return's own number in its barcode; its gider pusulası.
void saleAndReturnShots(const QString &saleFile, const QString &returnFile,
                        const QString &voucherFile)
{
    const QDateTime moment = platform().now();
    const std::vector<SaleLine> sold{demoLine(QStringLiteral("ÇAY İÇECEK ŞEKERSİZ"), 2, 12.5, 20),
                                     demoLine(QStringLiteral("DOMATES"), 1.115, 24.9, 1),
                                     demoLine(QStringLiteral("EKMEK"), 3, 10, 1)};
    const SaleNumber saleNumber{1, 42};
    printedSlipShot(buildReceipt(moment, saleNumber, sold, totalOf(sold),
                                 Ayar::read(SettingKeys::malideger).trimmed()),
                    saleNumber.text(), saleFile);

    Return given;
    given.id = newSaleId();
    given.saleId = QStringLiteral("demo");
    given.number = SaleNumber{1, 43};
    given.moment = moment.addSecs(1800);
    for (const SaleLine &line : {sold[0], sold[2]}) {
        const Quantity quantity = Quantity::fromNumber(line.adet == 3 ? 1 : line.adet);
        given.lines.push_back({1, line.barkod, line.urun, quantity,
                               lineTotal(quantity, Money::fromNumber(line.fiyat)), line.kdv});
    }
    const Money refund = given.lines[0].refund + given.lines[1].refund;
    given.refund = {Money::fromKurus(refund.kurus() / 2),
                    refund - Money::fromKurus(refund.kurus() / 2), Money(), 0};
    printedSlipShot(buildReturnReceipt(given, saleNumber), given.number->text(), returnFile);

    const PrintedReport voucher = expenseVoucher(given, VoucherSeller{});
    ReportPreview preview(voucher);  // keeps a reference to the report
    preview.resize(900, 1000);
    preview.show();
    saveShot(preview, voucherFile);
}

void salesScreen(FakePlatform &fake, const QSize &size, const QString &file)
{
    saveShot(salesScreenWithDemoSale(fake, size), file);
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A day of sales: a line every few minutes from the morning to the evening, weighed lines among
// them.
void addDemoSales(const QDate &day)
{
    Database db(QStringLiteral("demo"), ProgramFolder::databaseFile());
    // Sixty receipts of two lines each, at the three rates a grocer sells at.
    const int rates[] = {20, 1, 10};
    for (int sale = 0; sale < 60; ++sale) {
        std::vector<SaleLine> lines;
        for (int i = 2 * sale; i < 2 * sale + 2; ++i) {
            const double adet = i % 4 == 0 ? 0.35 + (i % 7) * 0.125 : 1 + i % 3;
            const double fiyat = 12.5 + (i % 9) * 7.35;
            const double toplam = Money::fromNumber(adet * fiyat).toNumber();
            lines.push_back({0, QDateTime(day, QTime(8, 12, 5).addSecs(sale * 694)),
                             QStringLiteral("1234"), QStringLiteral("DOMATES"), adet, fiyat,
                             fiyat * 0.7, toplam * 0.3, toplam, fiyat, rates[i % 3]});
        }
        db.storeSale(lines, newSaleId(), SalePayment::inCash(totalOf(lines)));
    }
}

// Two returns of the demo day: a line of its first receipt in cash, and goods brought back
// without a receipt, for the reports' return figures.
void addDemoReturns(const QDate &day)
{
    Database db(QStringLiteral("demo"), ProgramFolder::databaseFile());
    const DbResult<std::vector<SaleFound>> found = db.salesForReturn(day, QString());
    if (!found.ok || found.value.empty())
        return;
    const DbResult<std::optional<SaleForReturn>> sale = db.saleForReturn(found.value.back().saleId);
    if (!sale.ok || !sale.value || sale.value->lines.empty())
        return;
    const SaleLine &sold = sale.value->lines.front().line;
    const Money refund = Money::fromNumber(sold.toplam);
    db.storeReturn(
        {newWriteId(),
         sale.value->saleId,
         SaleNumber{1, 61},
         QDateTime(day, QTime(15, 40, 12)),
         {{sold.no, sold.barkod, sold.urun, Quantity::fromNumber(sold.adet), refund, sold.kdv}},
         SalePayment::inCash(refund),
         QString(),
         QStringLiteral("Kasa 1")});
    const Money bruised = Money::fromNumber(9.25);
    db.storeReturn({newWriteId(),
                    std::nullopt,
                    SaleNumber{1, 62},
                    QDateTime(day, QTime(17, 2, 40)),
                    {{0, QStringLiteral("1234"), QStringLiteral("DOMATES"),
                      Quantity::fromNumber(0.5), bruised, 1}},
                    SalePayment::inCash(bruised),
                    QStringLiteral("EZİK"),
                    QString::fromUtf8("Ayşe Çınar")});
}

// A month of sales before `today`: some forty lines a day from the demo catalogue.
void addDemoMonth(const QDate &today)
{
    Database db(QStringLiteral("demo"), ProgramFolder::databaseFile());
    const DbResult<std::vector<Product>> catalogue = db.productList();
    if (!catalogue.ok || catalogue.value.empty())
        return;
    const std::vector<Product> &products = catalogue.value;
    std::vector<SaleLine> lines;
    for (int day = 30; day >= 1; --day) {
        for (int i = 0; i < 40; ++i) {
            const Product &product = products[size_t(day * 41 + i * 13) % products.size()];
            const double adet = product.barkod == u"1234" ? 0.5 + (i % 5) * 0.25 : 1 + i % 3;
            lines.push_back({0, QDateTime(today.addDays(-day), QTime(8, 30).addSecs(i * 1000)),
                             product.barkod, product.urun, adet, product.satis, product.alis,
                             adet * (product.satis - product.alis), adet * product.satis,
                             product.satis});
        }
    }
    db.storeSale(lines, newSaleId(), SalePayment::inCash(totalOf(lines)));
}

// The sales report on a display of `size`, on the last month, and the first page of its print
// preview and the list of deleted lines (the newest line deleted first).
void salesReportShots(const QSize &size, const QString &file, const QString &previewFile,
                      const QString &deletedFile)
{
    session().yoneticimi = 1;  // a manager, who sees SİL
    auto &report = windows().get<satisraporlar>();
    report.setWindowState(Qt::WindowNoState);
    report.resize(size);
    showInFront(report);
    if (!QTest::qWaitForWindowActive(&report))
        qWarning("the sales report did not come to the front");
    report.findChild<GradientButton *>(QStringLiteral("ayliksatis"))->click();
    saveShot(report, file);
    if (!previewFile.isEmpty()) {
        report.findChild<GradientButton *>(QStringLiteral("Button_XP12"))->click();
        saveShot(report, QString(file).replace(QStringLiteral(".png"), QStringLiteral("-hours.png")));
        report.findChild<GradientButton *>(QStringLiteral("saatkapat"))->click();
        const ReportRange range = report.shownRange();
        const PrintedReport printed =
            salesReportPrint(*report.findChild<DataGrid *>(QStringLiteral("TDBGrid1")), range,
                             baglanti().kdvSharesInRange(range.from, range.to).value,
                             platform().now().date());
        ReportPreview preview(printed);
        preview.resize(1100, 820);
        preview.show();
        saveShot(preview, previewFile);
    }
    if (!deletedFile.isEmpty()) {
        // The end date's calendar, dropped down as a finger opens it.
        auto *end = report.findChild<QDateEdit *>(QStringLiteral("ilktarih2"));
        QTest::mouseClick(end, Qt::LeftButton, {}, QPoint(end->width() - 8, end->height() / 2));
        QApplication::processEvents();
        saveShot(*end->calendarWidget()->window(),
                 QString(file).replace(QStringLiteral(".png"), QStringLiteral("-calendar.png")));
        end->calendarWidget()->window()->hide();
        QSqlQuery newest(baglanti().sql());
        if (newest.exec(QStringLiteral("SELECT max(no) FROM satislar")) && newest.next())
            baglanti().deleteSaleLine(newest.value(0).toLongLong(), QStringLiteral("Ayşe Yılmaz"),
                                      platform().now());
        newest.finish();
        report.findChild<GradientButton *>(QStringLiteral("silinenler"))->click();
        if (auto *deleted = report.findChild<QWidget *>(QStringLiteral("silinensatirlar"))) {
            saveShot(*deleted, deletedFile);
            deleted->close();
        }
    }
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The reports come to the front, as from the reports menu, so that they compute.
template <class Window>
void reportShot(const QString &file)
{
    auto &window = windows().get<Window>();
    showInFront(window);
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("%s did not come to the front", qPrintable(window.objectName()));
    QApplication::processEvents();
    saveShot(window, file);
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <class Window>
void windowShot(const QString &file, const QSize &size = QSize())
{
    auto &window = windows().get<Window>();
    if (size.isValid()) {
        window.setWindowState(Qt::WindowNoState);
        window.resize(size);
    }
    window.show();
    QApplication::processEvents();
    saveShot(window, file);
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Customers who buy on account, a day of sales paid each its own way, and the screens of it at
// 1024 × 768: the choice of the customer (with a sale over the limit waiting for a manager), the
// customers, a statement and the Z report with its payment lines.
void paymentShots(FakePlatform &fake, const std::function<QString(const char *)> &shot)
{
    Database db(QStringLiteral("demo"), ProgramFolder::databaseFile());
    const QDate today = fake.now().date();
    db.insertCustomer({0, QStringLiteral("AYŞE ÇINAR"), QStringLiteral("0532 417 20 96"),
                       Money::fromNumber(1500), Money()});
    db.insertCustomer({0, QStringLiteral("MEHMET KAYA"), QStringLiteral("0544 310 55 12"),
                       std::nullopt, Money()});
    db.insertCustomer({0, QStringLiteral("FATMA ŞAHİN"), QStringLiteral("0505 228 71 40"),
                       Money::fromNumber(250), Money()});
    const auto sale = [&db](const QDateTime &moment, double adet, double fiyat,
                            const SalePayment &payment) {
        db.storeSale({{0, moment, QStringLiteral("8699876543210"), QStringLiteral("ÇAY 1000 GR"),
                       adet, fiyat, 190, adet * (fiyat - 190), adet * fiyat, fiyat}},
                     newSaleId(), payment, LimitApproval::ManagerApproved);
    };
    sale(QDateTime(today.addDays(-20), QTime(10, 12, 4)), 2, 239, SalePayment::onAccount(Money::fromNumber(478), 1));
    db.receiveAccountPayment(1, Money::fromNumber(300), Money(), QDateTime(today.addDays(-12), QTime(17, 40, 0)), QStringLiteral("Ayşe Çınar"));
    sale(QDateTime(today.addDays(-5), QTime(9, 5, 31)), 1, 239, SalePayment::onAccount(Money::fromNumber(239), 1));
    sale(QDateTime(today, QTime(11, 20, 15)), 3, 239, SalePayment::byCard(Money::fromNumber(717)));
    sale(QDateTime(today, QTime(12, 2, 47)), 1, 239, SalePayment{Money::fromNumber(100), Money::fromNumber(139), Money(), 0});
    sale(QDateTime(today, QTime(16, 45, 2)), 1, 239, SalePayment::onAccount(Money::fromNumber(239), 3));
    db.receiveAccountPayment(1, Money::fromNumber(150), Money::fromNumber(67), QDateTime(today, QTime(18, 10, 0)), QStringLiteral("Kasa 1"));

    reportShot<zparogu>(shot("z-report-payments.png"));

    // FATMA owes 239,00 of her 250,00: the demo sale is over her limit.
    satisekrani &screen = salesScreenWithDemoSale(fake, {1024, 768});
    if (!tap(screen.findChild<QWidget *>(QStringLiteral("veresiye"))))
        qFatal("VERESİYE could not be tapped");
    auto &chooser = windows().get<musterisec>();
    chooser.setWindowState(Qt::WindowNoState);
    chooser.resize(1024, 768);
    QApplication::processEvents();
    auto *grid = chooser.findChild<DataGrid *>(QStringLiteral("TDBGrid1"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(2, 1)).center());
    chooser.findChild<GradientButton *>(QStringLiteral("veresiyeyaz"))->click();
    saveShot(chooser, shot("payment-choice-1024x768.png"));
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    session().girissifresi = ManagerPassword();  // no manager password to ask for the card
    auto &customers = windows().get<musteriler>();
    customers.setWindowState(Qt::WindowNoState);
    customers.resize(1024, 768);
    showInFront(customers);
    saveShot(customers, shot("customers-1024x768.png"));
    customers.findChild<GradientButton *>(QStringLiteral("yenimusteri"))->click();
    saveShot(customers, shot("customer-card-1024x768.png"));
    customers.findChild<GradientButton *>(QStringLiteral("kartvazgec"))->click();
    auto *list = customers.findChild<DataGrid *>(QStringLiteral("TDBGrid1"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 1)).center());
    customers.findChild<GradientButton *>(QStringLiteral("tahsilat"))->click();
    saveShot(customers, shot("customer-payment-1024x768.png"));
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto &statement = windows().get<ekstre>();
    statement.openFor(1);
    statement.setWindowState(Qt::WindowNoState);
    statement.resize(1024, 768);
    saveShot(statement, shot("customer-statement-1024x768.png"));
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The product finder opened from the sales screen on a display of `size`; a text in the name's
// filter cell when one is given.
void finderShot(FakePlatform &fake, const QSize &size, const QString &nameFilter, const QString &file)
{
    salesScreenWithDemoSale(fake, size);
    urunbul &finder = windows().get<urunbul>();
    finder.openFor(urunbul::Pick::SellOnSalesScreen);
    finder.setWindowState(Qt::WindowNoState);  // the offscreen platform does not maximise
    finder.resize(size);
    if (!nameFilter.isEmpty())
        finder.findChild<DataGrid *>(QStringLiteral("TDBGrid1"))->filterCell(2)->setText(nameFilter);
    saveShot(finder, file);
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The finder's name cell touched and its keyboard opened from the picture beside the red label,
// a word typed: the keyboard drawn over the finder where it stands on the screen; then the
// finder once the keyboard's ENTER typed the word into the cell.
void finderFilterKeyboardShot(FakePlatform &fake, const QSize &size, const QString &file,
                              const QString &typedFile)
{
    salesScreenWithDemoSale(fake, size);
    session().keyboardsMaximised = false;
    urunbul &finder = windows().get<urunbul>();
    finder.openFor(urunbul::Pick::SellOnSalesScreen);
    finder.setWindowState(Qt::WindowNoState);
    finder.resize(size);
    finder.move(0, 0);
    QApplication::processEvents();
    finder.findChild<DataGrid *>(QStringLiteral("TDBGrid1"))->filterCell(2)->setFocus();
    auto *picture = finder.findChild<QLabel *>(QStringLiteral("filtreklavye"));
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
    QApplication::processEvents();
    if (auto *keyboard = windows().existing<klavyeyeni2>()) {
        keyboard->findChild<QLineEdit *>(QStringLiteral("yazilan"))->setText(QStringLiteral("ÇİKO"));
        QApplication::processEvents();
        QPixmap both = finder.grab();
        QPainter painter(&both);
        const QPoint place = keyboard->pos() - finder.pos();
        painter.drawPixmap(QPoint(place.x(), qMin(place.y(), both.height() - keyboard->height())),
                           keyboard->grab());
        painter.end();
        both.save(file);
        qInfo("%s", qPrintable(file));
        keyboard->findChild<QWidget *>(QStringLiteral("enter"))->setFocus();
        QMetaObject::invokeMethod(keyboard->findChild<GradientButton *>(QStringLiteral("enter")),
                                  "click");
        QApplication::processEvents();
        saveShot(finder, typedFile);
    }
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Qt's printer dialog as the Z report and the print preview open it, sized for a finger.
void printerChooserShot(const QString &file)
{
    // The printer is declared first because the dialog works on it and must go before it. show()
    // in place of exec() keeps the dialog from waiting for an answer.
    QPrinter printer;
    QPrintDialog dialog(&printer);
    makeTouchSized(dialog);
    dialog.show();
    saveShot(dialog, file);
    dialog.close();
}

// An on-screen keyboard on a display of `size` (maximised up to 1280 pixels, as the program
// opens it), with a word on its line.
template <class Keyboard>
void keyboardShot(FakePlatform &fake, const QSize &size, const QString &word, const QString &file)
{
    fake.setScreenWidth(size.width());
    session().ekrangenisligi = size.width();
    session().keyboardsMaximised = false;
    Keyboard &keyboard = windows().get<Keyboard>();
    keyboard.openFor(1, HiddenKey::DoubleZero);
    if (keyboard.isMaximized())
        keyboard.resize(size);  // the offscreen platform does not maximise
    // `template` is needed because Keyboard is a template parameter; without it the compiler would
    // read the < after findChild as a comparison.
    keyboard.template findChild<QLineEdit *>(QStringLiteral("yazilan"))->setText(word);
    saveShot(keyboard, file);
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The product list on a display of `size`, filtered and with the editor open on a product; at
// 1024x768 also the KDV and REYON panels for the shown products.
void productListShot(FakePlatform &fake, const QSize &size, const QString &file,
                     const QString &kdvFile = {}, const QString &groupFile = {})
{
    fake.setScreenWidth(size.width());
    session().ekrangenisligi = size.width();
    auto &list = windows().get<urunler>();
    list.setWindowState(Qt::WindowNoState);
    list.resize(size);
    list.show();
    QApplication::processEvents();
    list.urunekle();
    list.setTypedBarcode(QStringLiteral("8690504099999"));
    list.setTypedName(QStringLiteral("KAŞAR PEYNİRİ 250 GR"));
    list.setTypedSalePrice(QStringLiteral("149,90"));
    list.setTypedGroup(QStringLiteral("Süt ürünleri"));
    saveShot(list, file);
    // KDV on the list filtered on the shop's rate: the panel that gives the shown products
    // another.
    const auto named = [&list](const char *name) {
        return list.findChild<QWidget *>(QLatin1StringView(name));
    };
    if (!tap(named("vazgec2")))
        qFatal("the editor could not be closed");
    list.findChild<DataGrid *>(QStringLiteral("TDBGrid1"))->typeIntoFilter(6, QStringLiteral("20"));
    session().girissifresi = ManagerPassword();  // no manager password to ask for KDV
    if (!tap(named("kdvtoplu"))
        || !tap(named("kdvtoplupanel")->findChild<QWidget *>(QStringLiteral("kdv10"))))
        qFatal("the KDV panel could not be used");
    saveShot(list, kdvFile);
    // REYON on the list filtered on a name: the panel that gives the shown products a group.
    if (!tap(named("kdvvazgec")))
        qFatal("the KDV panel could not be closed");
    auto *grid = list.findChild<DataGrid *>(QStringLiteral("TDBGrid1"));
    grid->typeIntoFilter(6, QString());
    grid->typeIntoFilter(2, QStringLiteral("SÜT"));
    if (!tap(named("reyontoplu")))
        qFatal("the REYON panel could not be opened");
    list.setTypedGroupOfShown(QStringLiteral("kahvaltılık"));
    saveShot(list, groupFile);
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The import window on a supplier's price list with some rows it refuses, as the manager sees
// it before AKTAR.
void importShot(const QSize &size, const QString &file)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tedarikci-fiyat-listesi.csv"));
    QFile list(path);
    list.open(QIODevice::WriteOnly);
    list.write(QStringLiteral("Barkod;Ürün Adı;Alış Fiyatı;Satış Fiyatı;Stok\r\n"
                              "8690504012345;ŞİŞE SU 1,5 LT;8,25;13,50;120\r\n"
                              "8690000100017;MAKARNA 500 GR;14,10;21,90;60\r\n"
                              "8690000100024;PİRİNÇ BALDO 1 KG;52,00;74,90;40\r\n"
                              "8,69E+12;NOHUT 1 KG;38,00;54,50;25\r\n"
                              "8690000100048;MERCİMEK 1 KG;41,00;;30\r\n"
                              "8690000100055;ZEYTİNYAĞI 1 LT;210,00;289,00;12\r\n"
                              "8690000100055;ZEYTİNYAĞI 1 LT;210,00;289,00;12\r\n"
                              "8690000100062;TOZ ŞEKER 1 KG;31,40;iki;80\r\n"
                              "8690000100079;UN 2 KG;36,00;49,90;45\r\n")
                   .toUtf8());
    list.close();
    auto &window = windows().get<urunaktar>();
    window.setWindowState(Qt::WindowNoState);
    window.resize(size);
    window.show();
    // The file is read and planned off the screen's thread.
    QSignalSpy shown(&window, &urunaktar::planShown);
    window.openFile(path);
    shown.wait(30'000);
    saveShot(window, file);
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The users window with its editor panel on the first user, then the password prompt over it.
void usersShots(const QString &editorFile, const QString &promptFile)
{
    // The connection is opened first, as the next line reads the users through it. front() needs
    // at least one user; main() inserts two before calling this.
    baglantiac();
    session().girissifresi.set(QStringLiteral("demo"), baglanti().userList().value.front().id);
    kullanicilar &users = windows().get<kullanicilar>();
    users.show();
    users.kullaniciduzenle();
    saveShot(users, editorFile);
    sifresorur &prompt = windows().get<sifresorur>();
    prompt.openForUsers(users, users);
    prompt.setTypedPassword(QStringLiteral("demo"));
    saveShot(prompt, promptFile);
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The planned changes of rates at 1024 × 768: one in force since, one to come, and a new one
// being chosen.
void kdvPlansShot(FakePlatform &fake, const QString &file)
{
    baglantiac();
    const QDate today = fake.now().date();
    const auto planAsOn = [](const QDate &plannedOn, const QDate &from, int fromRate, int toRate) {
        baglanti().setToday([plannedOn] { return plannedOn; });
        baglanti().planKdvChange(from, fromRate, toRate, ActingManager{});
    };
    planAsOn(today.addDays(-30), today.addDays(-12), 8, 10);
    planAsOn(today, QDate(today.year() + 1, 7, 10), 18, 20);
    baglanti().setToday({});
    session().yoneticimi = 1;
    kdvplanlari &window = windows().get<kdvplanlari>();
    window.openFresh();
    window.setWindowState(Qt::WindowNoState);
    window.resize(1024, 768);
    window.findChild<KdvRateChoice *>(QStringLiteral("eskioran"))->setRate(1);
    window.findChild<KdvRateChoice *>(QStringLiteral("yenioran"))->setRate(2);
    saveShot(window, file);
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The campaigns at 1024 × 768: two stored, a third being put together.
void campaignsShot(FakePlatform &fake, const QString &file)
{
    baglantiac();
    const QDate today = fake.now().date();
    Campaign tea;
    tea.name = QStringLiteral("ÇAY");
    tea.kind = CampaignKind::BuyPay;
    tea.barcodes = {QStringLiteral("8699876543210")};
    tea.firstDay = QDate(today.year(), today.month(), 1);
    tea.lastDay = tea.firstDay.addMonths(1).addDays(-1);
    tea.count = 3;
    tea.payCount = 2;
    baglanti().addCampaign(tea, ActingManager{});
    Campaign breakfast;
    breakfast.name = QStringLiteral("KAHVALTI");
    breakfast.kind = CampaignKind::PercentOff;
    breakfast.groups = {QStringLiteral("KAHVALTILIK")};
    breakfast.barcodes = {QStringLiteral("8691234000019")};
    breakfast.firstDay = today;
    breakfast.lastDay = today.addDays(13);
    breakfast.fromTime = QTime(7, 0);
    breakfast.toTime = QTime(11, 0);
    breakfast.weekdays = {Qt::Saturday, Qt::Sunday};
    breakfast.percent = 15;
    baglanti().addCampaign(breakfast, ActingManager{});
    session().yoneticimi = 1;
    kampanyalar &window = windows().get<kampanyalar>();
    window.openFresh();
    window.setWindowState(Qt::WindowNoState);
    window.resize(1024, 768);
    window.setTypedName(QStringLiteral("EKMEK"));
    window.findChild<GradientButton *>(QStringLiteral("tur_nurun"))->click();
    window.setTypedCount(QStringLiteral("2"));
    window.setTypedPercent(QStringLiteral("50"));
    auto *barcode = window.findChild<QLineEdit *>(QStringLiteral("kampanyabarkod"));
    barcode->setText(QStringLiteral("8690637000127"));
    Q_EMIT barcode->returnPressed();
    saveShot(window, file);
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The sales screen in each preset theme, with custom total colours, and the two theme windows.
void themeShots(FakePlatform &fake, const std::function<QString(const QString &)> &shot)
{
    const QSize size(1024, 768);
    Ayar::write(SettingKeys::temaac, QStringLiteral("0"));
    for (int preset = 1; preset <= Presets::count; ++preset) {
        // No stored preset may follow the one shown here.
        Ayar::write(SettingKeys::tema, QStringLiteral("0"));
        satisekrani &screen = salesScreenWithDemoSale(fake, size);
        windows().get<tema>().temauygula(preset);
        saveShot(screen, shot(QStringLiteral("sales-theme-%1.png").arg(preset)));
        windows().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Ayar::write(SettingKeys::tema, QStringLiteral("0"));

    // Custom total colours kept by the editor: yellow figures on dark blue.
    const qint64 custom[] = {65535, 8388608, 4194304, 8388608, 4194304};
    // Keys count from 1 and the array from 0. The numbers have red in the lowest byte: 65535 is
    // 255 + 255 * 256, red and green in full, which is yellow, and 8388608 is 128 * 65536, a
    // half-strength blue.
    for (int k = 1; k <= 5; ++k)
        Ayar::write(SettingKeys::toplamtema(k), QString::number(custom[k - 1]));
    Ayar::write(SettingKeys::toplamtemadegisken, QStringLiteral("1"));
    Ayar::write(SettingKeys::sonrenk, QStringLiteral("0"));
    Ayar::write(SettingKeys::kayitgetir1, QStringLiteral("0"));
    salesScreenWithDemoSale(fake, size);
    saveShot(windows().get<satisekrani>(), shot(QStringLiteral("sales-custom-total.png")));
    for (QWidget *window : {static_cast<QWidget *>(&windows().get<tema>()),
                            static_cast<QWidget *>(&windows().get<toplamtema>())}) {
        window->setWindowState(Qt::WindowNoState);
        window->resize(size);
        showInFront(*window);
        saveShot(*window, shot(window->objectName() + QStringLiteral(".png")));
    }
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    speakTurkishInQt();  // Qt's calendars and dialogs as the program shows them
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots-out");
    QDir().mkpath(output);
    QTemporaryDir folder;
    ProgramFolder::set(folder.path());
    FakePlatform fake;
    fake.fixedNow = QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9));
    setPlatform(&fake);
    wireWindows();  // as the program does at start
    Ayar::write(SettingKeys::hizliurun(0), QStringLiteral("EKMEK"));
    Ayar::write(SettingKeys::hizlibarkod(0), QStringLiteral("8690637000127"));
    Ayar::write(SettingKeys::hizliurun(1), QStringLiteral("SU"));
    Ayar::write(SettingKeys::hizlibarkod(1), QStringLiteral("8690504012345"));
    addDemoCatalogue();
    {
        Database db(QStringLiteral("demo"), ProgramFolder::databaseFile());
        // kelo.db has nobody to ask.
        db.insertUser(QString::fromUtf8("Ayşe Çınar"), QStringLiteral("demo"), roleManager,
                      ActingManager{});
        db.insertUser(QStringLiteral("Kasa 1"), QStringLiteral("demo"), roleCashier,
                      ActingManager{});
    }
    const auto shot = [&output](const char *name) {
        return QDir(output).filePath(QString::fromLatin1(name));
    };
    fake.setScreenWidth(1920);
    windowShot<frmSplash>(shot("splash.png"));
    windowShot<frmLogin>(shot("login.png"));
    windowShot<menu>(shot("menu.png"), {1024, 768});
    windowShot<raporlarmenu>(shot("reports-menu.png"));
    windowShot<saatt>(shot("clock.png"));
    windowShot<hallimzda>(shot("about.png"));
    usersShots(shot("users-editor.png"), shot("password-prompt.png"));
    kdvPlansShot(fake, shot("kdv-plans-1024x768.png"));
    campaignsShot(fake, shot("campaigns-1024x768.png"));

    salesScreen(fake, {1024, 768}, shot("sales-1024x768.png"));
    salesScreen(fake, {1920, 1080}, shot("sales-1920x1080.png"));
    addDemoProducts(1000);
    productListShot(fake, {1024, 768}, shot("products-1024x768.png"),
                    shot("products-kdv-1024x768.png"), shot("products-reyon-1024x768.png"));
    productListShot(fake, {1920, 1080}, shot("products-1920x1080.png"));
    importShot({1024, 768}, shot("import-1024x768.png"));
    addDemoSales(fake.now().date());
    addDemoReturns(fake.now().date());
    baglantiac();
    reportShot<zparogu>(shot("z-report.png"));
    paymentShots(fake, shot);
    addDemoMonth(fake.now().date());
    salesReportShots({1024, 768}, shot("sales-report-1024x768.png"), shot("sales-report-preview.png"),
                     shot("sales-report-deleted.png"));
    salesReportShots({1920, 1080}, shot("sales-report-1920x1080.png"), QString(), QString());
    reportShot<stokraporu>(shot("stock-report.png"));
    // The Z report when its figures cannot be read: the reason stands in place of them.
    QSqlQuery(baglanti().sql()).exec(QStringLiteral("ALTER TABLE satislar RENAME TO satislar_gone"));
    reportShot<zparogu>(shot("z-report-unread.png"));
    QSqlQuery(baglanti().sql()).exec(QStringLiteral("ALTER TABLE satislar_gone RENAME TO satislar"));
    const Question cancelSale{QStringLiteral("  SATIŞ İPTAL EDİLSİNMİ  ?  "),
                              {Platform::Button::Yes, Platform::Button::No}, Platform::Button::No,
                              Platform::Icon::Warning};
    questionShot(fake, {1024, 768}, shot("question-1024x768.png"), cancelSale);
    questionShot(fake, {1920, 1080}, shot("question-1920x1080.png"), cancelSale);
    // A sale whose stored outcome is not known yet: the longest notice the till gives.
    questionShot(fake, {1024, 768}, shot("sale-outcome-unknown-1024x768.png"),
                 {SaleMessages::outcomeUnknown, {Platform::Button::Ok}, Platform::Button::Ok,
                  Platform::Icon::Critical});
    questionShot(fake, {1024, 768}, shot("invoice-needed-1024x768.png"),
                 {SaleMessages::invoiceNeeded,
                  {Platform::Button::Ok},
                  Platform::Button::Ok,
                  Platform::Icon::None});
    questionShot(fake, {1280, 1024}, shot("unknown-product-1280x1024.png"),
                 {QStringLiteral("Bu ürün daha önce kaydedilmemiş"),
                  {Platform::Button::Cancel, Platform::Button::Retry, Platform::Button::Continue},
                  Platform::Button::Cancel, Platform::Icon::None});
    for (const QSize &size : {QSize(1024, 768), QSize(1920, 1080)}) {
        const auto keyboardFile = [&](const char *name) -> QString {
            return shot(name) + QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
        };
        const QString product = QStringLiteral("ŞİŞE SU 1,5 LT");
        keyboardShot<klavyesayi>(fake, size, QStringLiteral("1.250,50"), keyboardFile("klavyesayi"));
        keyboardShot<klavyeyeni>(fake, size, product, keyboardFile("klavyeyeni"));
        keyboardShot<klavyeyeni2>(fake, size, product, keyboardFile("klavyeyeni2"));
    }
    finderShot(fake, {1024, 768}, QString(), shot("finder-1024x768.png"));
    finderShot(fake, {1920, 1080}, QString(), shot("finder-1920x1080.png"));
    finderShot(fake, {1024, 768}, QStringLiteral("çikolata"), shot("finder-filtered-1024x768.png"));
    finderFilterKeyboardShot(fake, {1024, 768}, shot("finder-filter-keyboard-1024x768.png"),
                             shot("finder-filter-typed-1024x768.png"));
    printerChooserShot(shot("printer-chooser.png"));
    themeShots(fake, [&output](const QString &name) { return QDir(output).filePath(name); });
    receiptShot(fake, shot("receipt-three-rates.png"));
    parkedShots(fake, shot("sales-cart-tabs.png"), shot("sales-parked-list.png"));
    returnWindowShot(fake, shot("return-window.png"));
    Ayar::write(SettingKeys::dukkanadi, QStringLiteral("KÖŞE BAKKAL"));
    saleAndReturnShots(shot("receipt-with-barcode.png"), shot("return-slip.png"),
                       shot("expense-voucher.png"));
    baglanti() = Database();
    return 0;
}
