/*
 * Takes goods back from a customer, either against a sale found by its number or by its day, or
 * without a receipt once a manager's password is given. openFor has to come first, as it supplies
 * the Till that every lookup and the storing go through. A found sale lands in showSale and
 * scanned products in addWithoutReceipt; both fill the lines and the quantities in m_chosen, from
 * which plannedNow works out the return and showLines redraws the window. onReturn freezes that
 * plan in m_pending and hands it to the till. If the answer is lost, m_pendingMayBeStored keeps
 * the plan in place so that the next try sends the same return again.
 */
#include "sales/iadeekrani.h"

#include "common/datetimes.h"
#include "common/numbertext.h"
#include "common/oneline.h"
#include "data/passwords.h"
#include "data/settingsfile.h"
#include "keyboards/openkeyboard.h"
#include "platform/platform.h"
#include "session/focushandover.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "till/expensevoucher.h"
#include "widgets/fonts.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"
#include "widgets/taps.h"
#include "widgets/titledpanel.h"
#include "widgets/touchcalendar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr ButtonColours red{16514043, 8421631, 14737632, 255, 0};
constexpr ButtonColours green{16514043, 8454016, 14737632, 49152, 0};
constexpr ButtonColours blue{16514043, 16744448, 14737632, 8388608, 0};
constexpr ButtonColours grey{16514043, 12632256, 14737632, 4210752, 0};

// The reasons a return without a receipt is made for most often; anything else is typed.
const QStringList usualReasons = {QStringLiteral("FİŞ KAYBOLDU"), QStringLiteral("HASARLI ÜRÜN"),
                                  QStringLiteral("YANLIŞ ÜRÜN"),
                                  QStringLiteral("MÜŞTERİ VAZGEÇTİ")};

// The order has to match the header labels in buildLines and the cells showLines puts together,
// since both are laid down by position. ColumnCount stays last because it gives the table its
// width.
enum Column { Name, Sold, Returned, Left, Chosen, Refund, ColumnCount };

const QString serverNeeded =
    QStringLiteral("Bu iade için sunucu gerekiyor: satışlar sunucuda. Sunucu yanıt verince"
                   " yeniden deneyin.");
const QString notRead = QStringLiteral("Satış okunamadı: veritabanına ulaşılamadı.");
// Said while m_pendingMayBeStored is set, both when a new return is refused and when a retry finds
// the server still away.
const QString unresolved =
    QStringLiteral("Önceki iade kaydedilmiş olabilir: sunucudan yanıt gelmedi. Sunucu yanıt verince"
                   " İADE ET'e yeniden dokunun; iade bir kez kaydedilir.");

// The height of 56 is also that of the keyboard picture, so the two line up when they share a row.
QLineEdit *touchField(const QString &name, const QString &placeholder, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setFont(sizedFont(field->font(), 18, true));
    field->setMinimumHeight(56);
    return field;
}

// A plain label made tappable. The kind and the code are captured by value because the tap comes
// long after this function has returned.
QLabel *keyboardPicture(const QString &name, KeyboardKind kind, int code, QWidget *parent)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setPixmap(Pictures::keyboard(QSize(76, 56)));
    whenTapped(picture, [kind, code] { openKeyboard(kind, code); });
    return picture;
}

QString quantityText(Quantity quantity)
{
    return NumberText::plain(quantity);
}

// Only the text "1" gives cashiers the right. An empty setting or any other value sends them to
// the manager's password.
bool cashierMayReturn()
{
    return Ayar::read(SettingKeys::kasiyeriade).trimmed() == u"1";
}

}  // namespace

// m_frame is made in the initializer list because the build functions use it as the parent of
// their parts. No till is known yet, so lookups and returns do nothing until openFor has run.
iadeekrani::iadeekrani(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_frame(new TitledPanel(QStringLiteral(" İADE"), this))
{
    setObjectName(QStringLiteral("iadeekrani"));
    setWindowTitle(QStringLiteral("İade"));
    setWindowState(Qt::WindowMaximized);
    m_frame->setObjectName(QStringLiteral("iadeFrame"));
    m_frame->setFont(sizedFont(m_frame->font(), 16));

    auto *inside = new QVBoxLayout(m_frame);
    inside->setContentsMargins(12, 36, 12, 12);
    inside->setSpacing(8);
    inside->addWidget(buildPassword());
    inside->addWidget(buildFinder());
    inside->addWidget(buildWithoutReceipt());
    // The lines take the height left over, so they grow when the password and the without-receipt
    // strips are hidden and shrink when one of them appears.
    inside->addWidget(buildLines(), 1);

    auto *whole = new QVBoxLayout(this);
    whole->setContentsMargins(4, 4, 4, 4);
    whole->addWidget(m_frame);
    resize(1024, 768);
}

// One strip serves every question that needs a manager: sifreneden says what the password is for,
// and m_waiting remembers what to do once it is right. It stays hidden until askPassword shows it.
QWidget *iadeekrani::buildPassword()
{
    m_passwordStrip = new QWidget(m_frame);
    sifreneden = new QLabel(m_passwordStrip);
    sifreneden->setObjectName(QStringLiteral("sifreneden"));
    sifreneden->setFont(sizedFont(sifreneden->font(), 14, true));
    sifreneden->setWordWrap(true);
    yoneticisifresi = touchField(QStringLiteral("yoneticisifresi"),
                                 QStringLiteral("Yönetici şifresi"), m_passwordStrip);
    yoneticisifresi->setEchoMode(QLineEdit::Password);
    yoneticisifresi->setMaxLength(Passwords::typedLength);
    sifreonay =
        touchButton(QStringLiteral("sifreonay"), QStringLiteral("ONAYLA"), green, m_passwordStrip);
    auto *row = new QHBoxLayout(m_passwordStrip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(sifreneden, 3);
    row->addWidget(yoneticisifresi, 2);
    row->addWidget(keyboardPicture(QStringLiteral("sifreklavye"), KeyboardKind::Alphanumeric,
                                   passwordKeyboardCode, m_passwordStrip));
    row->addWidget(sifreonay);
    // Enter and the button run the same slot, so a password typed on a real keyboard needs no tap.
    connect(yoneticisifresi, &QLineEdit::returnPressed, this, &iadeekrani::onPasswordConfirmed);
    connect(sifreonay, &QAbstractButton::clicked, this, &iadeekrani::onPasswordConfirmed);
    m_passwordStrip->hide();
    return m_passwordStrip;
}

// Two ways to a sale: by the number on the receipt, or from the list of a day narrowed by a
// product. The number box has a second use, as it takes the product barcodes during a return
// without a receipt.
QWidget *iadeekrani::buildFinder()
{
    auto *finder = new QWidget(m_frame);
    iadefisno =
        touchField(QStringLiteral("iadefisno"),
                   QStringLiteral("Fiş no (1-000042) yazın ya da fişin barkodunu okutun"), finder);
    fisbul = touchButton(QStringLiteral("fisbul"), QStringLiteral("FİŞİ BUL"), blue, finder);
    iadegunu = new QDateEdit(finder);
    iadegunu->setObjectName(QStringLiteral("iadegunu"));
    iadegunu->setCalendarPopup(true);
    iadegunu->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    iadegunu->setFont(sizedFont(iadegunu->font(), 16, true));
    iadegunu->setMinimumSize(200, 56);
    makeCalendarTouchSized(*iadegunu);
    iadeurun =
        touchField(QStringLiteral("iadeurun"), QStringLiteral("Ürün adı ya da barkodu"), finder);
    satisara =
        touchButton(QStringLiteral("satisara"), QStringLiteral("GÜNÜN SATIŞLARI"), blue, finder);

    auto *byNumber = new QHBoxLayout;
    byNumber->addWidget(iadefisno, 1);
    byNumber->addWidget(fisbul);
    auto *byDay = new QHBoxLayout;
    byDay->addWidget(iadegunu);
    byDay->addWidget(iadeurun, 1);
    byDay->addWidget(keyboardPicture(QStringLiteral("urunklavye"), KeyboardKind::Alphanumeric,
                                     productKeyboardCode, finder));
    byDay->addWidget(satisara);
    auto *layout = new QVBoxLayout(finder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(byNumber);
    layout->addLayout(byDay);

    // A scanner that ends its code with Enter fires returnPressed, so a scanned receipt is looked
    // up without touching the button.
    connect(iadefisno, &QLineEdit::returnPressed, this, &iadeekrani::onNumberEntered);
    connect(fisbul, &QAbstractButton::clicked, this, &iadeekrani::onNumberEntered);
    connect(satisara, &QAbstractButton::clicked, this, &iadeekrani::onSearchDay);
    connect(iadeurun, &QLineEdit::returnPressed, this, &iadeekrani::onSearchDay);
    return finder;
}

// The reason and the receiver of the refund for a return without a receipt. The customer list
// stays empty here and is filled when the password is accepted.
QWidget *iadeekrani::buildWithoutReceipt()
{
    m_withoutReceiptStrip = new QWidget(m_frame);
    auto *reasons = new QHBoxLayout;
    for (int index = 0; index < usualReasons.size(); ++index) {
        GradientButton *reason = touchButton(QStringLiteral("neden_%1").arg(index),
                                             usualReasons[index], grey, m_withoutReceiptStrip);
        reason->setCheckable(true);
        // Buttons under one parent exclude each other, so the reason tapped last is the one that
        // stays down.
        reason->setAutoExclusive(true);
        // iadenedeni is created after this loop, and the lambda reads the member only when tapped.
        // The button just fills the box: plannedNow takes the reason from the box, so a cashier
        // may tap one and then reword it.
        connect(reason, &QAbstractButton::clicked, this,
                [this, index] { iadenedeni->setText(usualReasons[index]); });
        neden.append(reason);
        reasons->addWidget(reason);
    }
    iadenedeni =
        touchField(QStringLiteral("iadenedeni"), QStringLiteral("Neden"), m_withoutReceiptStrip);
    iademusteri = new QComboBox(m_withoutReceiptStrip);
    iademusteri->setObjectName(QStringLiteral("iademusteri"));
    iademusteri->setFont(sizedFont(iademusteri->font(), 16, true));
    iademusteri->setMinimumHeight(56);
    auto *reasonRow = new QHBoxLayout;
    reasonRow->addWidget(iadenedeni, 2);
    reasonRow->addWidget(keyboardPicture(QStringLiteral("nedenklavye"), KeyboardKind::Alphanumeric,
                                         reasonKeyboardCode, m_withoutReceiptStrip));
    reasonRow->addWidget(iademusteri, 2);
    auto *layout = new QVBoxLayout(m_withoutReceiptStrip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(reasons);
    layout->addLayout(reasonRow);
    m_withoutReceiptStrip->hide();
    return m_withoutReceiptStrip;
}

// Builds the table of lines, the quantity controls beside it and the row of actions below. The
// builder only lays things out; what is shown, enabled or visible later follows from showLines,
// allowReturns and onReturn.
QWidget *iadeekrani::buildLines()
{
    auto *area = new QWidget(m_frame);
    satisbilgisi = new QLabel(area);
    satisbilgisi->setObjectName(QStringLiteral("satisbilgisi"));
    satisbilgisi->setFont(sizedFont(satisbilgisi->font(), 15, true));
    iadesatirlari = new QTableWidget(0, ColumnCount, area);
    iadesatirlari->setObjectName(QStringLiteral("iadesatirlari"));
    iadesatirlari->setHorizontalHeaderLabels(
        {QStringLiteral("ÜRÜN"), QStringLiteral("SATILAN"), QStringLiteral("İADE EDİLMİŞ"),
         QStringLiteral("KALAN"), QStringLiteral("İADE"), QStringLiteral("TUTAR")});
    iadesatirlari->setFont(sizedFont(iadesatirlari->font(), 15, true));
    iadesatirlari->horizontalHeader()->setFont(sizedFont(iadesatirlari->font(), 12, true));
    iadesatirlari->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    for (int column = Sold; column < ColumnCount; ++column)
        iadesatirlari->horizontalHeader()->setSectionResizeMode(column,
                                                                QHeaderView::ResizeToContents);
    iadesatirlari->verticalHeader()->setDefaultSectionSize(48);
    iadesatirlari->verticalHeader()->hide();
    iadesatirlari->setSelectionBehavior(QAbstractItemView::SelectRows);
    iadesatirlari->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table is for display and for picking a row. Quantities change through the controls,
    // where the limits are checked.
    iadesatirlari->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The refund stands under the keypad, where the cashier's eyes are while choosing.
    iadetutari = new QLabel(area);
    iadetutari->setObjectName(QStringLiteral("iadetutari"));
    iadetutari->setFont(sizedFont(iadetutari->font(), 18, true));
    iadetutari->setWordWrap(true);
    iadetutari->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // The quantity controls and the keypad share this one parent so that allowReturns can switch
    // them all off with a single call.
    m_lineControls = new QWidget(area);
    artir = touchButton(QStringLiteral("artir"), QStringLiteral("+ 1"), blue, m_lineControls);
    azalt = touchButton(QStringLiteral("azalt"), QStringLiteral("- 1"), blue, m_lineControls);
    tumu =
        touchButton(QStringLiteral("tumu"), QStringLiteral("SATIRIN TÜMÜ"), blue, m_lineControls);
    hepsi = touchButton(QStringLiteral("hepsi"), QStringLiteral("HEPSİ"), blue, m_lineControls);
    miktar = touchField(QStringLiteral("miktar"), QStringLiteral("Miktar"), m_lineControls);
    miktar->setMaximumWidth(180);
    miktaryaz =
        touchButton(QStringLiteral("miktaryaz"), QStringLiteral("MİKTAR"), blue, m_lineControls);
    auto *controls = new QGridLayout(m_lineControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addWidget(artir, 0, 0);
    controls->addWidget(azalt, 0, 1);
    controls->addWidget(tumu, 1, 0);
    controls->addWidget(hepsi, 1, 1);
    controls->addWidget(miktar, 2, 0);
    controls->addWidget(miktaryaz, 2, 1);
    // buildKeypad uses m_lineControls as its parent, so the call has to come after that widget is
    // made.
    controls->addWidget(buildKeypad(), 3, 0, 1, 2);
    controls->setRowStretch(4, 1);

    kartonce = touchButton(QStringLiteral("kartonce"), QStringLiteral("ÖNCE KARTA"), grey, area);
    kartonce->setCheckable(true);
    iadeet = touchButton(QStringLiteral("iadeet"), QStringLiteral("İADE ET"), green, area);
    fissiz = touchButton(QStringLiteral("fissiz"), QStringLiteral("FİŞSİZ İADE"), grey, area);
    giderpusulasi =
        touchButton(QStringLiteral("giderpusulasi"), QStringLiteral("GİDER PUSULASI"), grey, area);
    // Stays off until onReturn has stored a return, as the voucher is made from that stored
    // return.
    giderpusulasi->setEnabled(false);
    iadekapat = touchButton(QStringLiteral("iadekapat"), QStringLiteral("KAPAT"), red, area);
    iadeet->setMinimumWidth(200);

    // The day's sales take the place of the lines while the cashier picks one.
    bulunansatislar = new QListWidget(area);
    bulunansatislar->setObjectName(QStringLiteral("bulunansatislar"));
    bulunansatislar->setFont(sizedFont(bulunansatislar->font(), 16, true));
    bulunansatislar->setSpacing(4);
    connect(bulunansatislar, &QListWidget::itemClicked, this, &iadeekrani::onFoundSaleTapped);
    m_linesOrSales = new QStackedWidget(area);
    // A stacked widget shows its first page to begin with, so the window opens on the lines and
    // not on the list of sales.
    m_linesOrSales->addWidget(iadesatirlari);
    m_linesOrSales->addWidget(bulunansatislar);
    auto *side = new QVBoxLayout;
    side->addWidget(m_lineControls);
    side->addWidget(iadetutari, 1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_linesOrSales, 1);
    middle->addLayout(side);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(kartonce);
    bottom->addWidget(giderpusulasi);
    bottom->addWidget(fissiz);
    bottom->addWidget(iadeet);
    bottom->addWidget(iadekapat);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(satisbilgisi);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    connect(artir, &QAbstractButton::clicked, this, &iadeekrani::onMore);
    connect(azalt, &QAbstractButton::clicked, this, &iadeekrani::onLess);
    connect(tumu, &QAbstractButton::clicked, this, &iadeekrani::onAllOfLine);
    connect(hepsi, &QAbstractButton::clicked, this, &iadeekrani::onAllLines);
    connect(miktaryaz, &QAbstractButton::clicked, this, &iadeekrani::onTypedQuantity);
    connect(miktar, &QLineEdit::returnPressed, this, &iadeekrani::onTypedQuantity);
    connect(kartonce, &QAbstractButton::clicked, this, &iadeekrani::onCardFirst);
    connect(iadeet, &QAbstractButton::clicked, this, &iadeekrani::onReturn);
    connect(fissiz, &QAbstractButton::clicked, this, &iadeekrani::onWithoutReceipt);
    connect(giderpusulasi, &QAbstractButton::clicked, this, &iadeekrani::onExpenseVoucher);
    connect(iadekapat, &QAbstractButton::clicked, this, &QWidget::close);
    return area;
}

QWidget *iadeekrani::buildKeypad()
{
    // Digits for the receipt's number and a weighed line's quantity: into whichever of the two
    // boxes was touched last (the number box unless the quantity box has the focus).
    auto *keypad = new QWidget(m_lineControls);
    auto *keys = new QGridLayout(keypad);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(4);
    // Four to a row, SİL beside the 9 and the 0 the width of the pad, as on a till's keypad.
    const QStringList captions = {QStringLiteral("7"),   QStringLiteral("8"), QStringLiteral("9"),
                                  QStringLiteral("SİL"), QStringLiteral("4"), QStringLiteral("5"),
                                  QStringLiteral("6"),   QStringLiteral("-"), QStringLiteral("1"),
                                  QStringLiteral("2"),   QStringLiteral("3"), QStringLiteral(","),
                                  QStringLiteral("0")};
    // The index gives the place: "-" is 7 and goes to row 1, column 3. The last key, "0", is 12
    // and starts row 3 across all four columns. Adding or removing a caption moves the ones after
    // it.
    for (int index = 0; index < captions.size(); ++index) {
        GradientButton *key =
            touchButton(QStringLiteral("iadetus_%1").arg(index), captions[index], grey, keypad);
        key->setMinimumSize(56, 42);
        // The keys must not take the focus: onKeypad asks whether the quantity box has it, and a
        // key that took it would send every digit to the number box.
        key->setFocusPolicy(Qt::NoFocus);
        connect(key, &QAbstractButton::clicked, this,
                [this, caption = captions[index]] { onKeypad(caption); });
        if (index == captions.size() - 1)
            keys->addWidget(key, index / 4, 0, 1, 4);
        else
            keys->addWidget(key, index / 4, index % 4);
    }
    return keypad;
}

// Starts the window afresh for this till. Only its address is kept, so the till has to live as
// long as the window may use it. A return whose outcome is still unknown survives the clearing and
// is shown again.
void iadeekrani::openFor(Till &till)
{
    m_till = &till;
    clearAll();
    // The gider pusulası is of a return made in this window, while it stays open.
    m_lastStored.reset();
    m_lastCustomer.clear();
    giderpusulasi->setEnabled(false);
    iadegunu->setDate(platform().now().date());
    // A manager needs no further password. For a cashier the setting decides, and without it the
    // controls stay off until onPasswordConfirmed switches them on.
    const bool allowed = session().isManager() || cashierMayReturn();
    allowReturns(allowed);
    if (!allowed)
        askPassword(Waiting::Returns, QStringLiteral("Kasiyer iadesi için yönetici şifresi"
                                                     " gerekir."));
    showInFront(*this);
    (allowed ? iadefisno : yoneticisifresi)->setFocus(Qt::OtherFocusReason);
}

// Tells the cashier and answers true while a return may already be stored. The slots that would
// put another sale or other goods in its place ask here first and give up on true.
bool iadeekrani::refuseWhileUnresolved() const
{
    if (!m_pendingMayBeStored)
        return false;
    say(unresolved);
    return true;
}

void iadeekrani::clearAll()
{
    // A return that may be stored already stays, with its identity, until a try tells: a new
    // return in its place could give the goods back twice.
    if (m_pendingMayBeStored) {
        showLines();
        return;
    }
    // The window goes back to its first state: a return with a receipt, cash first, no question
    // open. The sale and the chosen quantities go together, since showLines reads m_chosen by the
    // row of the lines shown.
    m_mode = Mode::WithReceipt;
    m_waiting = Waiting::Nothing;
    m_order = RefundOrder::CashFirst;
    m_sale.reset();
    m_chosen.clear();
    m_withoutReceipt.clear();
    m_found.clear();
    m_pending.reset();
    iadefisno->clear();
    // The return without a receipt changes this hint to ask for a product, so it is put back along
    // with the mode.
    iadefisno->setPlaceholderText(
        QStringLiteral("Fiş no (1-000042) yazın ya da fişin barkodunu okutun"));
    iadeurun->clear();
    miktar->clear();
    iadenedeni->clear();
    for (GradientButton *reason : std::as_const(neden))
        reason->setChecked(false);
    kartonce->setChecked(false);
    bulunansatislar->clear();
    m_linesOrSales->setCurrentWidget(iadesatirlari);
    m_withoutReceiptStrip->hide();
    m_passwordStrip->hide();
    yoneticisifresi->clear();
    // Comes last because it draws from the members emptied above; earlier it would still show the
    // old lines.
    showLines();
}

// Disabling m_lineControls disables the buttons and the keypad inside it. The close button is not
// in the list, so a cashier without the right can still leave the window.
void iadeekrani::allowReturns(bool allowed)
{
    for (QWidget *part : {static_cast<QWidget *>(iadefisno), static_cast<QWidget *>(fisbul),
                          static_cast<QWidget *>(satisara), static_cast<QWidget *>(iadeurun),
                          static_cast<QWidget *>(iadegunu), static_cast<QWidget *>(fissiz),
                          static_cast<QWidget *>(m_lineControls)})
        part->setEnabled(allowed);
}

// Only one question is open at a time: a new one takes over the strip and replaces what the last
// one was waiting for. The box is emptied so that nothing typed for the earlier question counts
// for this one.
void iadeekrani::askPassword(Waiting what, const QString &why)
{
    m_waiting = what;
    sifreneden->setText(why);
    yoneticisifresi->clear();
    m_passwordStrip->show();
    yoneticisifresi->setFocus(Qt::OtherFocusReason);
}

void iadeekrani::onPasswordConfirmed()
{
    if (!m_till || m_waiting == Waiting::Nothing)
        return;
    // Any manager's password will do: the cashier calls whoever is in the shop.
    const DbResult<std::vector<User>> managers =
        m_till->connection().managersWithPassword(yoneticisifresi->text());
    // Emptied whether the password is right or wrong, so it does not stay in the box.
    yoneticisifresi->clear();
    // A failed read is treated like a wrong password and grants nothing. m_waiting and the strip
    // are left as they are, so the cashier can try again at once.
    if (!managers.ok || managers.value.empty()) {
        say(QStringLiteral("Kullanıcı Şifreniz Yanlıştır."));
        yoneticisifresi->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The question is closed before it is acted on, so another Enter finds nothing waiting and
    // cannot carry out the same permission twice.
    const Waiting what = m_waiting;
    m_waiting = Waiting::Nothing;
    m_passwordStrip->hide();
    switch (what) {
    case Waiting::Returns: allowReturns(true); break;
    // The mode changes only here, after the password. The sale shown before and its quantities are
    // dropped, because from now on m_chosen counts the scanned products.
    case Waiting::WithoutReceipt: {
        m_mode = Mode::WithoutReceipt;
        m_sale.reset();
        m_chosen.clear();
        m_pending.reset();
        m_withoutReceipt.clear();
        iademusteri->clear();
        // The data of each entry is the customer's number, and 0 stands for cash. Being the first
        // entry put into the empty box, cash is what is selected unless the cashier picks an
        // account.
        iademusteri->addItem(QStringLiteral("NAKİT İADE"), qint64(0));
        for (const Customer &customer : m_till->connection().customerList().value)
            iademusteri->addItem(QStringLiteral("HESABINA: %1").arg(onOneLine(customer.name)),
                                 customer.no);
        m_withoutReceiptStrip->show();
        iadefisno->clear();
        iadefisno->setPlaceholderText(QStringLiteral("Geri gelen ürünün barkodunu okutun"));
        showLines();
        break;
    }
    // The button is pressed down here and not when it is tapped, so it looks pressed only once the
    // order is in force.
    case Waiting::CardFirst:
        m_order = RefundOrder::CardFirst;
        kartonce->setChecked(true);
        showLines();
        break;
    case Waiting::Nothing: break;
    }
    iadefisno->setFocus(Qt::OtherFocusReason);
}

// The box is emptied before anything is checked, so the next scan does not run on from a refused
// one. The mode decides what the text means: a product barcode without a receipt, otherwise a
// receipt number.
void iadeekrani::onNumberEntered()
{
    const QString text = iadefisno->text().trimmed();
    iadefisno->clear();
    if (text.isEmpty() || !m_till || refuseWhileUnresolved())
        return;
    if (m_mode == Mode::WithoutReceipt)
        addWithoutReceipt(text);
    else
        findByNumber(text);
    iadefisno->setFocus(Qt::OtherFocusReason);
}

void iadeekrani::findByNumber(const QString &text)
{
    // Text that is not a sale number ends here with an example of the right form, and the sale on
    // the screen stays as it was.
    const std::optional<SaleNumber> number = SaleNumber::fromText(text);
    if (!number) {
        say(QStringLiteral("\"%1\" bir fiş numarası değil. Fiş numarası 1-000042 gibidir.")
                .arg(text));
        return;
    }
    showSale(m_till->saleForReturn(*number));
}

// Lists the sales of the chosen day, narrowed by the text in the product box, for a customer whose
// receipt cannot be read or typed.
void iadeekrani::onSearchDay()
{
    if (!m_till || refuseWhileUnresolved())
        return;
    const DbResult<std::vector<SaleFound>> found =
        m_till->salesForReturn(iadegunu->date(), iadeurun->text().trimmed());
    // Emptied before the answer is looked at, so after a failed search no rows of the earlier one
    // remain to be tapped.
    bulunansatislar->clear();
    if (!found.ok) {
        // The message depends on the cause: an offline till is told that the sales are on the
        // server, any other failure that the database could not be reached.
        say(m_till->state().offline ? serverNeeded : notRead);
        return;
    }
    m_found = found.value;
    if (m_found.empty()) {
        m_linesOrSales->setCurrentWidget(iadesatirlari);
        say(QStringLiteral("Bu günde bu ürünün satıldığı bir satış yok."));
        return;
    }
    // The rows go in in the order of m_found, which is how onFoundSaleTapped gets from a tapped
    // row to its sale. Sorting the list alone would open the wrong one.
    for (const SaleFound &sale : m_found)
        bulunansatislar->addItem(
            QStringLiteral("%1   %2   %3 kalem   %4 TL")
                .arg(DateTimes::longTime(sale.moment.time()),
                     sale.number ? sale.number->text() : QStringLiteral("(numarasız)"))
                .arg(sale.lines)
                .arg(NumberText::grouped(sale.total)));
    m_linesOrSales->setCurrentWidget(bulunansatislar);
}

// Opens the sale by its id and not by its number, so a sale listed as "(numarasız)" can be opened
// too. The whole sale is read now, as the list holds only a summary.
void iadeekrani::onFoundSaleTapped()
{
    const int row = bulunansatislar->currentRow();
    if (!m_till || row < 0 || size_t(row) >= m_found.size() || refuseWhileUnresolved())
        return;
    showSale(m_till->saleForReturn(m_found[size_t(row)].saleId));
}

// Where the ways to a sale meet: the number, the day's list, and the reading again after a return.
// The answer has two levels: ok says that the read worked, and an empty value that there is no
// such sale. In both failing cases the window keeps what it showed.
void iadeekrani::showSale(const DbResult<std::optional<SaleForReturn>> &found)
{
    if (!found.ok) {
        say(m_till->state().offline ? serverNeeded : notRead);
        return;
    }
    if (!found.value) {
        say(QStringLiteral("Bu numarada bir satış yok."));
        return;
    }
    m_sale = found.value;
    // One zero for each line, so nothing is returned until the cashier chooses it.
    m_chosen.assign(m_sale->lines.size(), Quantity());
    m_pending.reset();
    // Permission to refund to the card first holds for one sale, so each newly shown sale starts
    // with cash again. setChecked does not emit clicked, so onCardFirst does not run.
    m_order = RefundOrder::CashFirst;
    kartonce->setChecked(false);
    m_linesOrSales->setCurrentWidget(iadesatirlari);
    showLines();
    // With the first line selected, + 1 and - 1 work without a tap on the table.
    if (!m_sale->lines.empty())
        iadesatirlari->selectRow(0);
}

// Adds one piece of the scanned product to a return without a receipt. A failed read and an
// unknown barcode are told apart, since only the first is worth trying again.
void iadeekrani::addWithoutReceipt(const QString &barcode)
{
    const DbResult<std::optional<Product>> found = m_till->lookUp(barcode);
    if (!found.ok) {
        say(QStringLiteral("Ürün okunamadı: veritabanına ulaşılamadı."));
        return;
    }
    if (!found.value) {
        say(QStringLiteral("Bu barkodla bir ürün yok: %1").arg(barcode));
        return;
    }
    const Product &product = *found.value;
    m_pending.reset();
    // A product already on the list gets one more instead of a second row: scanning the same
    // barcode twice leaves one row with a quantity of 2.
    for (size_t index = 0; index < m_withoutReceipt.size(); ++index)
        if (m_withoutReceipt[index].barkod == product.barkod.trimmed()) {
            m_chosen[index] = m_chosen[index] + Quantity::units(1);
            showLines();
            iadesatirlari->selectRow(int(index));
            return;
        }
    // The unit price stands in refund until the quantity is known.
    m_withoutReceipt.push_back({0, product.barkod.trimmed(), product.urun, Quantity(),
                                Money::fromNumber(product.satis), product.kdv});
    // Pushed together with the line above, so both vectors keep the same index for the same
    // product.
    m_chosen.push_back(Quantity::units(1));
    showLines();
    iadesatirlari->selectRow(int(m_withoutReceipt.size()) - 1);
}

// Answers -1 when no row is current or the row has no chosen quantity. The quantity slots test for
// that before they index m_chosen.
int iadeekrani::selectedRow() const
{
    const int row = iadesatirlari->currentRow();
    return row >= 0 && size_t(row) < m_chosen.size() ? row : -1;
}

// The most a row may give back. With a receipt it is what the sale line says is left; without one
// the 9999 is only an upper bound for the typed or counted quantity.
Quantity iadeekrani::leftOf(int row) const
{
    if (m_mode == Mode::WithReceipt && m_sale)
        return m_sale->lines[size_t(row)].left();
    return Quantity::units(9999);  // without a receipt nothing says how many came
}

// Sets the quantity of one row within its limits and redraws. The + 1, - 1, whole-line and
// typed-quantity controls all end here, so a rule for a single row belongs in this method.
void iadeekrani::changeQuantity(int row, Quantity quantity)
{
    if (row < 0)
        return;
    // A pending return is sent again as it stands, so a quantity changed now would show on the
    // screen but not be in what gets stored.
    if (m_pending) {
        say(QStringLiteral("Önceki iadenin kaydı belli değil: önce İADE ET ile yeniden"
                           " deneyin."));
        return;
    }
    const Quantity left = leftOf(row);
    // Too much is cut to the limit and not refused: with 2 left, asking for 3 gives the message
    // and sets 2.
    if (quantity > left) {
        say(QStringLiteral("Bu satırdan en çok %1 iade edilebilir.").arg(quantityText(left)));
        quantity = left;
    }
    // Below zero becomes zero: - 1 on a chosen 0,750 leaves 0.
    m_chosen[size_t(row)] = std::max(quantity, Quantity());
    showLines();
    // Keeps the same line current, so repeated taps go on changing it.
    iadesatirlari->selectRow(row);
}

void iadeekrani::onMore()
{
    const int row = selectedRow();
    if (row >= 0)
        changeQuantity(row, m_chosen[size_t(row)] + Quantity::units(1));
}

void iadeekrani::onLess()
{
    const int row = selectedRow();
    if (row >= 0)
        changeQuantity(row, m_chosen[size_t(row)] - Quantity::units(1));
}

void iadeekrani::onAllOfLine()
{
    const int row = selectedRow();
    // Only with a receipt: otherwise leftOf would answer its bound of 9999 and put that in as the
    // quantity.
    if (row >= 0 && m_mode == Mode::WithReceipt)
        changeQuantity(row, leftOf(row));
}

// Writes the quantities straight into m_chosen, as each one is exactly its own limit, and redraws
// once at the end. It therefore has to check m_pending itself, which changeQuantity does for a
// single row.
void iadeekrani::onAllLines()
{
    if (m_mode != Mode::WithReceipt || !m_sale || m_pending)
        return;
    for (size_t row = 0; row < m_chosen.size(); ++row)
        m_chosen[row] = leftOf(int(row));
    showLines();
}

void iadeekrani::onTypedQuantity()
{
    const int row = selectedRow();
    const std::optional<Quantity> typed = NumberText::parseQuantity(miktar->text().trimmed());
    // The text is already parsed, so the box can be emptied before the checks, and a refused entry
    // does not mix with the next one.
    miktar->clear();
    if (row < 0) {
        say(QStringLiteral("Önce listeden bir satır seçin."));
        return;
    }
    if (!typed) {
        say(QStringLiteral("Miktar bir sayı olmalı (örneğin 0,750)."));
        return;
    }
    changeQuantity(row, *typed);
}

// Types into the quantity box while it has the focus and into the number box otherwise. The focus
// is set again afterwards, so an Enter that follows reaches the box the digits went into.
void iadeekrani::onKeypad(const QString &key)
{
    QLineEdit *into = miktar->hasFocus() ? miktar : iadefisno;
    if (key == u"SİL")
        into->backspace();
    else
        into->insert(key);
    into->setFocus(Qt::OtherFocusReason);
}

// Switches between refunding to cash first and to the card first. Going back to cash needs no
// permission; putting the card first takes a manager.
void iadeekrani::onCardFirst()
{
    // A checkable button has already changed its state when clicked arrives, so unchecked here
    // means that the cashier has just switched it off.
    if (!kartonce->isChecked()) {
        m_order = RefundOrder::CashFirst;
        showLines();
        return;
    }
    // Released again until the permission is there. If the password is never given, the button and
    // m_order still agree on cash first.
    kartonce->setChecked(false);
    if (session().isManager()) {
        m_order = RefundOrder::CardFirst;
        kartonce->setChecked(true);
        showLines();
        return;
    }
    askPassword(Waiting::CardFirst, QStringLiteral("Önce karta iade için yönetici şifresi"
                                                   " gerekir."));
}

// Works from the return stored last and not from the lines on the screen, which have been read
// again or cleared by then.
void iadeekrani::onExpenseVoucher()
{
    if (!m_lastStored)
        return;
    // What the till does not know of the person (address, TC no) is filled in by hand.
    platform().printPreview(expenseVoucher(*m_lastStored, VoucherSeller{m_lastCustomer, {}, {}}));
}

// Asks for the password without looking at who is logged in, so a manager has to type one too. The
// sale on the screen stays until the password is accepted.
void iadeekrani::onWithoutReceipt()
{
    if (refuseWhileUnresolved())
        return;
    askPassword(Waiting::WithoutReceipt,
                QStringLiteral("Fişsiz iade için yönetici şifresi gerekir."));
}

// Works out the return from the present choices without changing anything, and answers nothing
// when no quantity is chosen. showLines calls it for the preview and onReturn for the real one, so
// both rest on the same calculation.
std::optional<Return> iadeekrani::plannedNow() const
{
    if (m_mode == Mode::WithReceipt) {
        if (!m_sale)
            return std::nullopt;
        Return planned = plannedReturn(*m_sale, m_chosen, m_order);
        return planned.lines.empty() ? std::nullopt : std::optional<Return>(planned);
    }
    std::vector<ReturnLine> lines;
    for (size_t index = 0; index < m_withoutReceipt.size(); ++index) {
        // Rows taken back down to zero stay on the screen but are left out of the return.
        if (m_chosen[index] <= Quantity())
            continue;
        ReturnLine line = m_withoutReceipt[index];
        line.quantity = m_chosen[index];
        // In m_withoutReceipt the refund field holds the unit price; in this copy it becomes the
        // total of the line. A price of 10,00 and a quantity of 2 give 20,00, and the stored unit
        // price stays untouched for the next calculation.
        line.refund = lineTotal(line.quantity, m_withoutReceipt[index].refund);
        lines.push_back(line);
    }
    if (lines.empty())
        return std::nullopt;
    // Without a selected entry the data is invalid and converts to 0, the same number as the cash
    // entry.
    const qint64 customer = iademusteri->currentData().toLongLong();
    return plannedReturnWithoutReceipt(lines, customer, iadenedeni->text().trimmed());
}

// Names only the ways that carry money: 30,00 in cash and 15,00 to the card read "NAKİT 30,00 +
// KARTA 15,00" under the total. The preview and the message after storing share this wording.
QString iadeekrani::refundText(const SalePayment &refund) const
{
    QStringList parts;
    if (refund.cash > Money())
        parts << QStringLiteral("NAKİT %1").arg(NumberText::grouped(refund.cash));
    if (refund.card > Money())
        parts << QStringLiteral("KARTA %1").arg(NumberText::grouped(refund.card));
    if (refund.account > Money())
        parts << QStringLiteral("HESABA %1").arg(NumberText::grouped(refund.account));
    return QStringLiteral("İADE: %1 TL\n%2")
        .arg(NumberText::grouped(refund.total()), parts.join(QStringLiteral(" + ")));
}

// Draws the table, the sale's heading, the refund and the state of the buttons from the members.
// Whatever changes the lines, the quantities, the mode or the refund order has to call it
// afterwards, or the screen goes on showing the old figures.
void iadeekrani::showLines()
{
    const bool withReceipt = m_mode == Mode::WithReceipt;
    const size_t count =
        withReceipt ? (m_sale ? m_sale->lines.size() : 0) : m_withoutReceipt.size();
    iadesatirlari->setRowCount(int(count));
    // A pending return comes before a fresh plan, so the amount shown is the one a retry will
    // send.
    const std::optional<Return> planned = m_pending ? m_pending : plannedNow();
    for (size_t row = 0; row < count; ++row) {
        const Quantity chosen = m_chosen[row];
        QStringList cells;
        if (withReceipt) {
            const ReturnableLine &line = m_sale->lines[row];
            // The amount in the last column is worked out for this line alone, while the split
            // between cash, card and account is shown once for the whole return.
            cells = {onOneLine(line.line.urun),   NumberText::plain(line.line.adet),
                     quantityText(line.returned), quantityText(line.left()),
                     quantityText(chosen),        NumberText::grouped(refundFor(line, chosen))};
        } else {
            // No sale stands behind these lines, so the sold, returned and remaining columns get a
            // dash.
            const ReturnLine &line = m_withoutReceipt[row];
            cells = {onOneLine(line.urun), QStringLiteral("-"),
                     QStringLiteral("-"),  QStringLiteral("-"),
                     quantityText(chosen), NumberText::grouped(lineTotal(chosen, line.refund))};
        }
        for (int column = 0; column < ColumnCount; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column != Name)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one that was in the cell, so
            // redrawing leaves no items behind.
            iadesatirlari->setItem(int(row), column, item);
        }
    }
    if (withReceipt && m_sale)
        satisbilgisi->setText(
            QStringLiteral("SATIŞ %1   %2   %3   ÖDEME: %4")
                .arg(m_sale->number ? m_sale->number->text() : QStringLiteral("(numarasız)"),
                     DateTimes::shortDate(m_sale->moment.date()),
                     DateTimes::longTime(m_sale->moment.time()),
                     paymentKindText(m_sale->paid.kind()))
            + (m_sale->customerName.isEmpty() ? QString()
                                              : QStringLiteral("   ") + m_sale->customerName));
    else if (withReceipt)
        satisbilgisi->setText(QStringLiteral("Fişin numarasını yazın, barkodunu okutun ya da"
                                             " satışı günden bulun."));
    else
        satisbilgisi->setText(QStringLiteral("FİŞSİZ İADE: ürünleri okutun, nedeni seçin."));
    iadetutari->setText(planned ? refundText(planned->refund) : QStringLiteral("İADE: 0,00 TL"));
    // The order of the refund matters only when the sale was paid partly in cash and partly by
    // card, so the button is hidden for the rest.
    const bool split =
        withReceipt && m_sale && m_sale->paid.cash > Money() && m_sale->paid.card > Money();
    kartonce->setVisible(split);
    // Off while nothing is chosen. A pending return keeps it on, which is what lets the cashier
    // try again.
    iadeet->setEnabled(planned.has_value());
}

// Sends the return to the till and acts on the answer. The plan is made only when none is pending;
// otherwise the same one goes out again under its identity, which is what keeps a retry from
// storing it twice.
void iadeekrani::onReturn()
{
    if (!m_till)
        return;
    if (!m_pending) {
        std::optional<Return> planned = plannedNow();
        if (!planned)
            return;
        // Without a sale to refer to, the reason is required. It is checked before m_pending is
        // set, so the cashier can still add it and change the lines.
        if (m_mode == Mode::WithoutReceipt && planned->reason.isEmpty()) {
            say(QStringLiteral("Fişsiz iade için bir neden seçin ya da yazın."));
            return;
        }
        planned->returnedBy = session().loggedInUser;
        m_pending = planned;
    }
    // The slip names the sale by the number on its receipt, as the window found it.
    const std::optional<SaleNumber> saleNumber =
        m_mode == Mode::WithReceipt && m_sale ? m_sale->number : std::nullopt;
    const ReturnCompletion done =
        m_till->completeReturn(*m_pending, saleNumber, Till::Receipt::Printed);
    // A lost answer leaves the return maybe stored until a try under its identity reaches the
    // server (a till offline since says it needs the server, which tells nothing).
    m_pendingMayBeStored =
        done.outcomeUnknown || (m_pendingMayBeStored && done.outcome == ReturnOutcome::NeedsServer);
    // Traced through: a first try with a lost answer sets the flag, a second that finds the till
    // offline leaves it set, and a third that is stored clears it. Each case below can rely on the
    // flag as this try has left it.
    switch (done.outcome) {
    case ReturnOutcome::Stored: {
        // Copied before m_pending is reset, because the voucher, the message and the reading of
        // the sale still need it.
        const Return stored = *m_pending;
        m_pending.reset();
        m_lastStored = stored;
        // The voucher carries a customer only when part of the refund went to an account; for cash
        // and card the name stays empty.
        m_lastCustomer = stored.refund.account > Money() && m_sale ? m_sale->customerName
                         : stored.refund.account > Money()         ? iademusteri->currentText()
                                                                   : QString();
        giderpusulasi->setEnabled(true);
        // A device that failed is reported but does not undo anything: the return is stored by
        // now.
        for (const QString &problem : done.deviceProblems)
            say(problem);
        say(QStringLiteral("İade kaydedildi%1.\n%2")
                .arg(stored.number ? QStringLiteral(" (İADE NO: %1)").arg(stored.number->text())
                                   : QString(),
                     refundText(stored.refund)),
            Platform::Icon::Information);
        const std::optional<QString> saleId = stored.saleId;
        // The sale is read again so that its lines show what is left after this return. A return
        // without a receipt has no sale to go back to, so the window starts over with a receipt.
        if (saleId && m_mode == Mode::WithReceipt)
            showSale(m_till->saleForReturn(*saleId));
        else
            clearAll();
        return;
    }
    case ReturnOutcome::MoreThanLeft:
        m_pending.reset();
        say(QStringLiteral("Bu kadarı iade edilemez: satılandan önceki iadeler düşülünce kalan"
                           " daha az (başka bir kasa az önce iade etmiş olabilir)."));
        // The quantities on the screen are out of date, so the sale is read again with what is
        // left now, and the cashier chooses anew.
        if (m_sale)
            showSale(m_till->saleForReturn(m_sale->saleId));
        return;
    case ReturnOutcome::SaleGone:
        m_pending.reset();
        say(QStringLiteral("Bu satış ya da satırı artık kayıtlı değil."));
        return;
    case ReturnOutcome::NoCustomer:
        m_pending.reset();
        say(QStringLiteral("Bu müşteri artık kayıtlı değil."));
        return;
    case ReturnOutcome::NeedsServer:
        // The same answer has two meanings. After a lost answer the earlier try may have been
        // stored, so the return is kept; otherwise it is dropped and can be planned afresh.
        if (m_pendingMayBeStored) {
            say(unresolved);
            return;
        }
        m_pending.reset();
        say(serverNeeded);
        return;
    case ReturnOutcome::Failed:
        // Refused by the database: nothing is stored, and the cashier may change the return.
        if (!m_pendingMayBeStored)
            m_pending.reset();
        // Otherwise the identity stays: a retry cannot store the return twice.
        say(QStringLiteral("İade kaydedilemedi: veritabanına ulaşılamadı. Yeniden denemek için"
                           " İADE ET'e dokunun; iade bir kez kaydedilir."));
        // Redrawn because the return may have been dropped just above, in which case the preview
        // comes from the choices again.
        showLines();
        return;
    }
}

// The one way this window speaks to the cashier, so its messages share the platform's default
// title.
void iadeekrani::say(const QString &text, Platform::Icon icon) const
{
    platform().information(text, Platform::defaultTitle(), icon);
}

// Replaces what stands in the box and puts the focus there. It confirms nothing: the password is
// checked only on Enter or the button.
void iadeekrani::setTypedPassword(const QString &text)
{
    yoneticisifresi->setText(text);
    yoneticisifresi->setFocus(Qt::OtherFocusReason);
}

// Fills in the product text without searching; Enter in the box or the day's button starts the
// search.
void iadeekrani::setTypedProduct(const QString &text)
{
    iadeurun->setText(text);
    iadeurun->setFocus(Qt::OtherFocusReason);
}

// Replaces the reason, including one put there by a button. The new text is read when the return
// is next planned.
void iadeekrani::setTypedReason(const QString &text)
{
    iadenedeni->setText(text);
    iadenedeni->setFocus(Qt::OtherFocusReason);
}

void iadeekrani::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // A return that may already be stored outlasts the closing and is there at the next openFor.
    // Anything else is dropped, and then the focus goes back to the barcode box of the sales
    // window.
    clearAll();
    focusSalesBarcode();
}
