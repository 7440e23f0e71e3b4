/*
 * Lets a manager see, add and remove campaigns on a touch screen. openFresh reads the stored
 * campaigns into m_campaigns and the visible list, then empties the form below. While a new
 * campaign is put together, the handlers change m_kind, m_weekdays, m_chosenBarcodes and
 * m_chosenGroups, and showChosen redraws the form from them. Adding goes through typedCampaign,
 * which reads the boxes, and then to the database under the session's manager; removing finds the
 * campaign by its row. After a successful add and after an attempt to remove, load reads the list
 * again.
 */
#include "menus/kampanyalar.h"

#include "common/numbertext.h"
#include "data/database.h"
#include "keyboards/openkeyboard.h"
#include "menus/campaigntext.h"
#include "menus/menu.h"
#include "platform/platform.h"
#include "session/focushandover.h"
#include "session/sessionmanager.h"
#include "session/windowregistry.h"
#include "widgets/fonts.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"
#include "widgets/taps.h"
#include "widgets/titledpanel.h"
#include "widgets/touchcalendar.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr ButtonColours red{16514043, 8421631, 14737632, 255, 0};
constexpr ButtonColours green{16514043, 8454016, 14737632, 49152, 0};
// As the KDV rate's buttons: the chosen one lit green.
constexpr ButtonColours unlit{16514043, 14737632, 12632256, 8421504, 0};
constexpr ButtonColours lit{16514043, 49152, 8454016, 32768, 0};

const QString notRead = QStringLiteral("Kampanyalar okunamadı: veritabanına ulaşılamadı.");

struct KindButton {
    CampaignKind kind;
    const char *name;
    const char16_t *caption;
};
const KindButton kindButtons[] = {
    {CampaignKind::PercentOff, "tur_yuzde", u"YÜZDE İNDİRİM"},
    {CampaignKind::AmountOff, "tur_tutar", u"TUTAR İNDİRİM"},
    {CampaignKind::FixedPrice, "tur_sabit", u"SABİT FİYAT"},
    {CampaignKind::BundlePrice, "tur_paket", u"N AL X TL"},
    {CampaignKind::BuyPay, "tur_alode", u"N AL M ÖDE"},
    {CampaignKind::NthItemPercent, "tur_nurun", u"N. ÜRÜN %"},
    {CampaignKind::CheapestFree, "tur_enucuz", u"EN UCUZU BEDAVA"},
};

// Index 0 is Monday, so day 1 to 7 of the form is read at day - 1.
const char16_t *const weekdayCaptions[] = {u"Pzt", u"Sal", u"Çar", u"Per", u"Cum", u"Cmt", u"Paz"};

void say(const QString &text, Platform::Icon icon = Platform::Icon::Warning)
{
    platform().information(text, Platform::defaultTitle(), icon);
}

QLabel *formLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setFont(sizedFont(label->font(), 12, true));
    return label;
}

QLineEdit *touchField(const QString &name, QWidget *parent, int width)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFont(sizedFont(field->font(), 14, true));
    field->setMinimumHeight(40);
    if (width > 0)
        field->setFixedWidth(width);
    return field;
}

QLabel *keyboardPicture(const QString &name, KeyboardKind kind, int code, QWidget *parent)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setPixmap(Pictures::keyboard(QSize(56, 40)));
    // kind and code are copied into the handler, because the tap comes after this function has
    // returned and its parameters are gone.
    whenTapped(picture, [kind, code] {
        openKeyboard(kind, code,
                     kind == KeyboardKind::Numeric ? HiddenKey::DoubleZero : HiddenKey::None);
    });
    return picture;
}

GradientButton *smallButton(const QString &name, const QString &caption,
                            const ButtonColours &colours, QWidget *parent)
{
    GradientButton *button = touchButton(name, caption, colours, parent);
    button->setFontSize(11);
    button->setMinimumHeight(44);
    return button;
}

// "13" or "13,30": a time of day; nullopt for anything else.
std::optional<QTime> typedHour(const QString &text)
{
    const QStringList parts = text.trimmed().split(u',');
    bool hourOk = false;
    // With one part there are no minutes to read, so they count as good and stay 0: "13" is 13:00.
    // With two parts toInt decides: "13,30" is 13:30, while "13," has an empty second part and
    // fails.
    bool minuteOk = parts.size() == 1;
    const int hour = parts.value(0).toInt(&hourOk);
    const int minute = parts.size() == 2 ? parts[1].toInt(&minuteOk) : 0;
    if (!hourOk || !minuteOk || parts.size() > 2)
        return std::nullopt;
    // QTime accepts hours 0 to 23 and minutes 0 to 59, so "24" or "13,75" ends here as nullopt.
    const QTime time(hour, minute);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

enum class Figure { Percent, Amount, Count, PayCount };

// Which figures a kind of campaign takes (the others are hidden).
bool figureNeeded(CampaignKind kind, Figure figure)
{
    using K = CampaignKind;
    // showChosen opens the boxes by this answer and typedCampaign reads them by it, so what the
    // manager can type and what is demanded stay the same. NthItemPercent, for example, takes a
    // percentage and a count.
    switch (figure) {
    case Figure::Percent: return kind == K::PercentOff || kind == K::NthItemPercent;
    case Figure::Amount:
        return kind == K::AmountOff || kind == K::FixedPrice || kind == K::BundlePrice;
    case Figure::Count:
        // Written as an exclusion: a kind added to the enum would take a count unless it is named
        // here.
        return kind != K::PercentOff && kind != K::AmountOff && kind != K::FixedPrice;
    case Figure::PayCount: return kind == K::BuyPay;
    }
    return false;
}

}  // namespace

// Members are initialised in the order the class declares them, so m_frame must be declared before
// the widgets that take it as parent, and m_newCampaign before m_name and m_addButton.
kampanyalar::kampanyalar(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_frame(new TitledPanel(QStringLiteral(" Kampanyalar"), this)),
      m_list(new QListWidget(m_frame)),
      m_removeButton(
          smallButton(QStringLiteral("kampanyasil"), QStringLiteral("SEÇİLENİ SİL"), red, m_frame)),
      m_newCampaign(new TitledPanel(QStringLiteral("YENİ KAMPANYA"), m_frame)),
      m_name(touchField(QStringLiteral("kampanyaadi"), m_newCampaign, 0)),
      m_addButton(smallButton(QStringLiteral("kampanyaekle"), QStringLiteral("KAMPANYAYI EKLE"),
                              green, m_newCampaign)),
      m_closeButton(smallButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), red, m_frame))
{
    setObjectName(QStringLiteral("kampanyalar"));
    setWindowTitle(QStringLiteral("Kampanyalar"));
    setWindowState(Qt::WindowMaximized);
    m_frame->setObjectName(QStringLiteral("vkFrame1"));
    m_frame->setFont(sizedFont(m_frame->font(), 14));
    m_newCampaign->setObjectName(QStringLiteral("yenikampanya"));
    m_newCampaign->setFont(sizedFont(m_newCampaign->font(), 12));

    m_list->setObjectName(QStringLiteral("kampanyalistesi"));
    m_list->setFont(sizedFont(m_list->font(), 13, true));
    m_list->setSpacing(3);
    m_list->setWordWrap(true);
    m_list->setMinimumHeight(120);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(formLabel(QStringLiteral("Adı"), m_newCampaign));
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(keyboardPicture(QStringLiteral("kampanyaadik"), KeyboardKind::Alphanumeric,
                                       nameKeyboardCode, m_newCampaign));

    auto *form = new QVBoxLayout(m_newCampaign);
    form->setContentsMargins(8, 28, 8, 8);
    form->setSpacing(6);
    form->addLayout(nameRow);
    form->addWidget(buildKinds());
    form->addWidget(buildFigures());
    form->addWidget(buildTimes());
    form->addWidget(buildProducts(), 1);
    form->addWidget(m_addButton, 0, Qt::AlignRight);
    m_addButton->setMinimumWidth(240);

    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(m_removeButton);
    listButtons->addStretch(1);
    listButtons->addWidget(m_closeButton);
    m_removeButton->setMinimumWidth(200);
    m_closeButton->setMinimumWidth(200);

    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(8, 30, 8, 8);
    frameLayout->setSpacing(6);
    frameLayout->addWidget(m_list, 1);
    frameLayout->addLayout(listButtons);
    frameLayout->addWidget(m_newCampaign, 3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    connect(m_addButton, &GradientButton::clicked, this, &kampanyalar::onAdd);
    connect(m_removeButton, &GradientButton::clicked, this, &kampanyalar::onRemove);
    connect(m_closeButton, &GradientButton::clicked, this, &QWidget::close);
    // Has to stay after the four build functions: showChosen indexes m_weekdayButtons, looks up
    // m_figureKeyboards with at() and writes to the figure fields and m_products, none of which
    // exist before them. No barcode is chosen yet, so this call reads nothing from the database.
    chooseKind(CampaignKind::PercentOff);
}

QWidget *kampanyalar::buildKinds()
{
    auto *kinds = new QWidget(m_newCampaign);
    auto *row = new QHBoxLayout(kinds);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const KindButton &kind : kindButtons) {
        GradientButton *button = smallButton(QString::fromLatin1(kind.name),
                                             QString::fromUtf16(kind.caption), unlit, kinds);
        row->addWidget(button);
        m_kindButtons.emplace_back(kind.kind, button);
        connect(button, &GradientButton::clicked, this, [this, k = kind.kind] { onKindTapped(k); });
    }
    return kinds;
}

QWidget *kampanyalar::buildFigures()
{
    auto *figures = new QWidget(m_newCampaign);
    auto *row = new QHBoxLayout(figures);
    row->setContentsMargins(0, 0, 0, 0);
    // field is a reference to the member pointer, so the lambda both creates the box and sets
    // m_percent, m_amount, m_count or m_payCount. The picture is filed under its field in
    // m_figureKeyboards, where showChosen looks it up to hide it.
    const auto figure = [&](QLineEdit *&field, const QString &name, const QString &caption,
                            int code) {
        auto *box = new QWidget(figures);
        box->setObjectName(name + QStringLiteral("alani"));
        auto *inside = new QHBoxLayout(box);
        inside->setContentsMargins(0, 0, 0, 0);
        field = touchField(name, box, 90);
        inside->addWidget(formLabel(caption, box));
        inside->addWidget(field);
        QLabel *picture = keyboardPicture(name + u'k', KeyboardKind::Numeric, code, box);
        inside->addWidget(picture);
        m_figureKeyboards[field] = picture;
        row->addWidget(box);
    };
    figure(m_percent, QStringLiteral("yuzde"), QStringLiteral("Yüzde"), percentKeyboardCode);
    figure(m_amount, QStringLiteral("tutar"), QStringLiteral("Tutar (TL)"), amountKeyboardCode);
    figure(m_count, QStringLiteral("adet"), QStringLiteral("Adet (N)"), countKeyboardCode);
    figure(m_payCount, QStringLiteral("odenen"), QStringLiteral("Ödenen (M)"),
           payCountKeyboardCode);
    row->addStretch(1);
    return figures;
}

QWidget *kampanyalar::buildTimes()
{
    auto *times = new QWidget(m_newCampaign);
    auto *grid = new QGridLayout(times);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    const auto dayPicker = [times](const QString &name) {
        auto *picker = new QDateEdit(times);
        picker->setObjectName(name);
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        picker->setFont(sizedFont(picker->font(), 14, true));
        picker->setMinimumSize(170, 40);
        makeCalendarTouchSized(*picker);
        return picker;
    };
    m_firstDay = dayPicker(QStringLiteral("ilkgun"));
    m_lastDay = dayPicker(QStringLiteral("songun"));
    m_fromHour = touchField(QStringLiteral("baslangicsaati"), times, 70);
    m_toHour = touchField(QStringLiteral("bitissaati"), times, 70);
    grid->addWidget(formLabel(QStringLiteral("Günler"), times), 0, 0);
    grid->addWidget(m_firstDay, 0, 1);
    grid->addWidget(formLabel(QStringLiteral("–"), times), 0, 2);
    grid->addWidget(m_lastDay, 0, 3);
    grid->addWidget(formLabel(QStringLiteral("Saatler (boş: bütün gün)"), times), 0, 4);
    grid->addWidget(m_fromHour, 0, 5);
    grid->addWidget(keyboardPicture(QStringLiteral("baslangicsaatik"), KeyboardKind::Numeric,
                                    fromHourKeyboardCode, times),
                    0, 6);
    grid->addWidget(m_toHour, 0, 7);
    grid->addWidget(keyboardPicture(QStringLiteral("bitissaatik"), KeyboardKind::Numeric,
                                    toHourKeyboardCode, times),
                    0, 8);
    grid->setColumnStretch(9, 1);

    auto *weekdays = new QHBoxLayout;
    weekdays->addWidget(formLabel(QStringLiteral("Haftanın günleri (hiçbiri: her gün)"), times));
    // Buttons are added in day order, so day 1 sits at index 0; showChosen counts on that.
    for (int day = 1; day <= 7; ++day) {
        GradientButton *button =
            smallButton(QStringLiteral("gun%1").arg(day),
                        QString::fromUtf16(weekdayCaptions[day - 1]), unlit, times);
        button->setMinimumWidth(64);
        weekdays->addWidget(button);
        m_weekdayButtons.push_back(button);
        connect(button, &GradientButton::clicked, this, [this, day] { onWeekdayTapped(day); });
    }
    weekdays->addStretch(1);
    grid->addLayout(weekdays, 1, 0, 1, 10);
    return times;
}

QWidget *kampanyalar::buildProducts()
{
    auto *products = new QWidget(m_newCampaign);
    auto *grid = new QGridLayout(products);
    grid->setContentsMargins(0, 0, 0, 0);
    m_barcode = touchField(QStringLiteral("kampanyabarkod"), products, 220);
    m_barcode->setPlaceholderText(QStringLiteral("barkodu okutun"));
    m_group = touchField(QStringLiteral("kampanyareyon"), products, 220);
    m_products = new QListWidget(products);
    m_products->setObjectName(QStringLiteral("kampanyaurunleri"));
    m_products->setFont(sizedFont(m_products->font(), 12, true));
    GradientButton *addGroup =
        smallButton(QStringLiteral("reyonekle"), QStringLiteral("REYONU EKLE"), green, products);
    GradientButton *removeProduct =
        smallButton(QStringLiteral("urunucikar"), QStringLiteral("ÜRÜNÜ ÇIKAR"), red, products);
    grid->addWidget(formLabel(QStringLiteral("Barkod"), products), 0, 0);
    grid->addWidget(m_barcode, 0, 1, 1, 2);
    grid->addWidget(formLabel(QStringLiteral("Reyon"), products), 1, 0);
    grid->addWidget(m_group, 1, 1);
    grid->addWidget(keyboardPicture(QStringLiteral("kampanyareyonk"), KeyboardKind::Alphanumeric,
                                    groupKeyboardCode, products),
                    1, 2);
    grid->addWidget(addGroup, 2, 1, 1, 2);
    grid->addWidget(m_products, 0, 3, 3, 1);
    grid->addWidget(removeProduct, 0, 4);
    grid->setColumnStretch(3, 1);
    // Enter takes the barcode over, whether typed or sent by a scanner that ends its code with it.
    connect(m_barcode, &QLineEdit::returnPressed, this, &kampanyalar::onBarcodeScanned);
    connect(addGroup, &GradientButton::clicked, this, &kampanyalar::onAddGroup);
    connect(removeProduct, &GradientButton::clicked, this, &kampanyalar::onRemoveProduct);
    return products;
}

// Reading again at every opening picks up campaigns changed since the last one. The focus is set
// at the end so that a scan goes straight into the barcode box.
void kampanyalar::openFresh()
{
    load();
    clearNew();
    showInFront(*this);
    m_barcode->setFocus();
}

void kampanyalar::load()
{
    // Both are emptied before the read. Row n of m_list is m_campaigns[n], which onRemove relies
    // on, and a failed read must leave the two equally empty rather than show old rows.
    m_list->clear();
    m_campaigns.clear();
    const DbResult<std::vector<Campaign>> read = baglanti().campaigns();
    if (!read.ok) {
        say(notRead);
        return;
    }
    m_campaigns = read.value;
    // One database read per barcode of each campaign. A failed read and an unknown barcode both
    // give an empty name, for which CampaignText::line prints the barcode itself.
    const auto productName = [](const QString &barcode) {
        const auto found = baglanti().productByBarcode(barcode);
        return found.ok && found.value ? found.value->urun : QString();
    };
    for (const Campaign &campaign : m_campaigns)
        m_list->addItem(CampaignText::line(campaign, productName));
}

void kampanyalar::clearNew()
{
    for (QLineEdit *field : {m_name, m_percent, m_amount, m_count, m_payCount, m_fromHour, m_toHour,
                             m_barcode, m_group})
        field->clear();
    const QDate today = platform().now().date();
    m_firstDay->setDate(today);
    // Seven calendar days counting both ends: 1 January gives 7 January as the last day.
    m_lastDay->setDate(today.addDays(6));
    m_weekdays.clear();
    m_chosenBarcodes.clear();
    m_chosenGroups.clear();
    chooseKind(CampaignKind::PercentOff);
}

void kampanyalar::chooseKind(CampaignKind kind)
{
    m_kind = kind;
    showChosen();
}

// Draws the form from the members, so a handler changes its member first and calls this after. It
// runs at every tap on a kind or weekday and reads the database once per chosen barcode.
void kampanyalar::showChosen()
{
    for (const auto &[kind, button] : m_kindButtons)
        button->setColours(kind == m_kind ? lit : unlit);
    for (int day = 1; day <= 7; ++day)
        m_weekdayButtons[std::size_t(day - 1)]->setColours(m_weekdays.count(day) ? lit : unlit);
    const std::pair<QLineEdit *, Figure> figures[] = {{m_percent, Figure::Percent},
                                                      {m_amount, Figure::Amount},
                                                      {m_count, Figure::Count},
                                                      {m_payCount, Figure::PayCount}};
    // A figure the kind does not take stays in its place, empty and closed to the keyboards,
    // so that the form does not jump about between kinds.
    for (const auto &[field, which] : figures) {
        const bool needed = figureNeeded(m_kind, which);
        // Clearing means a switch of kind loses the figure: 10 typed for PercentOff is gone after
        // a tap on AmountOff and back.
        if (!needed)
            field->clear();
        field->setReadOnly(!needed);
        field->setPlaceholderText(needed ? QString() : QStringLiteral("—"));
        m_figureKeyboards.at(field)->setVisible(needed);
    }
    // Rebuilt with barcodes first and groups after them, the order onRemoveProduct counts by.
    // clear() also drops the selection, so every removal needs a new choice.
    m_products->clear();
    for (const QString &barcode : m_chosenBarcodes) {
        const auto found = baglanti().productByBarcode(barcode);
        // If the name cannot be read, the row still shows the barcode in brackets, so the product
        // stays visible and removable.
        const QString name = found.ok && found.value ? found.value->urun : QString();
        m_products->addItem(name + QStringLiteral(" (") + barcode + u')');
    }
    for (const QString &group : m_chosenGroups)
        m_products->addItem(QStringLiteral("REYON ") + group);
}

void kampanyalar::onKindTapped(CampaignKind kind)
{
    chooseKind(kind);
}

void kampanyalar::onWeekdayTapped(int day)
{
    // erase returns how many entries it took out: 0 means the day was not chosen and is added now,
    // 1 that the tap switched it off.
    if (!m_weekdays.erase(day))
        m_weekdays.insert(day);
    showChosen();
}

void kampanyalar::onBarcodeScanned()
{
    const QString barcode = m_barcode->text().trimmed();
    // Emptied before the checks so that the next scan starts in an empty box even when this one is
    // refused. An empty or already chosen barcode is passed over without a message.
    m_barcode->clear();
    if (barcode.isEmpty() || m_chosenBarcodes.contains(barcode))
        return;
    const auto found = baglanti().productByBarcode(barcode);
    // ok tells whether the database answered, value whether it knows the barcode; a failed read
    // must not be reported as a missing product.
    if (!found.ok) {
        say(QStringLiteral("Ürün okunamadı: veritabanına ulaşılamadı."));
        return;
    }
    if (!found.value) {
        say(QStringLiteral("Bu barkodla bir ürün yok: %1").arg(barcode));
        return;
    }
    m_chosenBarcodes << barcode;
    showChosen();
}

// The name is taken as typed, without looking it up. A repeated one is dropped silently; the
// comparison minds upper and lower case.
void kampanyalar::onAddGroup()
{
    const QString group = m_group->text().trimmed();
    if (group.isEmpty()) {
        say(QStringLiteral("Reyonun adını yazın."));
        return;
    }
    m_group->clear();
    if (!m_chosenGroups.contains(group))
        m_chosenGroups << group;
    showChosen();
}

void kampanyalar::onRemoveProduct()
{
    const int row = m_products->currentRow();
    // A Qt list can have a current row that is not selected, for instance after taking the
    // keyboard focus, so both are asked for. The row test comes first because currentItem() is
    // null when there is no current row.
    if (row < 0 || !m_products->currentItem()->isSelected()) {
        say(QStringLiteral("Çıkarılacak ürünü listeden seçin."));
        return;
    }
    // Rows run over the barcodes and then the groups. With 3 barcodes and 2 groups, row 2 is the
    // third barcode and row 4 is group 4 - 3 = 1, the second one.
    if (row < m_chosenBarcodes.size())
        m_chosenBarcodes.removeAt(row);
    else
        m_chosenGroups.removeAt(row - m_chosenBarcodes.size());
    showChosen();
}

// Gathers the form into a Campaign. nullopt means that something could not be read and the user
// has already been told, so the caller just stops; whether the parts make a full campaign is left
// to isComplete in onAdd.
std::optional<Campaign> kampanyalar::typedCampaign()
{
    Campaign c;
    c.name = m_name->text().trimmed();
    c.kind = m_kind;
    c.barcodes = m_chosenBarcodes;
    c.groups = m_chosenGroups;
    c.firstDay = m_firstDay->date();
    c.lastDay = m_lastDay->date();
    c.weekdays.assign(m_weekdays.begin(), m_weekdays.end());
    // toInt refuses an empty box and anything but a whole number, such as 12,5; whole then returns
    // false and leaves 0 in into.
    const auto whole = [](const QLineEdit *field, int &into) {
        bool ok = false;
        into = field->text().trimmed().toInt(&ok);
        return ok;
    };
    bool figuresRead = true;
    // Boxes the kind does not take are not read. Each call stands before && so that it runs even
    // when an earlier figure failed. With BuyPay, 3 and 2 become count 3 and payCount 2.
    if (figureNeeded(m_kind, Figure::Percent))
        figuresRead = whole(m_percent, c.percent) && figuresRead;
    if (figureNeeded(m_kind, Figure::Count))
        figuresRead = whole(m_count, c.count) && figuresRead;
    if (figureNeeded(m_kind, Figure::PayCount))
        figuresRead = whole(m_payCount, c.payCount) && figuresRead;
    if (figureNeeded(m_kind, Figure::Amount)) {
        const std::optional<Money> amount = NumberText::parseMoney(m_amount->text().trimmed());
        figuresRead = amount.has_value() && figuresRead;
        c.amount = amount.value_or(Money());
    }
    if (!figuresRead) {
        say(QStringLiteral("Kampanyanın rakamlarını yazın."));
        return std::nullopt;
    }
    // One filled hour is enough to ask for both: 13 with an empty end fails in typedHour and
    // brings up the message. With both empty the times are not set here, which stands for the
    // whole day.
    if (!m_fromHour->text().trimmed().isEmpty() || !m_toHour->text().trimmed().isEmpty()) {
        c.fromTime = typedHour(m_fromHour->text());
        c.toTime = typedHour(m_toHour->text());
        if (!c.fromTime || !c.toTime) {
            say(QStringLiteral("Saatleri 13 ya da 13,30 gibi yazın; bütün gün için ikisini de"
                               " boş bırakın."));
            return std::nullopt;
        }
    }
    return c;
}

void kampanyalar::onAdd()
{
    const std::optional<Campaign> campaign = typedCampaign();
    if (!campaign)
        return;
    if (!campaign->isComplete()) {
        say(QStringLiteral("Kampanya eksik: adı, en az bir ürünü ya da reyonu, sırayla günleri"
                           " ve türüne uygun rakamları olmalı."));
        return;
    }
    // A campaign that could not be stored leaves the form as it is, so the manager can try again
    // without typing it anew. The form is emptied and the list read again after a success.
    if (!asSessionManager(
            [&](const ActingManager &by) { return baglanti().addCampaign(*campaign, by); })) {
        say(QStringLiteral("Kampanya kaydedilemedi."), Platform::Icon::Critical);
        return;
    }
    clearNew();
    load();
}

void kampanyalar::onRemove()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= int(m_campaigns.size()) || !m_list->currentItem()->isSelected()) {
        say(QStringLiteral("Silinecek kampanyayı listeden seçin."));
        return;
    }
    // A copy, so the campaign asked about is the one removed, whatever happens to m_campaigns
    // while the question is open.
    const Campaign campaign = m_campaigns[std::size_t(row)];
    if (!platform().askYesNo(m_list->currentItem()->text()
                                 + QStringLiteral("\nBu kampanya silinsin mi?"),
                             Platform::defaultTitle(), Platform::Icon::Question,
                             Platform::Button::No))
        return;
    DbResult<bool> removed;
    asSessionManager([&](const ActingManager &by) {
        removed = baglanti().removeCampaign(campaign.no, by);
        return removed.ok;
    });
    if (!removed.ok)
        say(QStringLiteral("Kampanya silinemedi."), Platform::Icon::Critical);
    // Runs after a failure too, so the list returns to what the database holds.
    load();
}

// This and the seven setters after it replace the whole text of their box and give it the focus.
// Nothing is checked here; figures and hours are parsed in typedCampaign when the campaign is
// added.
void kampanyalar::setTypedName(const QString &text)
{
    m_name->setText(text);
    m_name->setFocus();
}

void kampanyalar::setTypedGroup(const QString &text)
{
    m_group->setText(text);
    m_group->setFocus();
}

void kampanyalar::setTypedPercent(const QString &text)
{
    m_percent->setText(text);
    m_percent->setFocus();
}

void kampanyalar::setTypedAmount(const QString &text)
{
    m_amount->setText(text);
    m_amount->setFocus();
}

void kampanyalar::setTypedCount(const QString &text)
{
    m_count->setText(text);
    m_count->setFocus();
}

void kampanyalar::setTypedPayCount(const QString &text)
{
    m_payCount->setText(text);
    m_payCount->setFocus();
}

void kampanyalar::setTypedFromHour(const QString &text)
{
    m_fromHour->setText(text);
    m_fromHour->setFocus();
}

void kampanyalar::setTypedToHour(const QString &text)
{
    m_toHour->setText(text);
    m_toHour->setFocus();
}

void kampanyalar::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The menu is activated again if it exists and is visible; in the other cases the focus goes
    // to the sales barcode. The form keeps its contents on closing, as openFresh empties it next
    // time.
    if (menu *mainMenu = windows().existing<menu>(); mainMenu && mainMenu->isVisible()) {
        mainMenu->activateWindow();
        return;
    }
    focusSalesBarcode();
}
