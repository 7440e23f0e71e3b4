/*
 * Fills, checks and stores one product, new or existing. openForAdd and openForEdit prepare the
 * boxes; m_editedNo, empty for a new product, then decides whether onSave inserts or goes through
 * storeEdit. An edit sends the fields that differ from m_opened, which is remembered once the
 * boxes are filled and renewed when the stock has moved. Typed keys pass eventFilter and onBoxKey,
 * while text from the on-screen keyboards comes in through the setTyped methods. A new barcode is
 * looked up when its box is left and again before the insert.
 */
#include "products/producteditor.h"

#include "common/numbertext.h"
#include "common/productgroup.h"
#include "common/turkish.h"
#include "data/database.h"
#include "data/databaseplace.h"
#include "data/settingskeys.h"
#include "keyboards/openkeyboard.h"
#include "platform/platform.h"
#include "users/passwordgate.h"
#include "widgets/gradientbutton.h"
#include "widgets/groupchoice.h"
#include "widgets/kdvratechoice.h"
#include "widgets/pictures.h"
#include "widgets/taps.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <functional>

namespace {

const QString addCaption = QStringLiteral("EKLE");
const QString editCaption = QStringLiteral("DÜZENLE");
const QString digits = QStringLiteral("0123456789");
// The comma is the decimal sign. Only characters are limited by this, not their order: "1,,5"
// passes and is stopped later, when onSave parses it.
const QString amountCharacters = QStringLiteral(",0123456789");

const QString barcodeTaken = QStringLiteral("Bu ürün kayıtlıdır Ürünü bulup düzenleyebilirsiniz");
const QString notStored = QStringLiteral("Ürün kaydedilemedi: veritabanına ulaşılamadı.");
const QString editedProductGone =
    QStringLiteral("Düzenlediğiniz ürün artık kayıtlı değil; değişiklik kaydedilmedi.");
// storeEdit puts the stock now stored in place of %1.
const QString stockMoved =
    QStringLiteral("Bu ürünün stoğu siz düzenlerken değişti; şimdiki stok: %1\n"
                   "Değişiklik kaydedilmedi. Stok kutusunda şimdiki stok var: gerekirse "
                   "düzeltip yeniden KAYDET'e basın.");

constexpr int boxPoints = 16;

QLineEdit *box(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    QFont font = edit->font();
    font.setPointSize(boxPoints);
    font.setBold(true);
    edit->setFont(font);
    edit->setMinimumHeight(44);
    return edit;
}

QLabel *boxLabel(const QString &name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(14);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel *keyboardIcon(const QString &name, QWidget *parent, std::function<void()> open)
{
    auto *icon = new QLabel(parent);
    icon->setObjectName(name);
    icon->setPixmap(Pictures::keyboard(QSize(60, 44)));
    icon->setAlignment(Qt::AlignCenter);
    icon->setCursor(Qt::PointingHandCursor);
    whenTapped(icon, std::move(open));
    return icon;
}

void say(const QString &text, Platform::Icon icon = Platform::Icon::None)
{
    platform().information(text, Platform::defaultTitle(), icon);
}

// True for an empty text too, so an empty line from the on-screen keyboard empties a number box.
bool onlyOf(const QString &text, const QString &allowed)
{
    return std::all_of(text.begin(), text.end(), [&allowed](QChar c) { return allowed.contains(c); });
}

}  // namespace

ProductEditor::ProductEditor(QWidget *parent)
    : TitledPanel(addCaption, parent),
      barkod2(box(QStringLiteral("barkod2"), this)),
      urun2(box(QStringLiteral("urun2"), this)),
      alis(box(QStringLiteral("alis"), this)),
      fiyat(box(QStringLiteral("fiyat"), this)),
      stok(box(QStringLiteral("stok"), this)),
      barkod2k(keyboardIcon(QStringLiteral("barkod2k"), this,
                            [] { openKeyboard(KeyboardKind::Numeric, 1, HiddenKey::Comma); })),
      urun2k(keyboardIcon(QStringLiteral("urun2k"), this,
                          [] { openKeyboard(KeyboardKind::Alphanumeric, 3); })),
      alisk(keyboardIcon(QStringLiteral("alisk"), this,
                         [] { openKeyboard(KeyboardKind::Numeric, 2, HiddenKey::DoubleZero); })),
      fiyatk(keyboardIcon(QStringLiteral("fiyatk"), this,
                          [] { openKeyboard(KeyboardKind::Numeric, 3, HiddenKey::DoubleZero); })),
      stokk(keyboardIcon(QStringLiteral("stokk"), this,
                         [] { openKeyboard(KeyboardKind::Numeric, 4, HiddenKey::DoubleZero); })),
      m_kdvChoice(new KdvRateChoice(this)),
      m_groupChoice(new GroupChoice(QStringLiteral("reyon"), groupKeyboardCode, this)),
      doNotAskCheckBox(new QCheckBox(QStringLiteral("Açılırken şifre sormasın"), this)),
      vazgec2(touchButton(QStringLiteral("vazgec2"), QStringLiteral("VAZGEÇ"),
                          {16514043, 8421631, 14737632, 255, 0}, this)),
      kaydet2(touchButton(QStringLiteral("kaydet2"), QStringLiteral("KAYDET VE KAPAT"),
                          {16514043, 8454016, 14737632, 49152, 0}, this)),
      kayit(touchButton(QStringLiteral("kayit"), QStringLiteral("KAYDET"),
                        {16514043, 8454016, 14737632, 49152, 0}, this))
{
    setObjectName(QStringLiteral("kisiekle2"));
    QFont titleFont = font();
    titleFont.setPointSize(14);
    setFont(titleFont);
    doNotAskCheckBox->setObjectName(QStringLiteral("Check1"));
    QFont checkFont = doNotAskCheckBox->font();
    checkFont.setPointSize(12);
    doNotAskCheckBox->setFont(checkFont);
    // Enter on the last box moves here; Enter then saves, as a tap does.
    kayit->setFocusPolicy(Qt::TabFocus);
    // The file keeps 50 characters: the boxes take no more, so nothing is cut when stored.
    for (QLineEdit *text : {barkod2, urun2})
        text->setMaxLength(int(storedTextLimit));

    auto *layout = new QGridLayout(this);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(8);
    const struct {
        const char *name;
        QString caption;
        QLineEdit *box;
        QLabel *icon;
    } rows[] = {
        {"Label_barkod", QStringLiteral("Barkod"), barkod2, barkod2k},
        {"Label_urun", QStringLiteral("Ürün adı"), urun2, urun2k},
        {"Label_alis", QStringLiteral("Alış fiyatı"), alis, alisk},
        {"Label_fiyat", QStringLiteral("Satış fiyatı"), fiyat, fiyatk},
        {"Label_stok", QStringLiteral("Stok"), stok, stokk},
    };
    // Counts the grid rows from the top: 0 to 4 for the five boxes of the table, then 5 for the
    // rate, 6 for the group, 7 for the tick and 8 for the buttons.
    int row = 0;
    for (const auto &r : rows) {
        layout->addWidget(boxLabel(QLatin1String(r.name), r.caption, this), row, 0);
        layout->addWidget(r.box, row, 1);
        layout->addWidget(r.icon, row, 2);
        // eventFilter sees the box's keys before the box does and can swallow them; for barkod2 it
        // also watches the loss of focus.
        r.box->installEventFilter(this);
        ++row;
    }
    layout->addWidget(boxLabel(QStringLiteral("Label_kdv"), QStringLiteral("KDV"), this), row, 0);
    layout->addWidget(m_kdvChoice, row++, 1, 1, 2);
    m_kdvChoice->box()->installEventFilter(this);
    layout->addWidget(boxLabel(QStringLiteral("Label_reyon"), QStringLiteral("Reyon"), this), row,
                      0, Qt::AlignTop);
    layout->addWidget(m_groupChoice, row++, 1, 1, 2);
    m_groupChoice->box()->installEventFilter(this);
    layout->addWidget(doNotAskCheckBox, row++, 0, 1, 3, Qt::AlignLeft);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(vazgec2);
    buttons->addWidget(kaydet2);
    buttons->addWidget(kayit);
    layout->addLayout(buttons, row, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    kayit->installEventFilter(this);

    // Every change of the tick is stored at once, before anything is saved.
    connect(doNotAskCheckBox, &QCheckBox::toggled, this,
            [](bool ticked) { PasswordGate::setDoNotAsk(SettingKeys::sifresor1, ticked); });
    // textEdited comes from the user's editing only, not from setText, so the setText inside
    // upperCaseName does not call it again.
    connect(urun2, &QLineEdit::textEdited, this, &ProductEditor::upperCaseName);
    // The result of onSave is dropped here: KAYDET leaves the form open either way. Only
    // onSaveAndClose needs it.
    connect(kayit, &GradientButton::clicked, this, [this] { onSave(); });
    connect(kaydet2, &GradientButton::clicked, this, &ProductEditor::onSaveAndClose);
    connect(vazgec2, &GradientButton::clicked, this, &ProductEditor::onCancel);
    // Hidden until openForAdd or openForEdit shows it; text from the on-screen keyboards is
    // ignored meanwhile.
    hide();
}

// Shows the stored choice in the tick. With its signals on, setChecked could run the toggled
// handler and write the setting back.
void ProductEditor::loadPasswordChoice()
{
    // Loading is no change by the user: the stored text stays as it was.
    const QSignalBlocker loading(doNotAskCheckBox);
    doNotAskCheckBox->setChecked(PasswordGate::doNotAsk(SettingKeys::sifresor1));
}

// Starts an empty form. setEditedNo enables the barcode box, which an edit had disabled; without
// that the setFocus at the end would do nothing.
void ProductEditor::openForAdd()
{
    setEditedNo(std::nullopt);
    clearBoxes();
    // clearBoxes leaves the rate alone, so it is set here, from the configured default.
    m_kdvChoice->setRate(DatabasePlace::configured().defaultKdv);
    offerShopGroups();
    show();
    raise();
    barkod2->setFocus(Qt::OtherFocusReason);
}

// Shows a stored product for editing. The boxes are filled before rememberOpenedTexts copies them;
// the other way round, storeEdit would compare with the texts of the product before.
void ProductEditor::openForEdit(const Product &product)
{
    setEditedNo(product.no);
    barkod2->setText(product.barkod);
    urun2->setText(product.urun);
    alis->setText(NumberText::plain(product.alis));
    fiyat->setText(NumberText::plain(product.satis));
    stok->setText(NumberText::plain(product.stok));
    m_kdvChoice->setRate(product.kdv);
    m_groupChoice->setGroup(product.grup);
    offerShopGroups();
    // The group is read back from the choice, not taken from `product`, because onSave reads it
    // there too: if the choice gives it in another form, that alone does not count as a change.
    rememberOpenedTexts(product.stok, product.kdv, m_groupChoice->group());
    show();
    raise();
    fiyat->setFocus(Qt::OtherFocusReason);
}

// Keeps what the form showed at opening, for storeEdit to compare with. The stock is kept twice:
// its text shows whether the box was changed, and the number goes to changeProduct just as it was
// read.
void ProductEditor::rememberOpenedTexts(double stockSeen, int kdv, const QString &grup)
{
    m_opened = {urun2->text(), alis->text(), fiyat->text(), stok->text(), stockSeen, kdv, grup};
}

void ProductEditor::offerShopGroups()
{
    // A failed look-up is not reported: the offer is merely empty, and the product can still be
    // stored.
    const DbResult<std::vector<QString>> groups = baglanti().productGroups();
    m_groupChoice->setOffered(groups.ok ? ProductGroup::toOffer(groups.value) : QStringList());
}

// Switches the form between adding (no number) and editing (a number), keeping caption and barcode
// box in step with m_editedNo. The disabled box also makes take() and onBarcodeLeft pass over it
// during an edit.
void ProductEditor::setEditedNo(std::optional<qint64> no)
{
    m_editedNo = no;
    setCaption(no ? editCaption : addCaption);
    // A product's barcode cannot be changed.
    barkod2->setEnabled(!no);
    barkod2k->setEnabled(!no);
}

// Empties the boxes but not the KDV rate: after KAYDET the rate last chosen stays for the next
// product.
void ProductEditor::clearBoxes()
{
    for (QLineEdit *edit : {barkod2, urun2, alis, fiyat, stok, m_groupChoice->box()})
        edit->clear();
}

// Stops at the first box that fails, names it in a message and puts the focus there. `button`
// changes only the wording for the sale price. The purchase price and stock may be empty and are
// checked in onSave.
bool ProductEditor::checkRequiredBoxes(SaveButton button)
{
    // Spaces alone count as empty, here and for the name.
    if (barkod2->text().trimmed().isEmpty()) {
        say(QStringLiteral("Barkod alanını boş bırakmayın"));
        barkod2->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (urun2->text().trimmed().isEmpty()) {
        say(QStringLiteral("Ürün alanını boş bırakmayın"));
        urun2->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Asks for a readable number, not for a value above zero: a price of 0 passes, while "1,,5"
    // gets the same message as an empty box.
    if (!NumberText::parse(fiyat->text())) {
        say(button == SaveButton::Kaydet ? QStringLiteral("Satış Fiyat alanını boş bırakmayın")
                                         : QStringLiteral("Satış fiyatı alanını boş bırakmayın"));
        fiyat->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // As with the price, 0 % is a chosen rate and passes; only a missing choice is refused.
    if (!m_kdvChoice->rate()) {
        say(QStringLiteral("KDV oranını seçin"));
        m_kdvChoice->box()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Returns true only when the product was stored, which onSaveAndClose takes as leave to close.
// Each refusal returns before the boxes are cleared, so the user can correct the entry and try
// again. After a success, even of an edit, the form is ready for a new product.
bool ProductEditor::onSave()
{
    if (!checkRequiredBoxes(SaveButton::Kaydet))
        return false;
    // An empty purchase price or stock counts as 0; a mistyped one ("1,,5") is refused, as
    // storing 0 would wipe a product's stock.
    const struct {
        QLineEdit *box;
        QString refusal;
    } optionalNumbers[] = {
        {alis, QStringLiteral("Alış fiyatı alanına geçerli bir sayı yazın")},
        {stok, QStringLiteral("Stok alanına geçerli bir sayı yazın")},
    };
    for (const auto &number : optionalNumbers) {
        if (number.box->text().isEmpty()) {
            // The 0 goes into the box itself because storeEdit compares box texts: a stock opened
            // as "12" and then emptied becomes "0", differs from "12" and is sent as 0.
            number.box->setText(QStringLiteral("0"));
        } else if (!NumberText::parse(number.box->text())) {
            say(number.refusal);
            number.box->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // The checks above let only readable numbers and a chosen rate through, so the value_or
    // fallbacks below do not come into play.
    Product product;
    // Trimmed just as in checkBarcode, so that the barcode looked up is the one inserted. The name
    // is handed on with its spaces.
    product.barkod = barkod2->text().trimmed();
    product.urun = urun2->text();
    product.satis = NumberText::parse(fiyat->text()).value_or(0);
    product.alis = NumberText::parse(alis->text()).value_or(0);
    product.stok = NumberText::parse(stok->text()).value_or(0);
    product.kdv = m_kdvChoice->rate().value_or(usualKdvRate);
    product.grup = m_groupChoice->group();

    if (m_editedNo) {
        if (!storeEdit(product))
            return false;
    } else {
        // A scanner's Enter or a tap on KAYDET never leaves the barcode box, so the box's own
        // check may not have run.
        const BarcodeCheck check = checkBarcode();
        if (check == BarcodeCheck::Taken) {
            refuseTakenBarcode();
            return false;
        }
        // After a failed look-up the insert is not even tried; both failures give the same message
        // and leave the boxes filled.
        if (check == BarcodeCheck::Unknown || !baglanti().insertProduct(product)) {
            say(notStored, Platform::Icon::Warning);
            return false;
        }
        say(QStringLiteral("Eklendi"));
    }
    clearBoxes();
    // The group just stored may be new: the next product can pick it.
    offerShopGroups();
    Q_EMIT saved();
    // Must come after storeEdit, which reads m_editedNo, and before setFocus, as barkod2 is still
    // disabled after an edit and would not take the focus.
    setEditedNo(std::nullopt);
    barkod2->setFocus(Qt::OtherFocusReason);
    return true;
}

// Sends the changed fields of the edited product and returns true only when they were written.
// Needs m_editedNo to be set and m_opened to belong to the same product. With only the sale price
// changed from "12,5" to "13", the change holds 13 for it and nothing for the name, purchase
// price, stock, rate and group.
bool ProductEditor::storeEdit(const Product &typed)
{
    // Compares texts, not numbers, so an untouched box is never sent as a change through rounding.
    // "12,5" retyped as "12,50" does count as changed.
    const auto ifChanged = [](const QLineEdit *edit, const QString &opened, auto value) {
        return edit->text() == opened ? std::nullopt : std::optional(value);
    };
    ProductChange change;
    change.urun = ifChanged(urun2, m_opened.urun, typed.urun);
    change.alis = ifChanged(alis, m_opened.alis, typed.alis);
    change.satis = ifChanged(fiyat, m_opened.satis, typed.satis);
    change.stok = ifChanged(stok, m_opened.stok, typed.stok);
    // Sent in every case, even when the stock box was left alone.
    change.stockSeen = m_opened.stockSeen;
    // The rate and the group have no opened text and are compared by value.
    if (typed.kdv != m_opened.kdv)
        change.kdv = typed.kdv;
    if (typed.grup != m_opened.grup)
        change.grup = typed.grup;
    const DbResult<ProductChangeResult> changed = baglanti().changeProduct(*m_editedNo, change);
    // m_opened stays as it was on a failure, so the next KAYDET works out the same changes again.
    if (!changed.ok) {
        say(notStored, Platform::Icon::Warning);
        return false;
    }
    switch (changed.value.outcome) {
    case ProductChangeResult::Outcome::Written:
        say(QStringLiteral("Düzenlendi"));
        return true;
    case ProductChangeResult::Outcome::Gone:
        say(editedProductGone, Platform::Icon::Warning);
        return false;
    // Leaves the switch for the steps below, which prepare a second try.
    case ProductChangeResult::Outcome::StockMoved:
        break;
    }
    // Sales went on while the editor was open: the stock now stored is shown, and the next
    // KAYDET writes the other changes with it unless the manager types a stock again.
    stok->setText(NumberText::plain(changed.value.storedStock));
    // The shown stock becomes the new starting point. Opened at 10, typed as 15 and meanwhile sold
    // down to 9, the box now shows 9 and m_opened holds 9: KAYDET without a further edit sends no
    // stock, while typing 14 sends 14 with 9 as the stock seen. The other fields still differ from
    // m_opened and are sent again.
    m_opened.stok = stok->text();
    m_opened.stockSeen = changed.value.storedStock;
    say(stockMoved.arg(stok->text()), Platform::Icon::Warning);
    stok->setFocus(Qt::OtherFocusReason);
    return false;
}

// The check runs here first for this button's own wording; the one inside onSave then finds
// nothing left to refuse. A refused or failed save keeps the form open.
void ProductEditor::onSaveAndClose()
{
    if (checkRequiredBoxes(SaveButton::KaydetVeKapat) && onSave())
        onCancel();
}

// Closes the form, also after a successful KAYDET VE KAPAT. The barcode is cleared before hide(),
// so that a loss of focus caused by hiding finds an empty box and starts no look-up. What stays in
// the other boxes is replaced at the next opening.
void ProductEditor::onCancel()
{
    setEditedNo(std::nullopt);
    barkod2->clear();
    urun2->clear();
    fiyat->clear();
    hide();
}

// Keeps a failed look-up apart from a free barcode: onSave inserts only on Free, while
// onBarcodeLeft stays silent on Unknown.
ProductEditor::BarcodeCheck ProductEditor::checkBarcode() const
{
    const DbResult<bool> taken = baglanti().barcodeTaken(barkod2->text().trimmed());
    if (!taken.ok)
        return BarcodeCheck::Unknown;
    return taken.value ? BarcodeCheck::Taken : BarcodeCheck::Free;
}

void ProductEditor::refuseTakenBarcode()
{
    // Emptied before the message box takes the focus away, so that losing the focus to it
    // finds nothing to check.
    barkod2->clear();
    say(barcodeTaken, Platform::Icon::Information);
    barkod2->setFocus(Qt::OtherFocusReason);
}

// Warns about a taken barcode before the rest is typed. The isEnabled test leaves out edits, where
// the barcode is the product's own and would be found taken.
void ProductEditor::onBarcodeLeft()
{
    // A failed look-up is left to KAYDET, which stores nothing without one.
    if (barkod2->isEnabled() && !barkod2->text().trimmed().isEmpty()
        && checkBarcode() == BarcodeCheck::Taken)
        refuseTakenBarcode();
}

// Watches the boxes and the KAYDET button. Returning true swallows an event; false lets the widget
// handle it as usual.
bool ProductEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == barkod2 && event->type() == QEvent::FocusOut) {
        // Losing the focus to another window (a keyboard, a message box) is no leaving of the
        // box: KAYDET checks the barcode in any case.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            onBarcodeLeft();
        // The box must still get the event, as QLineEdit has its own work to do on losing the
        // focus.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return TitledPanel::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == kayit) {
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        kayit->click();
        // Swallowed, so that the button cannot act on the same Enter a second time.
        return true;
    }
    // A watched widget that is no QLineEdit keeps all its keys.
    if (auto *edit = qobject_cast<QLineEdit *>(watched))
        return onBoxKey(edit, key);
    return false;
}

// The key rules of the boxes: Enter moves on and is not typed; barcode and numbers take only
// their characters; control keys pass.
bool ProductEditor::onBoxKey(QLineEdit *edit, const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Goes down the boxes from the barcode to the stock and then to KAYDET, passing over rate
        // and group; Enter in the group box leads to KAYDET too. The Tab reason given below is not
        // one that eventFilter excludes, so leaving barkod2 this way checks the barcode.
        QWidget *next = edit == barkod2 ? static_cast<QWidget *>(urun2)
                        : edit == urun2 ? static_cast<QWidget *>(alis)
                        : edit == alis  ? static_cast<QWidget *>(fiyat)
                        : edit == fiyat ? static_cast<QWidget *>(stok)
                                        : static_cast<QWidget *>(kayit);
        next->setFocus(Qt::TabFocusReason);
        return true;
    }
    const QString text = key->text();
    // Arrow keys have no text and Backspace has an unprintable one, so both reach the box. The
    // name and the group take any character.
    if (edit == urun2 || edit == m_groupChoice->box() || text.isEmpty() || !text.at(0).isPrint())
        return false;
    // True swallows the key: a point never gets into a price box by typing, nor a comma into the
    // barcode box.
    return !onlyOf(text, edit == barkod2 ? digits : amountCharacters);
}

void ProductEditor::upperCaseName()
{
    // setText moves the cursor to the end; without putting it back, a letter typed in the middle
    // of a name would send the next one to the end.
    const int cursor = urun2->cursorPosition();
    urun2->setText(turkishUpper(urun2->text()));
    urun2->setCursorPosition(cursor);
}

// Takes a line from an on-screen keyboard into a box, whole or not at all. An empty `allowed`
// means free text, stored in upper case; otherwise one wrong character, as in "12a" for a barcode,
// leaves the box as it was without a message. The box gets the focus in each case, unless the form
// is hidden or the box disabled.
void ProductEditor::take(QLineEdit *edit, const QString &text, const QString &allowed)
{
    if (isHidden() || !edit->isEnabled())
        return;
    // Checked beforehand because setText cuts at maxLength without a word: 60 characters for a box
    // of 50 would lose the last 10.
    if (text.size() > edit->maxLength()) {
        // A keyboard line longer than the box: nothing is taken, and the user is told why.
        say(QStringLiteral("En fazla %1 karakter yazılabilir.").arg(edit->maxLength()));
    } else if (allowed.isEmpty()) {
        edit->setText(turkishUpper(text));
    } else if (onlyOf(text, allowed)) {
        edit->setText(text);
    }
    edit->setFocus(Qt::OtherFocusReason);
}

// Starts no look-up by itself; the barcode is checked when the box is left or on KAYDET.
void ProductEditor::setTypedBarcode(const QString &text)
{
    take(barkod2, text, digits);
}

// The empty set makes take() upper-case the name, as setText does not trigger upperCaseName.
void ProductEditor::setTypedName(const QString &text)
{
    take(urun2, text, {});
}

void ProductEditor::setTypedPurchasePrice(const QString &text)
{
    take(alis, text, amountCharacters);
}

void ProductEditor::setTypedSalePrice(const QString &text)
{
    take(fiyat, text, amountCharacters);
}

void ProductEditor::setTypedStock(const QString &text)
{
    take(stok, text, amountCharacters);
}

// Passes by take(), so the test for a hidden form is repeated here; the choice handles the text
// itself.
void ProductEditor::setTypedGroup(const QString &text)
{
    if (!isHidden())
        m_groupChoice->setTypedGroup(text);
}
