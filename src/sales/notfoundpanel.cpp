/*
 * Takes a name, a price and a KDV rate for an unknown barcode and stores them as a product. open()
 * puts the barcode and quantity in place and shows the panel; both stay untouched until onSave()
 * hands them on with stored(). The on-screen keys and the keyboard write into the same price box,
 * whose change handler drops text that is no number, so onSave() needs to test only for an empty
 * box. The panel hides itself in two places, each with its own signal: stored() after a save,
 * closed() after KAPAT.
 */
#include "sales/notfoundpanel.h"

#include "common/numbertext.h"
#include "common/turkish.h"
#include "data/database.h"
#include "data/databaseplace.h"
#include "platform/platform.h"
#include "sales/keyfilters.h"
#include "sales/panelparts.h"
#include "widgets/gradientbutton.h"
#include "widgets/kdvratechoice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>

using namespace PanelParts;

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
    urunbuunamadibeklet->setStyleSheet(
        QStringLiteral("QPushButton { background: #FF8080; font-size: 14.25pt; font-weight: bold; "
                       "padding: 6px; }"));
    // The filter sits on this button alone, so Escape drops the entry only while the title has the
    // focus, which is where open() puts it.
    urunbuunamadibeklet->installEventFilter(this);
    connect(urunbuunamadibeklet, &QPushButton::clicked, this, &NotFoundPanel::onTitle);
    layout->addWidget(urunbuunamadibeklet, 0, 0, 1, 6);

    bulunulamayaurun = edit(QStringLiteral("bulunulamayaurun"), this, 16, Qt::AlignLeft);
    // The barcode is the key the product is stored and sold under, so it can be read here but not
    // changed.
    bulunulamayaurun->setReadOnly(true);
    urunadi = edit(QStringLiteral("urunadi"), this, 16, Qt::AlignLeft);
    // textEdited comes from the user's typing and not from setText(), so upperCaseName() can
    // rewrite the box without calling itself again.
    connect(urunadi, &QLineEdit::textEdited, this, &NotFoundPanel::upperCaseName);
    urunsatisi = edit(QStringLiteral("urunsatisi"), this, 18, Qt::AlignRight);
    new AllowedCharactersFilter(amountCharacters, urunsatisi);
    // textChanged, unlike textEdited, also fires for setText(), so the price is checked when it
    // comes from the on-screen keys too.
    connect(urunsatisi, &QLineEdit::textChanged, this, &NotFoundPanel::keepPriceANumber);

    layout->addWidget(label(QStringLiteral("Label_barkodu"), QStringLiteral("Barkodu"), this), 1,
                      0);
    layout->addWidget(bulunulamayaurun, 1, 1, 1, 2);
    layout->addWidget(label(QStringLiteral("Label_urunadi"), QStringLiteral("Ürün adı"), this), 2,
                      0);
    layout->addWidget(urunadi, 2, 1, 1, 2);
    layout->addWidget(label(QStringLiteral("Label_satisfiyati"), QStringLiteral("Satış fiyatı"),
                            this),
                      3, 0);
    layout->addWidget(urunsatisi, 3, 1);
    layout->addWidget(label(QStringLiteral("Label_tl"), QStringLiteral("T.L."), this), 3, 2);

    auto *keypad = new QGridLayout;
    // The keypad fills columns 3 to 5 beside the form, which uses columns 0 to 2. Its keys write
    // to the price box only, whichever box has the focus.
    bununamayanurunfiyat = buildKeypad(QStringLiteral("bununamayanurunfiyat"), this, keypad,
                                       [this](const QString &caption) { onKey(caption); });
    layout->addLayout(keypad, 1, 3, 5, 3);

    m_kdvChoice = new KdvRateChoice(this);
    layout->addWidget(label(QStringLiteral("Label_kdv"), QStringLiteral("KDV"), this), 4, 0);
    layout->addWidget(m_kdvChoice, 4, 1, 1, 2);

    urunbuunamadikaydet =
        panelButton(QStringLiteral("urunbuunamadikaydet"), QStringLiteral("KAYDET"), this);
    urunbulunamadikapat =
        panelButton(QStringLiteral("urunbulunamadikapat"), QStringLiteral("KAPAT"), this);
    connect(urunbuunamadikaydet, &GradientButton::clicked, this, &NotFoundPanel::onSave);
    connect(urunbulunamadikapat, &GradientButton::clicked, this, &NotFoundPanel::onClose);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(urunbuunamadikaydet);
    buttons->addWidget(urunbulunamadikapat);
    layout->addLayout(buttons, 5, 0, 1, 3);
    layout->setColumnStretch(1, 3);
    layout->setColumnStretch(3, 1);
    layout->setColumnStretch(4, 1);
    layout->setColumnStretch(5, 1);
    for (int row = 1; row <= 5; ++row)
        layout->setRowStretch(row, 1);
}

void NotFoundPanel::open(const QString &barcode, Quantity quantity)
{
    bulunulamayaurun->setText(barcode);
    m_quantity = quantity;
    // Set at each opening, so a rate chosen for the previous product does not carry over to this
    // one.
    m_kdvChoice->setRate(DatabasePlace::configured().defaultKdv);
    show();
    raise();
    // With the focus on the title, an Enter that ends a scan brings up onTitle()'s message and
    // stores nothing.
    urunbuunamadibeklet->setFocus(Qt::OtherFocusReason);
}

void NotFoundPanel::upperCaseName()
{
    // setText() moves the cursor to the end. Putting it back lets a letter be inserted in the
    // middle of a name without the next one landing at the end.
    const int cursor = urunadi->cursorPosition();
    urunadi->setText(turkishUpper(urunadi->text()));
    urunadi->setCursorPosition(cursor);
}

// clear() changes the text and so calls this once more; that second call finds the box empty and
// stops.
void NotFoundPanel::keepPriceANumber()
{
    // The price box holds nothing or a number: anything else (a lone comma) is emptied.
    if (!urunsatisi->text().isEmpty() && !NumberText::parse(urunsatisi->text()))
        urunsatisi->clear();
}

// Appends at the end of the price whatever the cursor position: "1" and then "2" gives "12". A
// comma tapped into an empty box is gone at once, because setText() runs keepPriceANumber().
void NotFoundPanel::onKey(const QString &caption)
{
    if (caption == eraseCaption)
        urunsatisi->clear();
    else
        urunsatisi->setText(urunsatisi->text() + caption);
}

// Checks the price and the rate first and puts the focus on the one that is missing; up to that
// point nothing has been stored or cleared.
void NotFoundPanel::onSave()
{
    if (urunsatisi->text().isEmpty()) {
        platform().information(QStringLiteral("Satış fiyatı mutlaka girlimelidir"),
                               QStringLiteral("    "));
        urunsatisi->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!m_kdvChoice->rate()) {
        platform().information(QStringLiteral("KDV oranını seçin"));
        m_kdvChoice->box()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Repeated here because text set by code does not pass through upperCaseName().
    urunadi->setText(turkishUpper(urunadi->text()));
    const double price = NumberText::parse(urunsatisi->text()).value_or(0);
    Product product;
    product.barkod = bulunulamayaurun->text();
    product.urun = urunadi->text();
    product.satis = price;
    // No purchase price is asked for, so a price of 20 is stored as 20 in both fields.
    product.alis = price;
    product.stok = 1;
    product.kdv = *m_kdvChoice->rate();
    // What the cashier typed stays for another try: a product that is not stored cannot be
    // sold. A try whose answer was lost may have stored it (so may another till meanwhile):
    // then it is sold as stored, never added twice.
    const DbResult<bool> taken = m_sales.barcodeTaken(product.barkod);
    // A failed look-up stops here without trying to insert. A barcode already taken skips the
    // insert and goes on to the sale, leaving the stored product as it is.
    if (!taken.ok || (!taken.value && !m_sales.insertProduct(product))) {
        platform().information(QStringLiteral("Ürün kaydedilemedi: veritabanına ulaşılamadı."),
                               Platform::defaultTitle(), Platform::Icon::Critical);
        return;
    }

    // Cleared only after success. The barcode box keeps its text, since the signal below still
    // reads it.
    urunadi->clear();
    urunsatisi->clear();
    hide();
    Q_EMIT stored(bulunulamayaurun->text(), m_quantity);
}

void NotFoundPanel::onClose()
{
    hide();
    Q_EMIT closed();
}

void NotFoundPanel::onTitle()
{
    // The answer is not used: whichever button is pressed, the panel and its boxes stay as they
    // were.
    platform().message(QStringLiteral("Bu ürün daha önce kaydedilmemiş"), Platform::defaultTitle(),
                       Platform::Icon::None,
                       {Platform::Button::Cancel, Platform::Button::Retry,
                        Platform::Button::Continue},
                       Platform::Button::Cancel);
}

bool NotFoundPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == urunbuunamadibeklet && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        urunadi->clear();
        urunsatisi->clear();
        Q_EMIT abandoned();
        // The key is used up here, so neither the button nor the widgets above it act on the same
        // Escape.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
