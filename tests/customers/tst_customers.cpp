// The customers' accounts as a manager keeps them: adding and changing customers behind the
// password, the list with its filter, payments received and the printed statement.
#include "customers/ekstre.h"
#include "customers/musteriler.h"
#include "data/database.h"
#include "datarows.h"
#include "finger.h"
#include "gridfinger.h"
#include "grids/datagrid.h"
#include "menus/menu.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "users/sifresorur.h"
#include "widgets/gradientbutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The platform's clock is held at this moment, which is why payments taken in a test and the
// printed heading carry exactly 13.12.2024 18:30:00.
const QDateTime today(QDate(2024, 12, 13), QTime(18, 30, 0));
const QString managerPassword = u"Gizli1"_s;
// The statement's lines as shown, cells joined by "|".
QStringList statementRows(ekstre *statement)
{
    auto *grid = statement->findChild<DataGrid *>(QStringLiteral("TDBGrid1"));
    QStringList rows;
    // Without a grid the list stays empty, so the caller's comparison fails instead of the test
    // crashing.
    for (int row = 0; grid && row < grid->shownRowCount(); ++row) {
        QStringList cells;
        // The five cells are date, transaction, debit, payment and balance, in the order of the
        // printed heading.
        for (int column = 0; column < 5; ++column)
            cells << grid->shownText(row, column);
        rows << cells.join(u'|');
    }
    return rows;
}
}  // namespace

// Every test, and every data row of one, starts from init with a fresh environment and one manager
// signed in, and ends in cleanup. The tests work the windows by tapping and typing as a user
// would, and use a second database connection of their own to prepare rows and to check what was
// really stored.
class CustomersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void managerAddsAndChangesCustomersBehindThePassword();
    void cardRefusesWhatIsNoCustomer_data();
    void cardRefusesWhatIsNoCustomer();
    void cashierCannotOpenTheCustomers();
    void filterFindsCustomersByName();
    void statementListsTheAccountAndPrintsIt();
    void statementShowsGoodsTakenBackAsLoweringTheBalance_data();
    void statementShowsGoodsTakenBackAsLoweringTheBalance();

private:
    musteriler *open();
    QStringList shownRows() const;
    [[nodiscard]] static bool tapIn(QWidget *on, const QString &name)
    {
        return tap(control(on, name));
    }
    [[nodiscard]] bool tapCustomer(const QString &name);
    // The password prompt in front of the customers window, answered with `password`.
    [[nodiscard]] bool answerPrompt(const QString &password);

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<Database> data;
    // A QPointer turns null when the window is destroyed, so a closed window is not reached
    // through a dangling pointer.
    QPointer<musteriler> window;
};

// The environment comes first because the database is opened inside it. The session is then filled
// by hand, as a login would leave it, so the tests can begin at the main menu.
void CustomersTest::init()
{
    env = std::make_unique<TestEnvironment>();
    env->platform.fixedNow = today;
    data = std::make_unique<Database>(u"fixture"_s);
    baglantiac();
    QVERIFY(data->insertUser(u"Ali"_s, managerPassword, roleManager, ActingManager{}));
    // 1 stands for a manager here; the cashier's test sets 0.
    session().yoneticimi = 1;
    session().loggedInUser = u"Ali"_s;
    // The password is kept together with its user's id, which the database assigns, so the user is
    // read back first. Ali is the only one stored, hence entry 0.
    session().girissifresi.set(managerPassword, data->userList().value.at(0).id);
}

// Qt Test runs this after a failed test too. Whatever endTest reports as left over fails the test,
// even when all its own checks passed.
void CustomersTest::cleanup()
{
    // The test's connection is dropped before the environment it was opened in is ended.
    data.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// Reaches the customers window through its button on the main menu, so the way in is tested as
// well. Returns null when the menu does not become active, the button cannot be tapped or the
// window does not come to the front; callers wrap it in QVERIFY to stop there.
musteriler *CustomersTest::open()
{
    menu &mainMenu = windows().get<menu>();
    // A maximised or full-screen window would not keep the size set next. With a fixed size the
    // taps meet the same layout on every screen.
    mainMenu.setWindowState(Qt::WindowNoState);
    mainMenu.resize(1024, 768);
    showInFront(mainMenu);
    if (!QTest::qWaitForWindowActive(&mainMenu) || !tapIn(&mainMenu, u"musteriler"_s))
        return nullptr;
    window = windows().existing<musteriler>();
    if (!window)
        return nullptr;
    window->setWindowState(Qt::WindowNoState);
    window->resize(1024, 768);
    return QTest::qWaitForWindowActive(window) ? window.data() : nullptr;
}

// Gives each row as name, phone, limit and balance, leaving out column 0. The balance cell ends in
// a blank, which is why the expected texts do too, as in "YOK|0,00 ".
QStringList CustomersTest::shownRows() const
{
    auto *grid = control<DataGrid>(window.data(), u"TDBGrid1"_s);
    QStringList rows;
    for (int row = 0; row < grid->shownRowCount(); ++row)
        rows << u"%1|%2|%3|%4"_s.arg(grid->shownText(row, 1), grid->shownText(row, 2),
                                      grid->shownText(row, 3), grid->shownText(row, 4));
    return rows;
}

// Chooses the first row whose name matches exactly, capitals included, and returns false when none
// is shown. visualRect answers in the viewport's coordinates, so the tap goes to the viewport and
// not to the grid.
bool CustomersTest::tapCustomer(const QString &name)
{
    auto *grid = control<DataGrid>(window.data(), u"TDBGrid1"_s);
    for (int row = 0; row < grid->shownRowCount(); ++row)
        if (grid->shownText(row, 1) == name)
            return tapAt(grid->viewport(), grid->visualRect(grid->model()->index(row, 1)).center());
    return false;
}

// True means that the button could be tapped, not that the password was right: the test with a
// wrong password expects true as well and looks at the message instead.
bool CustomersTest::answerPrompt(const QString &password)
{
    sifresorur *prompt = windows().existing<sifresorur>();
    if (!prompt || !QTest::qWaitForWindowExposed(prompt))
        return false;
    typeText(control<QLineEdit>(prompt, u"Text1"_s), password);
    const bool tapped = tap(control<QPushButton>(prompt, u"Command1"_s));
    // The prompt closes, and is gone before the next tap as it is for a finger.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return tapped;
}

void CustomersTest::managerAddsAndChangesCustomersBehindThePassword()
{
    QVERIFY(open());
    QVERIFY(shownRows().isEmpty());
    QVERIFY(tapIn(window, u"yenimusteri"_s));
    QVERIFY(!control(window, u"musteriadi"_s)->isVisible());  // not before the password
    QVERIFY(answerPrompt(managerPassword));
    auto *name = control<QLineEdit>(window, u"musteriadi"_s);
    // The card opens only once the prompt's answer has been handled, so its visibility is waited
    // for rather than checked at once.
    QTRY_VERIFY(name->isVisible());
    typeText(name, u"Ayşe Yılmaz"_s);
    typeText(control<QLineEdit>(window, u"telefon"_s), u"0555 111 22 33"_s);
    // Typed with a grouping dot and one decimal, the limit must come back as 1.500,50 both in the
    // list and, further down, in the reopened card.
    typeText(control<QLineEdit>(window, u"limit"_s), u"1.500,5"_s);
    QVERIFY(tapIn(window, u"kartkaydet"_s));
    QCOMPARE(shownRows(), QStringList{u"Ayşe Yılmaz|0555 111 22 33|1.500,50|0,00 "_s});

    // A wrong password changes nothing.
    QVERIFY(tapCustomer(u"Ayşe Yılmaz"_s));
    QVERIFY(tapIn(window, u"duzenle"_s));
    QVERIFY(answerPrompt(u"yanlış"_s));
    QCOMPARE(env->platform.lastMessage(), u"Kullanıcı Şifreniz Yanlıştır."_s);
    QVERIFY(!control(window, u"musteriadi"_s)->isVisible());

    // The customer is not tapped again, so the refused prompt must have left the chosen row as it
    // was.
    QVERIFY(tapIn(window, u"duzenle"_s));
    QVERIFY(answerPrompt(managerPassword));
    auto *limit = control<QLineEdit>(window, u"limit"_s);
    QTRY_VERIFY(limit->isVisible());
    QCOMPARE(limit->text(), u"1.500,50"_s);
    limit->clear();  // no limit any more
    QVERIFY(tapIn(window, u"kartkaydet"_s));
    QCOMPARE(shownRows(), QStringList{u"Ayşe Yılmaz|0555 111 22 33|YOK|0,00 "_s});
    // Read through the test's own connection, this shows that the change reached the database and
    // not just the grid. A cleared limit is stored as no value, which differs from a limit of
    // zero.
    const std::vector<Customer> stored = data->customerList().value;
    QCOMPARE(stored.size(), size_t(1));
    QVERIFY(!stored.front().limit);
}

void CustomersTest::cardRefusesWhatIsNoCustomer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("message");
    // Blanks alone do not make a name. The limit is valid in this row, so only the name can be the
    // cause of the message.
    QTest::newRow("no name") << u"  "_s << u"100"_s << u"Müşteri adını yazın."_s;
    // NumberText::parseAmount reads a lone comma as zero, but here it has to be refused: a slip of
    // the finger must not become a limit of 0,00.
    QTest::newRow("limit no amount") << u"VELİ"_s << u","_s
                                     << u"Limit bir tutar olmalı (boş bırakılırsa limit yoktur)."_s;
}

void CustomersTest::cardRefusesWhatIsNoCustomer()
{
    QFETCH(QString, name);
    QFETCH(QString, limit);
    QFETCH(QString, message);
    QVERIFY(open());
    QVERIFY(tapIn(window, u"yenimusteri"_s));
    QVERIFY(answerPrompt(managerPassword));
    QTRY_VERIFY(control(window, u"musteriadi"_s)->isVisible());
    typeText(control<QLineEdit>(window, u"musteriadi"_s), name);
    typeText(control<QLineEdit>(window, u"limit"_s), limit);
    QVERIFY(tapIn(window, u"kartkaydet"_s));
    QCOMPARE(env->platform.lastMessage(), message);
    QVERIFY(data->customerList().value.empty());
    QVERIFY(control(window, u"musteriadi"_s)->isVisible());  // the card stays for a correction
}

void CustomersTest::cashierCannotOpenTheCustomers()
{
    // The role changes before the menu is asked for, so that the button's state is the one a
    // cashier gets.
    session().yoneticimi = 0;
    menu &mainMenu = windows().get<menu>();
    QVERIFY(!control(&mainMenu, u"musteriler"_s)->isEnabled());
}

void CustomersTest::filterFindsCustomersByName()
{
    DataRows::addCustomer(*data, u"AYŞE YILMAZ"_s, 500);
    DataRows::addCustomer(*data, u"İSMAİL KAYA"_s, std::nullopt);
    DataRows::addCustomer(*data, u"VELİ ŞEN"_s, std::nullopt);
    QVERIFY(open());
    auto *grid = control<DataGrid>(window.data(), u"TDBGrid1"_s);
    // The small dotted i must find the capital İ, as Turkish pairs them. Case folding without
    // Turkish rules does not match the two.
    QVERIFY(typeFilter(grid, 1, u"ismail"_s));
    QCOMPARE(shownRows(), QStringList{u"İSMAİL KAYA|0555 111 22 33|YOK|0,00 "_s});
    // Finds AYŞE in the middle of a word and ŞEN at the start of one, but not İSMAİL, since ş and
    // s are different letters. The new text must replace the earlier filter, or nothing would be
    // left.
    QVERIFY(typeFilter(grid, 1, u"ş"_s));
    QCOMPARE(shownRows().size(), 2);
}

void CustomersTest::statementListsTheAccountAndPrintsIt()
{
    const qint64 ayse = DataRows::addCustomer(*data, u"AYŞE YILMAZ"_s, 500);
    // Four at 12,30 make the 49,20 put on the account. The sale is dated three days before the
    // fixed clock, so it opens the statement.
    QCOMPARE(data->storeSale({{0, QDateTime(QDate(2024, 12, 10), QTime(10, 0)), u"2"_s,
                               u"YOGURT"_s, 4, 12.3, 10, 9.2, 49.2, 9.2}},
                             newSaleId(), SalePayment::onAccount(Money::fromNumber(49.2), ayse)),
             SaleStoreOutcome::Stored);
    QVERIFY(open());
    // A payment taken here: 30,50 in cash, then 4,60 by card.
    for (const auto &[amount, button] : {std::pair{u"30,5"_s, u"nakital"_s}, {u"4,6"_s, u"kartlaal"_s}}) {
        QVERIFY(tapCustomer(u"AYŞE YILMAZ"_s));
        QVERIFY(tapIn(window, u"tahsilat"_s));
        typeText(control<QLineEdit>(window, u"tahsilattutari"_s), amount);
        QVERIFY(tapIn(window, button));
    }
    QCOMPARE(shownRows(), QStringList{u"AYŞE YILMAZ|0555 111 22 33|500,00|14,10 "_s});

    QVERIFY(tapCustomer(u"AYŞE YILMAZ"_s));
    QVERIFY(tapIn(window, u"ekstre"_s));
    ekstre *statement = windows().existing<ekstre>();
    QVERIFY(statement && QTest::qWaitForWindowExposed(statement));
    QCOMPARE(control<QLabel>(statement, u"musteribilgisi"_s)->text(),
             u"AYŞE YILMAZ   TEL: 0555 111 22 33   LİMİT: 500,00   BAKİYE: 14,10"_s);
    // A cell with an amount ends in a blank, while the side that does not apply is wholly empty: a
    // sale fills the debit, a payment the column after it.
    QCOMPARE(statementRows(statement), (QStringList{u"10.12.2024 10:00:00|VERESİYE SATIŞ|49,20 ||49,20 "_s,
                                u"13.12.2024 18:30:00|TAHSİLAT NAKİT||30,50 |18,70 "_s,
                                u"13.12.2024 18:30:00|TAHSİLAT KART||4,60 |14,10 "_s}));
    QVERIFY(tapIn(statement, u"yazdir"_s));
    // On paper the amounts have no trailing blank, and an empty column still keeps its tab;
    // without it a payment would slide under the debit heading.
    QCOMPARE(env->platform.printed.value(0),
             u"\r\n MÜŞTERİ HESAP EKSTRESİ\r\n Tarih 13.12.2024 Saat 18:30:00\r\n\r\n"
             "Müşteri : AYŞE YILMAZ\r\nTelefon : 0555 111 22 33\r\nLimit   : 500,00\r\n\r\n"
             "TARİH\tİŞLEM\tBORÇ\tÖDEME\tBAKİYE\r\n"
             "10.12.2024 10:00:00\tVERESİYE SATIŞ\t49,20\t\t49,20\r\n"
             "13.12.2024 18:30:00\tTAHSİLAT NAKİT\t\t30,50\t18,70\r\n"
             "13.12.2024 18:30:00\tTAHSİLAT KART\t\t4,60\t14,10\r\n"
             "\r\n\tBAKİYE  :\t14,10\r\n\r\n\r\n"_s);
    statement->close();
}

// Makes the type known to Qt's meta-type system, through which addColumn and QFETCH pass their
// values. It has to stand outside the class and before its first use as a column.
Q_DECLARE_METATYPE(std::optional<SaleNumber>)

// Goods of a sale on account taken back to the account: the statement says so, with the İADE
// FİŞİ's number where it has one (a return kept by a tool that prints no slip has none), and
// shows the amount where the balance goes down.
void CustomersTest::statementShowsGoodsTakenBackAsLoweringTheBalance_data()
{
    QTest::addColumn<std::optional<SaleNumber>>("number");
    QTest::addColumn<QString>("what");
    // The number is filled with zeros to six digits, so 43 becomes 000043 behind the till's 1.
    QTest::newRow("with its slip's number")
        << std::optional(SaleNumber{1, 43}) << u"İADE 1-000043"_s;
    // Seven digits are more than the padding asks for and must appear uncut.
    QTest::newRow("of another till")
        << std::optional(SaleNumber{3, 1234567}) << u"İADE 3-1234567"_s;
    QTest::newRow("without a number") << std::optional<SaleNumber>() << u"İADE"_s;
}

void CustomersTest::statementShowsGoodsTakenBackAsLoweringTheBalance()
{
    QFETCH(std::optional<SaleNumber>, number);
    QFETCH(QString, what);
    const qint64 ayse = DataRows::addCustomer(*data, u"AYŞE YILMAZ"_s, 500);
    // The id is kept because the return has to name the sale it belongs to.
    const QString saleId = newSaleId();
    QCOMPARE(data->storeSale({{0, QDateTime(QDate(2024, 12, 10), QTime(10, 0)), u"2"_s,
                               u"YOGURT"_s, 4, 12.3, 10, 9.2, 49.2, 9.2}},
                             saleId, SalePayment::onAccount(Money::fromNumber(49.2), ayse)),
             SaleStoreOutcome::Stored);
    // The return refers to the line as stored, so the sale is read back for its line number,
    // barcode, name and KDV rate.
    const auto sold = data->saleForReturn(saleId);
    QVERIFY(sold.ok && sold.value && sold.value->lines.size() == 1);
    // This refers into sold, which must therefore outlive it.
    const SaleLine &line = sold.value->lines.front().line;
    // One of the four units goes back at its price of 12,30, which lowers the balance from 49,20
    // to 36,90.
    const Money refund = Money::fromNumber(12.3);
    QCOMPARE(data->storeReturn(
                 {newWriteId(),
                  saleId,
                  number,
                  QDateTime(QDate(2024, 12, 11), QTime(9, 0)),
                  {{line.no, line.barkod, line.urun, Quantity::units(1), refund, line.kdv}},
                  SalePayment::onAccount(refund, ayse),
                  QString(),
                  u"Ali"_s}),
             ReturnOutcome::Stored);
    QVERIFY(open());
    QVERIFY(tapCustomer(u"AYŞE YILMAZ"_s));
    QVERIFY(tapIn(window, u"ekstre"_s));
    ekstre *statement = windows().existing<ekstre>();
    QVERIFY(statement && QTest::qWaitForWindowExposed(statement));
    QCOMPARE(statementRows(statement),
             (QStringList{u"10.12.2024 10:00:00|VERESİYE SATIŞ|49,20 ||49,20 "_s,
                          u"11.12.2024 09:00:00|"_s + what + u"||12,30 |36,90 "_s}));
    QVERIFY(tapIn(statement, u"yazdir"_s));
    // Only the return's line is looked for, since the test before this one compares the whole
    // printout. The two tabs before 12,30 show the empty debit column.
    QVERIFY2(env->platform.printed.value(0).contains(u"11.12.2024 09:00:00\t"_s + what
                                                     + u"\t\t12,30\t36,90\r\n"_s),
             qPrintable(env->platform.printed.value(0)));
    statement->close();
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(CustomersTest)
#include "tst_customers.moc"
