/*
 * Builds the panels that open over the sales screen: storing an unknown product, changing a cart
 * line, checking a price and setting up a quick button. Each is created hidden, filled and shown
 * by an opening method, and reports how it ended through a signal, so the screen decides what
 * follows. The helpers at the top give the panels a common look and a shared keypad whose keys
 * arrive as captions. Two panels keep a row or button index as text in a hidden field and check it
 * again before acting on it.
 */
#include "sales/salespanels.h"

#include "common/numbertext.h"
#include "common/turkish.h"
#include "data/database.h"
#include "data/settingsfile.h"
#include "platform/platform.h"
#include "till/cartcolumns.h"
#include "sales/keyfilters.h"
#include "till/salecart.h"
#include "sales/touchbuttons.h"
#include "widgets/gradientbutton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

using namespace Cart;

// The keypads of the panels: buttons 12 to 23, laid out 1 2 3 / 4 5 6 / 7 8 9 / , 0 SİL.
const QString eraseCaption = QStringLiteral("SİL");
// The position in this list plus 12 is the button's number, so the order is that of the numbers,
// not of the rows on screen. eraseCaption has to be defined above, as it is appended here during
// start-up.
const QStringList keypadCaptions =
    QStringLiteral("1 4 7 , 2 3 5 6 8 9 0").split(u' ') << eraseCaption;
// Button numbers by place on screen. The top row 12, 16, 17 picks captions 0, 4 and 5, which are
// 1, 2 and 3; the bottom row 15, 22, 23 picks the comma, 0 and SİL.
constexpr int keypadLayout[4][3] = {{12, 16, 17}, {13, 18, 19}, {14, 20, 21}, {15, 22, 23}};

// Creates the keys in number order, then places them by keypadLayout. The returned list keeps
// number order, so its first entry is button 12.
QList<GradientButton *> buildKeypad(const QString &name, QWidget *parent, QGridLayout *layout,
                                    std::function<void(const QString &)> onKey)
{
    QList<GradientButton *> keys;
    for (int i = 0; i < keypadCaptions.size(); ++i) {
        GradientButton *key = makeTouchButton(QStringLiteral("%1_%2").arg(name).arg(12 + i),
                                              keypadCaptions[i], parent);
        key->setFontSize(16);
        // The caption is read when the key is clicked. With parent as the context object, the
        // connection ends when the panel is destroyed, so onKey cannot run on a panel that is
        // gone.
        QObject::connect(key, &GradientButton::clicked, parent, [key, onKey] { onKey(key->caption()); });
        keys.append(key);
    }
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            layout->addWidget(keys[keypadLayout[row][col] - 12], row, col);
    return keys;
}

// Starts from the widget's own font and changes only size and weight, so the family stays that of
// the application.
QLabel *label(const QString &name, const QString &text, QWidget *parent, qreal points = 12)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont font = l->font();
    font.setPointSizeF(points);
    font.setBold(true);
    l->setFont(font);
    return l;
}

QLineEdit *edit(const QString &name, QWidget *parent, qreal points, Qt::Alignment alignment)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    QFont font = e->font();
    font.setPointSizeF(points);
    font.setBold(true);
    e->setFont(font);
    // setAlignment() replaces both directions at once. Callers pass only the horizontal one, so
    // the vertical centring has to be added here.
    e->setAlignment(alignment | Qt::AlignVCenter);
    return e;
}

// A field the user never sees, used to keep a value as text under an object name.
QLineEdit *hiddenField(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->hide();
    return e;
}

GradientButton *panelButton(const QString &name, const QString &caption, QWidget *parent)
{
    GradientButton *button = makeTouchButton(name, caption, parent);
    button->setFontSize(13);
    return button;
}

QPushButton *pushButton(const QString &name, const QString &caption, const QString &colour,
                        QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    // The colour goes into the style sheet as text, so it must be something a style sheet accepts,
    // such as #80FF80.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; font-weight: bold; border: 1px solid #777;"
                       " border-radius: 4px; padding: 4px; }")
            .arg(colour));
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return button;
}

// Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter; both
// count. The type is tested first because the cast is valid only for a key event.
bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// ---------------------------------------------------------------------------------------------

NotFoundPanel::NotFoundPanel(Database &sales, QWidget *parent) : QFrame(parent), m_sales(sales)
{
    setObjectName(QStringLiteral("urunbulunamadıframesi"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    hide();

    auto *layout = new QGridLayout(this);
    urunbuunamadibeklet = new QPushButton(QStringLiteral("ÜRÜN BULUNAMADI"), this);
    urunbuunamadibeklet->setObjectName(QStringLiteral("urunbuunamadibeklet"));
    urunbuunamadibeklet->setAutoDefault(true);  // a scanner's Enter presses it
    urunbuunamadibeklet->setStyleSheet(QStringLiteral(
        "QPushButton { background: #FF8080; font-size: 14.25pt; font-weight: bold; padding: 6px; }"));
    // Lets eventFilter() see Escape while this button has the focus, which open() gives it.
    urunbuunamadibeklet->installEventFilter(this);
    connect(urunbuunamadibeklet, &QPushButton::clicked, this, &NotFoundPanel::onTitle);
    layout->addWidget(urunbuunamadibeklet, 0, 0, 1, 6);

    bulunulamayaurun = edit(QStringLiteral("bulunulamayaurun"), this, 16, Qt::AlignLeft);
    bulunulamayaurun->setReadOnly(true);
    urunadi = edit(QStringLiteral("urunadi"), this, 16, Qt::AlignLeft);
    // textEdited is sent for typing but not for setText(), so upperCaseName() can write the text
    // back without calling itself again.
    connect(urunadi, &QLineEdit::textEdited, this, &NotFoundPanel::upperCaseName);
    urunsatisi = edit(QStringLiteral("urunsatisi"), this, 18, Qt::AlignRight);
    new AllowedCharactersFilter(amountCharacters, urunsatisi);
    // textChanged is sent for setText() too, so digits from the on-screen keypad are checked like
    // typed ones.
    connect(urunsatisi, &QLineEdit::textChanged, this, &NotFoundPanel::keepPriceANumber);

    layout->addWidget(label(QStringLiteral("Label_barkodu"), QStringLiteral("Barkodu"), this), 1, 0);
    layout->addWidget(bulunulamayaurun, 1, 1, 1, 2);
    layout->addWidget(label(QStringLiteral("Label_urunadi"), QStringLiteral("Ürün adı"), this), 2, 0);
    layout->addWidget(urunadi, 2, 1, 1, 2);
    layout->addWidget(label(QStringLiteral("Label_satisfiyati"), QStringLiteral("Satış fiyatı"), this), 3, 0);
    layout->addWidget(urunsatisi, 3, 1);
    layout->addWidget(label(QStringLiteral("Label_tl"), QStringLiteral("T.L."), this), 3, 2);

    auto *keypad = new QGridLayout;
    bununamayanurunfiyat = buildKeypad(QStringLiteral("bununamayanurunfiyat"), this, keypad,
                                       [this](const QString &caption) { onKey(caption); });
    // The keypad takes rows 1 to 4 and columns 3 to 5, beside the fields; the title button above
    // spans all six columns.
    layout->addLayout(keypad, 1, 3, 4, 3);

    urunbuunamadikaydet = panelButton(QStringLiteral("urunbuunamadikaydet"), QStringLiteral("KAYDET"), this);
    urunbulunamadikapat = panelButton(QStringLiteral("urunbulunamadikapat"), QStringLiteral("KAPAT"), this);
    connect(urunbuunamadikaydet, &GradientButton::clicked, this, &NotFoundPanel::onSave);
    connect(urunbulunamadikapat, &GradientButton::clicked, this, &NotFoundPanel::onClose);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(urunbuunamadikaydet);
    buttons->addWidget(urunbulunamadikapat);
    layout->addLayout(buttons, 4, 0, 1, 3);
    layout->setColumnStretch(1, 3);
    layout->setColumnStretch(3, 1);
    layout->setColumnStretch(4, 1);
    layout->setColumnStretch(5, 1);
    for (int row = 1; row <= 4; ++row)
        layout->setRowStretch(row, 1);
}

// The quantity is only kept here and handed back by stored(), so the sale can go on with it. The
// focus goes to the title button and not to a field, so a further scan cannot type its digits into
// the name or price.
void NotFoundPanel::open(const QString &barcode, const QString &quantity)
{
    bulunulamayaurun->setText(barcode);
    m_quantity = quantity;
    show();
    raise();
    urunbuunamadibeklet->setFocus(Qt::OtherFocusReason);
}

void NotFoundPanel::upperCaseName()
{
    // setText() moves the cursor to the end. Putting it back lets the cashier go on typing in the
    // middle of a name.
    const int cursor = urunadi->cursorPosition();
    urunadi->setText(turkishUpper(urunadi->text()));
    urunadi->setCursorPosition(cursor);
}

void NotFoundPanel::keepPriceANumber()
{
    // The price box holds nothing or a number: anything else (a lone comma) is emptied.
    if (!urunsatisi->text().isEmpty() && !NumberText::parse(urunsatisi->text()))
        urunsatisi->clear();
}

// Appends at the end wherever the cursor is: "12" and key 5 give "125". The result passes through
// keepPriceANumber(), so a comma pressed in an empty box is emptied again.
void NotFoundPanel::onKey(const QString &caption)
{
    if (caption == eraseCaption)
        urunsatisi->clear();
    else
        urunsatisi->setText(urunsatisi->text() + caption);
}

// Stores the unknown product, then lets the sale continue with it. Only the price is required; the
// name may be empty. Both fields are cleared only once the product is known to be in the database.
void NotFoundPanel::onSave()
{
    if (urunsatisi->text().isEmpty()) {
        platform().information(QStringLiteral("Satış fiyatı mutlaka girlimelidir"), QStringLiteral("    "));
        urunsatisi->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Upper-cased once more, as text set by the program does not pass through upperCaseName().
    urunadi->setText(turkishUpper(urunadi->text()));
    const double price = NumberText::parse(urunsatisi->text()).value_or(0);
    Product product;
    product.barkod = bulunulamayaurun->text();
    product.urun = urunadi->text();
    product.satis = price;
    // The purchase price is not asked for. With the selling price in its place, the product starts
    // with no profit per piece.
    product.alis = price;
    product.stok = 1;
    // What the cashier typed stays for another try: a product that is not stored cannot be
    // sold. A try whose answer was lost may have stored it (so may another till meanwhile):
    // then it is sold as stored, never added twice.
    const DbResult<bool> taken = m_sales.barcodeTaken(product.barkod);
    // The order of the tests matters: after a failed check nothing is inserted, and for a barcode
    // already taken insertProduct() is skipped and the code goes on to stored().
    if (!taken.ok || (!taken.value && !m_sales.insertProduct(product))) {
        platform().information(QStringLiteral("Ürün kaydedilemedi: veritabanına ulaşılamadı."),
                               Platform::defaultTitle(), Platform::Icon::Critical);
        return;
    }

    urunadi->clear();
    urunsatisi->clear();
    hide();
    // The barcode box was not cleared above, so it still names the product. The panel is already
    // hidden when the receiver takes over.
    Q_EMIT stored(bulunulamayaurun->text(), m_quantity);
}

void NotFoundPanel::onClose()
{
    hide();
    Q_EMIT closed();
}

// The answer is not used: whichever button is pressed, the panel stays open with its contents.
void NotFoundPanel::onTitle()
{
    platform().message(QStringLiteral("Bu ürün daha önce kaydedilmemiş"), Platform::defaultTitle(),
                       Platform::Icon::None,
                       {Platform::Button::Cancel, Platform::Button::Retry, Platform::Button::Continue},
                       Platform::Button::Cancel);
}

// Escape on the title button gives the product up: the typed name and price go and abandoned() is
// sent. The panel does not hide itself here. Returning true keeps the key from going any further.
bool NotFoundPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == urunbuunamadibeklet && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        urunadi->clear();
        urunsatisi->clear();
        Q_EMIT abandoned();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------

LineEditPanel::LineEditPanel(SaleCart &cart, QWidget *parent)
    : TitledPanel(QStringLiteral("SATIŞ DÜZENLE"), parent), m_cart(cart)
{
    setObjectName(QStringLiteral("urunislemleri"));
    hide();

    auto *layout = new QGridLayout(this);
    urununadi = label(QStringLiteral("urununadi"), QString(), this, 18);
    urununadi->setAlignment(Qt::AlignCenter);
    urununadi->setWordWrap(true);
    layout->addWidget(urununadi, 0, 0, 1, 5);

    adetdegis = edit(QStringLiteral("adetdegis"), this, 22, Qt::AlignRight);
    adetdegis->setText(QStringLiteral("0,00"));
    fiyatdegis = edit(QStringLiteral("fiyatdegis"), this, 22, Qt::AlignRight);
    fiyatdegis->setText(QStringLiteral("0,00"));
    // Both boxes are watched for taps, as a tap decides which of them the keypad writes to.
    for (QLineEdit *box : {adetdegis, fiyatdegis}) {
        new AllowedCharactersFilter(amountCharacters, box);
        box->installEventFilter(this);
    }
    layout->addWidget(label(QStringLiteral("Label4_3"), QStringLiteral("ADET"), this), 1, 0);
    layout->addWidget(adetdegis, 2, 0);
    layout->addWidget(label(QStringLiteral("Label4_6"), QStringLiteral("BİRİM FİYAT"), this), 3, 0);
    layout->addWidget(fiyatdegis, 4, 0);

    auto *keypad = new QGridLayout;
    duzenlemetusu = buildKeypad(QStringLiteral("duzenlemetusu"), this, keypad,
                                [this](const QString &caption) { onKey(caption); });
    layout->addLayout(keypad, 1, 1, 4, 3);

    urunislemlerikapat = panelButton(QStringLiteral("urunislemlerikapat"), QStringLiteral("TAMAM"), this);
    urunsil = panelButton(QStringLiteral("urunsil"), QStringLiteral("ÜRÜNÜ LİSTEDEN SİL"), this);
    vazgecc = panelButton(QStringLiteral("vazgecc"), QStringLiteral("VAZGEÇ"), this);
    connect(urunislemlerikapat, &GradientButton::clicked, this, &LineEditPanel::onApply);
    connect(urunsil, &GradientButton::clicked, this, &LineEditPanel::onRemove);
    connect(vazgecc, &GradientButton::clicked, this, &LineEditPanel::onCancel);
    layout->addWidget(urunislemlerikapat, 1, 4);
    layout->addWidget(urunsil, 2, 4, 2, 1);
    layout->addWidget(vazgecc, 4, 4);
    layout->setColumnStretch(0, 3);
    for (int col = 1; col <= 4; ++col)
        layout->setColumnStretch(col, col == 4 ? 2 : 1);

    // Holds the row being edited; editedRow() reads it back and checks it.
    satir = hiddenField(QStringLiteral("satir"), this);
}

// The row must be a line of the cart, as it is used unchecked. Besides the row number the barcode
// is noted, which is how editedRow() later recognises the line. Each opening starts with the
// keypad on the quantity.
void LineEditPanel::open(int row)
{
    const CartLine &line = m_cart.line(row);
    show();
    raise();
    satir->setText(QString::number(row));
    m_editedBarcode = line.barcode;
    urununadi->setText(line.name);
    adetdegis->setText(NumberText::plain(line.quantity));
    fiyatdegis->setText(NumberText::grouped(line.price));
    m_keyTarget = KeyTarget::Quantity;
    adetdegis->setFocus(Qt::OtherFocusReason);
}

// A disabled price box is also refused as a keypad target and skipped by onApply(), so the line's
// price stays as it is.
void LineEditPanel::setPriceEditable(bool editable)
{
    fiyatdegis->setEnabled(editable);
}

std::optional<int> LineEditPanel::editedRow() const
{
    // The row must still hold the line the editor was opened on: a cleared sale or a removed
    // line leaves another customer's product, or nothing, in that row.
    bool valid = false;
    const int row = satir->text().toInt(&valid);
    // Suppose the editor was opened on row 2 and that line is removed: the line from row 3 moves
    // up, its barcode differs, and no row is returned. A line without a barcode is refused as
    // well, since it could not be told from another such line.
    if (!valid || !m_cart.isLine(row) || m_editedBarcode.isEmpty()
        || m_cart.line(row).barcode != m_editedBarcode)
        return std::nullopt;
    return row;
}

QLineEdit *LineEditPanel::target() const
{
    return m_keyTarget == KeyTarget::Quantity ? adetdegis : fiyatdegis;
}

// Notes which box was tapped and passes the event on, so the box still gets its focus and cursor.
// Unlike the quantity, a tapped price is not emptied.
bool LineEditPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == adetdegis) {
            // A tap on the quantity empties it for a fresh number; the price keeps its text.
            m_keyTarget = KeyTarget::Quantity;
            adetdegis->clear();
        } else if (watched == fiyatdegis && fiyatdegis->isEnabled()) {
            m_keyTarget = KeyTarget::Price;
        }
    }
    return TitledPanel::eventFilter(watched, event);
}

// Writes to the box last chosen. With "2" in the quantity, key 5 gives "25"; after a tap on the
// box, which empties it, the same key gives "5". Whether the text is a number is left to
// onApply().
void LineEditPanel::onKey(const QString &caption)
{
    QLineEdit *box = target();
    if (!box->isEnabled())
        return;
    if (caption == eraseCaption) {
        box->clear();
    } else {
        box->setText(box->text() + caption);
        box->setCursorPosition(int(box->text().size()));
    }
    // The focus goes back to the box, so the keyboard can continue where the keypad stopped.
    box->setFocus(Qt::OtherFocusReason);
}

// Forgets the edited line along with hiding the panel: from here until the next open(),
// editedRow() gives no row. Callers must therefore ask for the row before calling this.
void LineEditPanel::abandon()
{
    hide();
    satir->clear();
    m_editedBarcode.clear();
    m_keyTarget = KeyTarget::Quantity;
}

void LineEditPanel::onApply()
{
    // The name is not editable and the profit figure stays as the line was made. A disabled
    // price box (a cashier's login) is never applied; a figure that is no number leaves the
    // line's as it was.
    if (const auto row = editedRow())
        m_cart.edit(*row, NumberText::parseQuantity(adetdegis->text()),
                    fiyatdegis->isEnabled() ? NumberText::parseMoney(fiyatdegis->text())
                                            : std::nullopt);
    abandon();
    // Sent also when editedRow() gave no row and the cart was left alone.
    Q_EMIT applied();
}

void LineEditPanel::onRemove()
{
    // The line being edited goes, also one whose product has no name; nothing is asked first.
    const auto row = editedRow();
    if (row)
        m_cart.removeLine(*row);
    abandon();
    // The row was copied before abandon() cleared it, so the signal can say whether a line really
    // went.
    Q_EMIT removed(row.has_value());
}

// Closes without touching the cart. The noted row and barcode stay until the next open()
// overwrites them.
void LineEditPanel::onCancel()
{
    hide();
    Q_EMIT cancelled();
}

// ---------------------------------------------------------------------------------------------

PriceCheckPanel::PriceCheckPanel(Database &sales, ProductLookUp lookUp, QWidget *parent)
    : TitledPanel(QStringLiteral("FİYAT GÖR"), parent), m_sales(sales), m_lookUp(std::move(lookUp))
{
    setObjectName(QStringLiteral("fiyatgorframe"));
    hide();

    auto *layout = new QGridLayout(this);
    layout->addWidget(label(QStringLiteral("Label1_1"), QStringLiteral("BARKOD OKUTUN"), this), 0, 0);
    fiyargorbarkodu = edit(QStringLiteral("fiyargorbarkodu"), this, 20, Qt::AlignLeft);
    fiyargorbarkodu->setStyleSheet(QStringLiteral("QLineEdit { background: #FF0000; }"));
    new AllowedCharactersFilter(digitCharacters, fiyargorbarkodu);
    fiyargorbarkodu->installEventFilter(this);
    layout->addWidget(fiyargorbarkodu, 0, 1, 1, 2);

    fiyargorbarkodu2 = edit(QStringLiteral("fiyargorbarkodu2"), this, 20.25, Qt::AlignHCenter);
    fiyargoradi = edit(QStringLiteral("fiyargoradi"), this, 20.25, Qt::AlignHCenter);
    fiyargorfiyati = edit(QStringLiteral("fiyargorfiyati"), this, 72, Qt::AlignHCenter);
    // The result boxes refuse the focus, so scanned digits keep going to the barcode box. Ignoring
    // their size hints keeps the 72 point price from dictating the panel's size; the row stretches
    // share out the space instead.
    for (QLineEdit *box : {fiyargorbarkodu2, fiyargoradi, fiyargorfiyati}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    layout->addWidget(label(QStringLiteral("Label4_2"), QStringLiteral("BARKOD"), this), 1, 0);
    layout->addWidget(fiyargorbarkodu2, 1, 1, 1, 2);
    layout->addWidget(label(QStringLiteral("Label3"), QStringLiteral("ÜRÜN ADI"), this), 2, 0);
    layout->addWidget(fiyargoradi, 2, 1, 1, 2);
    layout->addWidget(fiyargorfiyati, 3, 0, 1, 3);
    fiyargorkapat = panelButton(QStringLiteral("fiyargorkapat"), QStringLiteral("KAPAT"), this);
    connect(fiyargorkapat, &GradientButton::clicked, this, &PriceCheckPanel::onClose);
    layout->addWidget(fiyargorkapat, 4, 2);
    layout->setRowStretch(0, 2);
    layout->setRowStretch(1, 2);
    layout->setRowStretch(2, 2);
    layout->setRowStretch(3, 5);
    layout->setRowStretch(4, 2);
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(2, 1);
}

void PriceCheckPanel::open()
{
    show();
    raise();
    fiyargorbarkodu->setFocus(Qt::OtherFocusReason);
}

// A scanner that ends its code with Enter starts the look-up by itself. The key is used up here
// and does not reach the box.
bool PriceCheckPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fiyargorbarkodu && isEnter(event)) {
        onEnter();
        return true;
    }
    return TitledPanel::eventFilter(watched, event);
}

// Looks up the scanned barcode, with three outcomes: the look-up failed, the product is there, or
// the look-up worked and no such product exists. Only a failure keeps the barcode in its box.
void PriceCheckPanel::onEnter()
{
    if (fiyargorbarkodu->text().isEmpty()) {
        platform().information(QStringLiteral("Önce ürün barkod okutun "));
        return;
    }
    // The last result goes before the look-up, so a failed or empty one cannot leave another
    // product's price on display.
    fiyargorbarkodu2->clear();
    fiyargoradi->clear();
    fiyargorfiyati->clear();
    const auto found = m_lookUp(fiyargorbarkodu->text().trimmed());
    if (!found.ok) {
        // The product may well exist: the barcode stays for another try.
        platform().information(m_sales.readFailure()
                                   + QStringLiteral("\n\nFiyat okunamadı: bağlantı düzelince "
                                                    "barkodu yeniden okutun."),
                               Platform::defaultTitle(), Platform::Icon::Critical);
        fiyargorbarkodu->setFocus(Qt::OtherFocusReason);
        // With the text selected, the next scan replaces the barcode instead of being added to it.
        fiyargorbarkodu->selectAll();
        return;
    }
    // ok tells whether the look-up worked, value whether it found something; value may be read
    // only after ok was tested.
    if (found.value) {
        fiyargorbarkodu2->setText(found.value->barkod);
        fiyargoradi->setText(found.value->urun);
        fiyargorfiyati->setText(NumberText::grouped(found.value->satis));
    } else {
        platform().information(QStringLiteral("ÜRÜN BULUNAMADI"));
    }
    fiyargorbarkodu->clear();
    fiyargorbarkodu->setFocus(Qt::OtherFocusReason);
}

// All boxes are emptied, so the next opening starts without the previous product.
void PriceCheckPanel::onClose()
{
    for (QLineEdit *box : {fiyargorbarkodu, fiyargorbarkodu2, fiyargoradi, fiyargorfiyati})
        box->clear();
    hide();
    Q_EMIT closed();
}

// ---------------------------------------------------------------------------------------------

QuickButtonPanel::QuickButtonPanel(QWidget *buttonArea) : QFrame(buttonArea)
{
    setObjectName(QStringLiteral("Frame2"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    hide();
    // Watching the parent lets the panel follow its size; eventFilter() below does the resizing.
    buttonArea->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    nameCaption = label(QStringLiteral("Label8"), QStringLiteral("ÜRÜN İSMİ"), this, 10);
    layout->addWidget(nameCaption);
    hizliurunadi = new QTextEdit(this);
    hizliurunadi->setObjectName(QStringLiteral("hizliurunadi"));
    hizliurunadi->setToolTip(QStringLiteral("Ürün ismini değiştirebilirsiniz"));
    hizliurunadi->setFrameShape(QFrame::NoFrame);
    // Pasted text loses its formatting, in line with onSave(), which stores plain text.
    hizliurunadi->setAcceptRichText(false);
    QFont nameFont = hizliurunadi->font();
    nameFont.setPointSizeF(20.25);
    nameFont.setBold(true);
    hizliurunadi->setFont(nameFont);
    // The name box gets three parts of the spare height and the buttons, added below with 2, get
    // two.
    layout->addWidget(hizliurunadi, 3);
    kisayolbarkod = hiddenField(QStringLiteral("kisayolbarkod"), this);
    kisayolhangisi = hiddenField(QStringLiteral("kisayolhangisi"), this);

    kisayolurunbul = pushButton(QStringLiteral("kisayolurunbul"), QStringLiteral("Ürün bul"), QStringLiteral("#FFFF80"), this);
    kisayolurunbul->setToolTip(QStringLiteral("Kaydedilecek ürünü bulur"));
    kisayolkaydet = pushButton(QStringLiteral("kisayolkaydet"), QStringLiteral("Kaydet"), QStringLiteral("#80FF80"), this);
    kisayolsil = pushButton(QStringLiteral("kisayolsil"), QStringLiteral("Sil"), QStringLiteral("#FF8080"), this);
    kisayolkapat = pushButton(QStringLiteral("kisayolkapat"), QStringLiteral("Kapat"), QStringLiteral("#FF8080"), this);
    auto *buttons = new QGridLayout;
    buttons->addWidget(kisayolurunbul, 0, 0, 1, 3);
    buttons->addWidget(kisayolkaydet, 1, 0);
    buttons->addWidget(kisayolsil, 1, 1);
    buttons->addWidget(kisayolkapat, 1, 2);
    layout->addLayout(buttons, 2);
    connect(kisayolkaydet, &QPushButton::clicked, this, &QuickButtonPanel::onSave);
    connect(kisayolsil, &QPushButton::clicked, this, &QuickButtonPanel::onClear);
    connect(kisayolkapat, &QPushButton::clicked, this, &QuickButtonPanel::onClose);
    // Connected straight to the signal: the choice of a product happens outside, and its result
    // comes back through fill().
    connect(kisayolurunbul, &QPushButton::clicked, this, &QuickButtonPanel::productWanted);
}

// Only follows the resize and passes the event on, so the button area still handles it itself.
bool QuickButtonPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QFrame::eventFilter(watched, event);
}

// The geometry is taken anew at each opening, and raise() lifts the panel above the buttons it has
// to cover.
void QuickButtonPanel::showOverButtons()
{
    setGeometry(parentWidget()->rect());
    show();
    raise();
}

void QuickButtonPanel::openForEmpty(int index)
{
    showOverButtons();
    kisayolhangisi->setText(QString::number(index));
}

// Loads the stored name and barcode before the panel appears, so it never shows the previous
// button's product. The index must be noted too, or saving would not know its target.
void QuickButtonPanel::editButton(int index)
{
    kisayolhangisi->setText(QString::number(index));
    hizliurunadi->setPlainText(Ayar::read(SettingKeys::hizliurun(index)));
    kisayolbarkod->setText(Ayar::read(SettingKeys::hizlibarkod(index)));
    showOverButtons();
}

// Changes the fields only. The product reaches the settings once onSave() runs, and until then the
// name can still be edited.
void QuickButtonPanel::fill(const QString &barcode, const QString &name)
{
    kisayolbarkod->setText(barcode);
    hizliurunadi->setPlainText(name);
}

std::optional<int> QuickButtonPanel::editedIndex() const
{
    bool ok = false;
    const int index = kisayolhangisi->text().toInt(&ok);
    // Limits the index to the eight buttons, 0 to 7. Text that is not a number, an empty field
    // included, is caught by ok.
    if (!ok || index < 0 || index > 7)
        return std::nullopt;
    return index;
}

// Needs a barcode; without one the panel stays open after the message. A button may be saved with
// an empty name.
void QuickButtonPanel::onSave()
{
    if (kisayolbarkod->text().isEmpty()) {
        platform().information(QStringLiteral("ÖNCE ÜRÜN SEÇİN"));
        return;
    }
    if (const auto index = editedIndex()) {
        // section() cuts at the first line break, so "Ekmek\n250 g" is stored as "Ekmek"; text
        // without a break is kept whole.
        const QString name = hizliurunadi->toPlainText().section(QLatin1Char('\n'), 0, 0);
        Ayar::write(SettingKeys::hizlibarkod(*index), kisayolbarkod->text());
        Ayar::write(SettingKeys::hizliurun(*index), name);
    }
    // Follows the writes because receivers may read the settings straight away; closed() comes
    // after hide(), when the buttons are uncovered again.
    Q_EMIT buttonsChanged();
    hide();
    hizliurunadi->clear();
    Q_EMIT closed();
}

// Needs no product in the fields, unlike onSave(), and asks nothing. Both settings are emptied
// together, then the buttons are announced as changed.
void QuickButtonPanel::onClear()
{
    kisayolbarkod->clear();
    hizliurunadi->clear();
    if (const auto index = editedIndex()) {
        Ayar::write(SettingKeys::hizlibarkod(*index), QString());
        Ayar::write(SettingKeys::hizliurun(*index), QString());
    }
    Q_EMIT buttonsChanged();
    hide();
    Q_EMIT closed();
}

// Only closed() is sent, not buttonsChanged(), as the stored products are the same as before.
void QuickButtonPanel::onClose()
{
    hide();
    Q_EMIT closed();
}
