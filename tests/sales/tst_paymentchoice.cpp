// Paying by card, in cash and by card, and on a customer's account, as a cashier taps it; and
// the Z report and the sales report of such a day.
#include "common/numbertext.h"
#include "customers/musterisec.h"
#include "datarows.h"
#include "finger.h"
#include "grids/datagrid.h"
#include "gridfinger.h"
#include "products/urunbul.h"
#include "reports/satisraporlar.h"
#include "reports/zparogu.h"
#include "sales/satisekrani.h"
#include "salesfixture.h"
#include "session/windowregistry.h"
#include "widgets/gradientbutton.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QDateTime saleMoment(QDate(2024, 12, 13), QTime(14, 5, 9));

// How the stored sales were paid, oldest first: "card 1230 0 0" (kind, cash, card, account).
QStringList storedPayments(Database &db)
{
    QSqlQuery query(db.sql());
    query.exec(u"SELECT kind, cash_kurus, card_kurus, account_kurus FROM sale_payments"
               " ORDER BY rowid"_s);
    QStringList payments;
    while (query.next())
        payments << u"%1 %2 %3 %4"_s.arg(query.value(0).toString(), query.value(1).toString(),
                                         query.value(2).toString(), query.value(3).toString());
    return payments;
}

Money balanceOf(Database &db, qint64 customer)
{
    return db.customerByNo(customer).value.value_or(Customer{}).balance;
}

// The receipt's lines under the total that say how it was paid, up to its KDV.
QStringList linesUnderTotal(const QString &receipt)
{
    QStringList lines = receipt.split(u"\r\n"_s);
    const qsizetype total = lines.indexOf(QRegularExpression(u"\tTOPLAM TUTAR.*"_s));
    const qsizetype kdv = lines.indexOf(QRegularExpression(u"\tKDV %.*"_s));
    return total < 0 || kdv < total ? QStringList() : lines.mid(total + 1, kdv - total - 1);
}
}  // namespace

class PaymentChoiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void cardSaleIsStoredWithItsPayment();
    void functionKeysChooseThePayment();
    void splitSaleTakesTheGivenCashAndTheRestByCard();
    void splitSaleNeedsCashBelowTheTotal_data();
    void splitSaleNeedsCashBelowTheTotal();
    void receiptChoiceIsRemembered();
    void accountSaleOverTheLimitNeedsAManagersPassword();
    void managersPasswordTypedAfterTheLimitNoticeApprovesTheSaleShown_data();
    void managersPasswordTypedAfterTheLimitNoticeApprovesTheSaleShown();
    void keysReachingTheSalesScreenBehindTheCustomerChoiceLeaveTheCart();
    void cartChangedBehindTheCustomerChoiceIsNotPutOnTheAccount();
    void paymentReceivedAtTheTillLowersTheBalance();
    void zReportAndSalesReportSplitTheDayByPayment();

private:
    musterisec *chooser() const { return windows().existing<musterisec>(); }
    // Taps the row of the customer called `name` in the customer choice.
    [[nodiscard]] bool tapCustomer(const QString &name);
    // A tap in the customer choice; a choice it closes is gone before the next tap, as it is
    // for a finger (the event loop runs in between).
    [[nodiscard]] bool tapInChooser(const QString &name)
    {
        const bool tapped = tap(control(chooser(), name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return tapped;
    }

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<SalesFixture> sales;
};

void PaymentChoiceTest::init()
{
    env = std::make_unique<TestEnvironment>();
    env->platform.fixedNow = saleMoment;
    sales = std::make_unique<SalesFixture>(*env);
    baglantiac();
    QVERIFY(sales->addProduct("1", "SUT", 1.5, 1, 10));
    QVERIFY(sales->addProduct("2", "YOGURT", 12.3, 10, 40));
    QVERIFY(sales->addProduct("1234", "PEYNIR", 1234.5, 1000, 2));
}

void PaymentChoiceTest::cleanup()
{
    sales.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

bool PaymentChoiceTest::tapCustomer(const QString &name)
{
    if (!chooser() || !QTest::qWaitForWindowExposed(chooser()))
        return false;
    auto *grid = control<DataGrid>(chooser(), u"TDBGrid1"_s);
    for (int row = 0; row < grid->shownRowCount(); ++row)
        if (grid->shownText(row, 1) == name)
            return tapAt(grid->viewport(), grid->visualRect(grid->model()->index(row, 1)).center());
    qWarning("no customer %s in the list", qPrintable(name));
    return false;
}

void PaymentChoiceTest::cardSaleIsStoredWithItsPayment()
{
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->tap(u"kredikarti"));

    QCOMPARE(sales->saleRowCount(), 1);
    QCOMPARE(sales->stockOf("2"), 38.0);
    QCOMPARE(storedPayments(sales->data), QStringList{u"card 0 2460 0"_s});
    QCOMPARE(sales->caption("toplam"), u"0,00"_s);
    QVERIFY(sales->barcodeHasFocus());
    QCOMPARE(env->platform.printed.size(), 1);
    QCOMPARE(linesUnderTotal(env->platform.printed.at(0)),
             QStringList{u"\tÖDEME         :\tKREDİ KARTI"_s});
    QVERIFY(env->platform.printed.at(0).contains(u"Müşteri :PEŞİN MÜŞTERİ"_s));
}

void PaymentChoiceTest::functionKeysChooseThePayment()
{
    const qint64 ayse = DataRows::addCustomer(sales->data, u"AYŞE YILMAZ"_s, std::nullopt);
    QVERIFY(sales->scan("1"));
    sales->pressInBarcode(Qt::Key_F11);
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap(u"Image1"));  // 1 TL in cash, the rest by card
    QTest::keyClick(sales->edit(u"barkod"_s), Qt::Key_F11, Qt::ShiftModifier);
    QVERIFY(sales->scan("1"));
    sales->pressInBarcode(Qt::Key_F12);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(tapCustomer(u"AYŞE YILMAZ"_s));
    QVERIFY(tapInChooser(u"veresiyeyaz"_s));

    QCOMPARE(storedPayments(sales->data),
             (QStringList{u"card 0 150 0"_s, u"split 100 50 0"_s, u"account 0 0 150"_s}));
    QCOMPARE(balanceOf(sales->data, ayse), Money::fromNumber(1.5));
    QVERIFY(!shown<musterisec>());
}

void PaymentChoiceTest::splitSaleTakesTheGivenCashAndTheRestByCard()
{
    QVERIFY(sales->scan("1234"));
    QVERIFY(sales->tap(u"Resim2"));
    QVERIFY(sales->tap(u"Resim2"));
    QCOMPARE(sales->caption("verilen"), u"400,00"_s);
    QVERIFY(sales->tap(u"nakitkart"));

    QCOMPARE(storedPayments(sales->data), QStringList{u"split 40000 83450 0"_s});
    QCOMPARE(linesUnderTotal(env->platform.printed.value(0)),
             (QStringList{u"\tÖDEME         :\tNAKİT + KART"_s, u"\tNAKİT         :\t400,00"_s,
                          u"\tKREDİ KARTI   :\t834,50"_s}));
    QCOMPARE(sales->caption("verilen"), u"0,00"_s);
}

void PaymentChoiceTest::splitSaleNeedsCashBelowTheTotal_data()
{
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("typedGiven");  // into VERİLEN DEĞİŞTİR, after the notes
    QTest::addColumn<double>("given");
    QTest::newRow("nothing given") << QStringList() << QString() << 0.0;
    QTest::newRow("given covers the total") << QStringList{u"Resim6"_s} << QString() << 5.0;
    // 1,00 + 0,50 of a sale of 1,50: the card part would be nothing.
    QTest::newRow("given equals the total")
        << QStringList{u"Image1"_s, u"Image2"_s} << QString() << 1.5;
    QTest::newRow("typed equal to the total") << QStringList() << u"1,50"_s << 1.5;
    QTest::newRow("typed as nothing") << QStringList{u"Image1"_s} << u"0"_s << 0.0;
}

void PaymentChoiceTest::splitSaleNeedsCashBelowTheTotal()
{
    QFETCH(QStringList, notes);
    QFETCH(QString, typedGiven);
    QFETCH(double, given);
    QVERIFY(sales->scan("1"));
    for (const QString &note : notes)
        QVERIFY(sales->tap(note));
    if (!typedGiven.isEmpty()) {
        QLineEdit *givenBox = sales->edit(u"ver2"_s);
        QVERIFY(sales->tap(givenBox));
        givenBox->selectAll();
        typeText(givenBox, typedGiven);
        QTest::keyClick(givenBox, Qt::Key_Return);
    }
    QCOMPARE(sales->screen->till().tender().given(), Money::fromNumber(given));
    QVERIFY(sales->tap(u"nakitkart"));
    QVERIFY(env->platform.lastMessage().startsWith(u"NAKİT + KART: önce"_s));
    QCOMPARE(sales->saleRowCount(), 0);
    QCOMPARE(storedPayments(sales->data), QStringList());
    QCOMPARE(sales->rows(), 3);  // the line stays for another choice
    QVERIFY(sales->barcodeHasFocus());
}

void PaymentChoiceTest::receiptChoiceIsRemembered()
{
    QCOMPARE(sales->caption("fisyazdir"), u"FİŞ: VAR"_s);
    QVERIFY(sales->tap(u"fisyazdir"));
    QCOMPARE(sales->caption("fisyazdir"), u"FİŞ: YOK"_s);
    QCOMPARE(storedSetting(u"odemefisi"_s), u"0"_s);
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap(u"kredikarti"));
    QCOMPARE(storedPayments(sales->data).size(), 1);
    QVERIFY(env->platform.printed.isEmpty());
    // The cash buttons keep their own way: KAYDET VE YAZDIR still prints.
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap(u"nakit"));
    QCOMPARE(env->platform.printed.size(), 1);
}

void PaymentChoiceTest::accountSaleOverTheLimitNeedsAManagersPassword()
{
    QVERIFY(sales->data.insertUser(u"Ali"_s, u"Gizli1"_s, roleManager, ActingManager{}));
    const qint64 ayse = DataRows::addCustomer(sales->data, u"AYŞE YILMAZ"_s, 100);
    DataRows::addCustomer(sales->data, u"VELİ"_s, std::nullopt);

    // 4 × 12,30 = 49,20 fits the limit of 100,00 (one cart line, one stored line).
    for (int i = 0; i < 4; ++i)
        QVERIFY(sales->scan("2"));
    QVERIFY(sales->tap(u"veresiye"));
    QVERIFY(shown<musterisec>());
    QCOMPARE(control<QLabel>(chooser(), u"satistutari"_s)->text(), u"SATIŞ TUTARI: 49,20"_s);
    QVERIFY(tapInChooser(u"veresiyeyaz"_s));  // nobody chosen yet
    QCOMPARE(env->platform.lastMessage(), u"Önce listeden müşteriyi seçin."_s);
    QVERIFY(tapCustomer(u"AYŞE YILMAZ"_s));
    QVERIFY(tapInChooser(u"veresiyeyaz"_s));
    QVERIFY(!shown<musterisec>());
    QTRY_VERIFY(sales->barcodeHasFocus());  // the scanner goes on with the next customer
    QCOMPARE(balanceOf(sales->data, ayse), Money::fromNumber(49.2));
    QVERIFY(env->platform.printed.value(0).contains(u"Müşteri :AYŞE YILMAZ"_s));
    QCOMPARE(linesUnderTotal(env->platform.printed.value(0)),
             (QStringList{u"\tÖDEME         :\tVERESİYE"_s, u"\tHESAP BAKİYESİ:\t49,20"_s}));

    // Another 5 × 12,30 = 61,50 would make 110,70: refused, then allowed by a manager.
    for (int i = 0; i < 5; ++i)
        QVERIFY(sales->scan("2"));
    QVERIFY(sales->tap(u"veresiye"));
    QVERIFY(tapCustomer(u"AYŞE YILMAZ"_s));
    QVERIFY(tapInChooser(u"veresiyeyaz"_s));
    QCOMPARE(env->platform.lastMessage(),
             u"LİMİT AŞILIYOR: AYŞE YILMAZ limiti 100,00, borcu 49,20, bu satış 61,50."_s);
    QCOMPARE(sales->saleRowCount(), 1);
    QCOMPARE(balanceOf(sales->data, ayse), Money::fromNumber(49.2));
    QCOMPARE(sales->stockOf("2"), 36.0);

    auto *password = control<QLineEdit>(chooser(), u"yoneticisifresi"_s);
    QVERIFY(password->isVisible());
    typeText(password, u"yanlış"_s);
    QVERIFY(tapInChooser(u"veresiyeyaz"_s));
    QCOMPARE(env->platform.lastMessage(), u"Kullanıcı Şifreniz Yanlıştır."_s);
    QCOMPARE(sales->saleRowCount(), 1);

    // An approval is for the customer it was asked for: choosing another one asks again.
    QVERIFY(tapCustomer(u"VELİ"_s));
    QVERIFY(!password->isVisible());
    QVERIFY(tapCustomer(u"AYŞE YILMAZ"_s));
    QVERIFY(tapInChooser(u"veresiyeyaz"_s));
    QVERIFY(password->isVisible());
    typeText(password, u"Gizli1"_s);
    QVERIFY(tapInChooser(u"veresiyeyaz"_s));

    QVERIFY(!shown<musterisec>());
    QCOMPARE(sales->saleRowCount(), 2);
    QCOMPARE(balanceOf(sales->data, ayse), Money::fromNumber(110.7));
    QCOMPARE(storedPayments(sales->data).size(), 2);
    QTRY_VERIFY(sales->barcodeHasFocus());
}

void PaymentChoiceTest::managersPasswordTypedAfterTheLimitNoticeApprovesTheSaleShown_data()
{
    QTest::addColumn<QString>("activatedWhenTheBoxGoes");
    QTest::newRow("no window, as offscreen") << QString();
    QTest::newRow("the customer choice") << u"musterisec"_s;
    QTest::newRow("the sales screen behind it") << u"satisekrani"_s;
}

// The limit notice is answered with Enter as at the till, whichever window the desktop hands the
// keyboard to then, and the manager types the password straight away, here one that is also
// PEYNIR's barcode: it goes into the password box, not into the barcode box behind the window,
// and the sale stored is the one whose total was shown.
void PaymentChoiceTest::managersPasswordTypedAfterTheLimitNoticeApprovesTheSaleShown()
{
    QFETCH(QString, activatedWhenTheBoxGoes);
    QVERIFY(sales->data.insertUser(u"Ali"_s, u"1234"_s, roleManager, ActingManager{}));
    const qint64 ayse = DataRows::addCustomer(sales->data, u"AYŞE YILMAZ"_s, 10);
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->tap(u"veresiye"));
    QVERIFY(tapCustomer(u"AYŞE YILMAZ"_s));
    env->platform.keysForNotices.enqueue(Qt::Key_Return);
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == activatedWhenTheBoxGoes)
            env->platform.windowActivatedWhenABoxGoes = window;
    QVERIFY(tapInChooser(u"veresiyeyaz"_s));
    QCOMPARE(env->platform.lastMessage(),
             u"LİMİT AŞILIYOR: AYŞE YILMAZ limiti 10,00, borcu 0,00, bu satış 24,60."_s);

    QVERIFY(typeAtTheKeyboard(u"1234"_s));
    QVERIFY(pressAtTheKeyboard(Qt::Key_Return));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!shown<musterisec>());
    QCOMPARE(balanceOf(sales->data, ayse), Money::fromNumber(24.6));
    QCOMPARE(sales->saleRowCount(), 1);
    QCOMPARE(sales->stockOf("1234"), 2.0);
    QCOMPARE(sales->caption("toplam"), u"0,00"_s);
}

// The desktop hands the keyboard to the sales screen while the customer choice is open over it:
// a barcode and Enter, and KAYDET's F1, typed then change and store nothing, and the keyboard
// goes back to the choice.
void PaymentChoiceTest::keysReachingTheSalesScreenBehindTheCustomerChoiceLeaveTheCart()
{
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->tap(u"veresiye"));
    QVERIFY(QTest::qWaitForWindowActive(chooser()));
    sales->screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(sales->screen));

    QVERIFY(typeAtTheKeyboard(u"1234"_s));
    QVERIFY(pressAtTheKeyboard(Qt::Key_Return));
    QVERIFY(pressAtTheKeyboard(Qt::Key_F1));

    QCOMPARE(sales->caption("toplam"), u"24,60"_s);
    QCOMPARE(sales->rows(), 3);
    QCOMPARE(sales->saleRowCount(), 0);
    QVERIFY(shown<musterisec>());
    QVERIFY(QTest::qWaitForWindowActive(chooser()));
}

// A product picked in the finder goes into the cart a moment after the finder closes; VERESİYE
// tapped in that moment shows the total without it. The account does not take the sale that
// came to be behind the choice: it says so, and nothing is stored.
void PaymentChoiceTest::cartChangedBehindTheCustomerChoiceIsNotPutOnTheAccount()
{
    const qint64 ayse = DataRows::addCustomer(sales->data, u"AYŞE YILMAZ"_s, std::nullopt);
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->tap(u"urunbulmak"));
    auto *finder = windows().existing<urunbul>();
    QVERIFY(finder && QTest::qWaitForWindowActive(finder));
    auto *products = control<DataGrid>(finder, u"TDBGrid1"_s);
    QVERIFY(typeFilter(products, 2, u"PEYNIR"_s));
    QVERIFY(doubleTapAt(products->viewport(),
                        products->visualRect(products->model()->index(0, 2)).center()));
    QVERIFY(sales->tap(u"veresiye"));
    QCOMPARE(control<QLabel>(chooser(), u"satistutari"_s)->text(), u"SATIŞ TUTARI: 12,30"_s);
    QTRY_COMPARE(sales->caption("toplam"), u"1246,80"_s);

    QVERIFY(tapCustomer(u"AYŞE YILMAZ"_s));
    QVERIFY(tapInChooser(u"veresiyeyaz"_s));
    QVERIFY2(env->platform.lastMessage().startsWith(u"VERESİYEYE YAZILMADI!"_s),
             qPrintable(env->platform.lastMessage()));
    QCOMPARE(sales->saleRowCount(), 0);
    QCOMPARE(balanceOf(sales->data, ayse), Money());
    QCOMPARE(sales->rows(), 4);
}

void PaymentChoiceTest::paymentReceivedAtTheTillLowersTheBalance()
{
    const qint64 ayse = DataRows::addCustomer(sales->data, u"AYŞE YILMAZ"_s, std::nullopt);
    QCOMPARE(sales->data.storeSale({{0, saleMoment.addDays(-3), u"2"_s, u"YOGURT"_s, 4, 12.3,
                                     10, 9.2, 49.2, 9.2}},
                                   newSaleId(), SalePayment::onAccount(Money::fromNumber(49.2), ayse)),
             SaleStoreOutcome::Stored);

    // The customer only comes to pay: the choice opens with an empty cart.
    QVERIFY(sales->tap(u"veresiye"));
    QVERIFY(tapCustomer(u"AYŞE YILMAZ"_s));
    QVERIFY(tapInChooser(u"tahsilat"_s));
    auto *amount = control<QLineEdit>(chooser(), u"tahsilattutari"_s);
    QVERIFY(amount->isVisible());
    typeText(amount, u"500"_s);
    QVERIFY(tapInChooser(u"nakital"_s));
    QCOMPARE(env->platform.lastMessage(), u"Tahsilat müşterinin borcundan (49,20) büyük olamaz."_s);
    amount->clear();
    typeText(amount, u"30,5"_s);
    QVERIFY(tapInChooser(u"nakital"_s));

    QCOMPARE(balanceOf(sales->data, ayse), Money::fromNumber(18.7));
    QVERIFY(!amount->isVisible());
    auto *grid = control<DataGrid>(chooser(), u"TDBGrid1"_s);
    QCOMPARE(grid->shownText(0, 4), u"18,70 "_s);
    // With nothing in the cart there is nothing to put on the account.
    QVERIFY(tapInChooser(u"veresiyeyaz"_s));
    QCOMPARE(env->platform.lastMessage(), u"Önce satış yapın"_s);
    QCOMPARE(sales->saleRowCount(), 1);
}

// One day at the till, each sale paid its own way, and the reports of that day against figures
// worked out by hand:
//   KAYDET          2 × SUT 1,50                 =    3,00 cash
//   KREDİ KARTI     YOGURT 12,30                 =   12,30 card
//   NAKİT + KART    PEYNIR 1.234,50, 1.000 given = 1.000,00 cash + 234,50 card
//   VERESİYE        2 × YOGURT 12,30             =   24,60 on AYŞE's account
//   TAHSİLAT        from AYŞE                       10,00 cash and 4,60 by card
// Turnover 1.274,40 = cash 1.003,00 + card 246,80 + account 24,60; the drawer holds the cash
// sales and the cash received: 1.013,00.
void PaymentChoiceTest::zReportAndSalesReportSplitTheDayByPayment()
{
    DataRows::addCustomer(sales->data, u"AYŞE YILMAZ"_s, std::nullopt);
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap(u"kaydet"));
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->tap(u"kredikarti"));
    QVERIFY(sales->scan("1234"));
    for (int i = 0; i < 5; ++i)
        QVERIFY(sales->tap(u"Resim2"));
    QVERIFY(sales->tap(u"nakitkart"));
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->tap(u"veresiye"));
    QVERIFY(tapCustomer(u"AYŞE YILMAZ"_s));
    QVERIFY(tapInChooser(u"veresiyeyaz"_s));
    QVERIFY(sales->tap(u"veresiye"));
    QVERIFY(tapCustomer(u"AYŞE YILMAZ"_s));
    for (const auto &[amount, button] : {std::pair{u"10"_s, u"nakital"_s}, {u"4,6"_s, u"kartlaal"_s}}) {
        QVERIFY(tapInChooser(u"tahsilat"_s));
        typeText(control<QLineEdit>(chooser(), u"tahsilattutari"_s), amount);
        QVERIFY(tapInChooser(button));
    }
    QVERIFY(tapInChooser(u"vazgec"_s));

    zparogu &z = windows().get<zparogu>();
    showInFront(z);
    QVERIFY(QTest::qWaitForWindowActive(&z));
    const auto figure = [&z](const char *name) {
        return control<QLineEdit>(&z, QString::fromLatin1(name))->text();
    };
    QCOMPARE(figure("toplam"), u"1.274,40 "_s);
    QCOMPARE(figure("nakitsatis"), u"1.003,00 TL."_s);
    QCOMPARE(figure("kartsatis"), u"246,80 TL."_s);
    QCOMPARE(figure("veresiyesatis"), u"24,60 TL."_s);
    QCOMPARE(figure("tahsilatnakit"), u"10,00 TL."_s);
    QCOMPARE(figure("tahsilatkart"), u"4,60 TL."_s);
    QCOMPARE(figure("kasadakinakit"), u"1.013,00 TL."_s);
    env->platform.printerAnswers.enqueue(Platform::PrinterChoice{u"Kasa"_s, QString(), 1});
    QVERIFY(tap(control(&z, u"Command1"_s)));
    const QString printed = env->platform.printedOnChosenPrinter.value(0).text;
    for (const QString &line : {u"Nakit satış    : 1.003,00 TL."_s, u"Kredi kartı    : 246,80 TL."_s,
                                u"Veresiye satış : 24,60 TL."_s, u"Tahsilat nakit : 10,00 TL."_s,
                                u"Tahsilat kart  : 4,60 TL."_s, u"Kasadaki nakit : 1.013,00 TL."_s})
        QVERIFY2(printed.contains(line), qPrintable(printed));
    z.close();

    // The sales report names each line's payment, and its filter cell finds the card sales.
    satisraporlar &report = windows().get<satisraporlar>();
    showInFront(report);
    QVERIFY(QTest::qWaitForWindowActive(&report));
    auto *grid = control<DataGrid>(&report, u"TDBGrid1"_s);
    QStringList payments;
    for (int row = 0; row < grid->shownRowCount(); ++row)
        payments << grid->shownText(row, 8);
    QCOMPARE(payments,
             (QStringList{u"VERESİYE"_s, u"NAKİT + KART"_s, u"KREDİ KARTI"_s, u"NAKİT"_s}));
    QVERIFY(typeFilter(grid, 8, u"kart"_s));
    QCOMPARE(grid->shownRowCount(), 2);
    report.close();
}

QTEST_MAIN(PaymentChoiceTest)
#include "tst_paymentchoice.moc"
