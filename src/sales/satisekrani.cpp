/*
 * Assembles the sales screen and connects its controls to the handlers that do the selling. The
 * constructor creates the till first, lets the build functions fill the nested layouts, paints the
 * first preset, and then runs the start-up steps and the first clock tick. The cart model, the
 * database connection and product lookups come from the one m_till, which the grid and the panels
 * above it share. Those panels, the tap shields and the offline strip lie in no layout, so
 * placeOverlays and placeShields position them by hand. When a panel closes, focus goes back to
 * the barcode box.
 */
#include "sales/satisekrani.h"

#include "common/colors.h"
#include "common/datetimes.h"
#include "data/programfolder.h"
#include "data/settingsfile.h"
#include "grids/cartgrid.h"
#include "keyboards/openkeyboard.h"
#include "menus/menu.h"
#include "menus/raporlarmenu.h"
#include "platform/platform.h"
#include "products/urunbul.h"
#include "products/urunler.h"
#include "sales/keyfilters.h"
#include "sales/lineeditpanel.h"
#include "sales/notfoundpanel.h"
#include "sales/parkedsalespanel.h"
#include "sales/pricecheckpanel.h"
#include "sales/quickbuttonpanel.h"
#include "sales/touchbuttons.h"
#include "session/programend.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "themes/presettable.h"
#include "themes/storedthemes.h"
#include "themes/themedscreen.h"
#include "till/cartcolumns.h"
#include "utility/hallimzda.h"
#include "utility/saatt.h"
#include "widgets/clickshield.h"
#include "widgets/displaybutton.h"
#include "widgets/frameline.h"
#include "widgets/gradientbutton.h"
#include "widgets/moneypicture.h"
#include "widgets/pictures.h"
#include "widgets/taps.h"
#include "widgets/titledpanel.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The quantity keys: caption by index, laid out 1 2 3 / 4 5 6 / 7 8 9 / , 0 Sil.
const QStringList keyCaptions = QStringLiteral("1 2 3 4 7 , 5 6 8 9 0 Sil").split(u' ');
// Each cell holds an index into keyCaptions, not a digit, because the captions are not stored in
// reading order. The third row {4, 8, 9} gives the captions 7, 8 and 9, and the last row {5, 10,
// 11} gives the comma, 0 and Sil.
constexpr int keyLayout[4][3] = {{0, 1, 2}, {3, 6, 7}, {4, 8, 9}, {5, 10, 11}};

// The money pictures from top to bottom, then the coins.
struct MoneyItem {
    // Becomes the picture's object name. The numbers in these names do not follow the values:
    // Resim6 is the 5, Resim2 the 200.
    const char *name;
    // Handed to MoneyPicture and, on a tap, passed on to paraislem as the amount.
    double value;
};
// The array order is the order on screen: buildMoneyPanel gives each entry the next row, so moving
// an entry moves its picture.
constexpr MoneyItem notes[] = {{"Resim6", 5},  {"Resim5", 10},  {"Resim1", 20},
                               {"Resim4", 50}, {"Resim3", 100}, {"Resim2", 200}};
// These share a single row below the notes. The notes span three columns to match the three
// entries here, so a fourth coin needs a wider span there.
constexpr MoneyItem coins[] = {{"Image1", 1}, {"Image2", 0.5}, {"Image3", 0.25}};

// Quick buttons in two columns and four rows, by index.
constexpr int quickOrder[4][2] = {{0, 1}, {5, 3}, {2, 6}, {4, 7}};

QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The ignored horizontal size hint leaves the box's width to the layout's stretch factors, so
// neither its font nor its default width pushes the neighbouring columns aside.
QLineEdit *makeEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return edit;
}

// Changes a copy of the widget's own palette, so its other colour roles stay as they were. Without
// autoFillBackground a child widget such as the key frame would not paint the Window colour at
// all.
void setBackground(QWidget *widget, qint64 back)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, WinColor::toQColor(back));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

// The till is made in the initialiser list because buildGridArea hands its cart and connection to
// the grid and the panels. It takes the time from platform().now(), the same source as the clock
// on the screen. The bottom row is built before the grid area, which works because its handlers
// read m_priceCheck only when a button is clicked.
satisekrani::satisekrani(QWidget *parent)
    : QWidget(parent),
      m_till(std::make_unique<Till>(
          Database(QStringLiteral("satisbaglantisi")), ProgramFolder::tillCopyFile(),
          [] { return platform().now(); }, std::make_unique<TillHardware>()))
{
    setObjectName(QStringLiteral("satisekrani"));
    setWindowTitle(QStringLiteral("Tavo_Vuzod"));
    // CustomizeWindowHint drops the default title bar buttons, and only the title and the close
    // button are asked for again. With no minimise button requested, a tap on the total is what
    // calls minimise().
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setBackground(this, 16777215);
    resize(FontScaler::designSize);  // the size it returns to if it is ever un-maximised
    setWindowState(Qt::WindowMaximized);
    // Passes a plain pointer; m_till keeps the ownership.
    setRunningTill(m_till.get());

    // The stretch factors split the height 10 to 1 between the body and the bottom row. Inside the
    // body, the left, middle and right parts take 60, 22 and 18 of the width.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    auto *body = new QHBoxLayout;
    body->setSpacing(4);
    outer->addLayout(body, 10);
    outer->addWidget(buildBottomRow(), 1);

    auto *left = new QVBoxLayout;
    auto *topLeft = new QWidget(this);
    topLeft->setObjectName(QStringLiteral("toplamcercevesi"));
    buildTopLeft(topLeft);
    // The area is kept in a member because placeOverlays measures it, placeShields maps
    // coordinates into it and the destructor deletes it ahead of the till.
    m_gridArea = new QWidget(this);
    m_gridArea->setObjectName(QStringLiteral("sepetalani"));
    buildGridArea(m_gridArea);
    left->addWidget(topLeft, 33);
    left->addWidget(buildCartTabs(), 7);
    left->addWidget(m_gridArea, 51);
    left->addWidget(buildPaymentRow(), 9);
    body->addLayout(left, 60);

    auto *middle = new QVBoxLayout;
    middle->addWidget(buildKeys(), 33);
    middle->addWidget(buildMoneyPanel(), 67);
    body->addLayout(middle, 22);
    body->addWidget(buildRightStrip(), 18);

    clockTimer = new QTimer(this);
    clockTimer->setObjectName(QStringLiteral("Timer1"));
    // Ten ticks a second, so the time shown trails the real time by about a tenth of a second and
    // no second is visibly skipped.
    clockTimer->setInterval(100);
    connect(clockTimer, &QTimer::timeout, this, &satisekrani::onClockTick);
    // A single-shot timer that is left stopped here; each start leads to one run. Focus moves to
    // the barcode box before barkodekle is called.
    kontorsat = new QTimer(this);
    kontorsat->setObjectName(QStringLiteral("kontorsat"));
    kontorsat->setSingleShot(true);
    connect(kontorsat, &QTimer::timeout, this, [this] {
        focusBarcode();
        barkodekle();
    });

    // Designed in the first preset, "Para eksilt" in its rest colours.
    Presets::paint([this](const QString &name) { return ThemedScreen::control(*this, name); },
                   Presets::Varsayilan, Presets::Scope::Everything);
    // Has to follow the preset, which paints with the scope Everything and would otherwise have
    // the last word on this button's colours.
    applyRestColoursToSubtract();
    // Runs after all the build functions because it uses the grid, the money panel and the
    // displays they create. The stored theme it applies goes over the preset painted above. The
    // direct clock tick after it fills the time and date labels, which are created empty, before
    // the timer first fires.
    runCreationSteps();
    onClockTick();
    clockTimer->start();
}

// Members are destroyed after this body, and the remaining child widgets only later, in the
// QWidget destructor. Left to that order, the grid and its panels would outlive m_till while still
// holding references to its cart and connection.
satisekrani::~satisekrani()
{
    // The grid and the panels over it read the till's cart and connection: they go first.
    delete m_gridArea;
}

// Lays out three rows: the total across the full width, the captions, and the boxes. The row
// stretches 70, 8 and 22 and the column stretches 22, 4, 54 and 20 each add up to 100, so they
// read as percentages of the area.
void satisekrani::buildTopLeft(QWidget *area)
{
    auto *layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    toplam = new DisplayButton(QStringLiteral("0,00"), area);
    toplam->setObjectName(QStringLiteral("toplam"));
    toplam->setToolTip(QStringLiteral("Buraya tıklayarak programı arka sekmeye alabilirsiniz"));
    toplam->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The total's font size is set directly here instead of being registered with m_fonts like the
    // other texts of this area.
    toplam->setFontSize(90);
    connect(toplam, &GradientButton::clicked, this, &satisekrani::minimise);
    layout->addWidget(toplam, 0, 0, 1, 5);

    auto *quantityLabel = makeLabel(QStringLiteral("Label4_1"), QStringLiteral("MİKTAR"), area);
    auto *barcodeLabel = makeLabel(QStringLiteral("Label4_0"), QStringLiteral("BARKOD"), area);
    auto *times = makeLabel(QStringLiteral("Label7"), QStringLiteral("X"), area);
    for (QLabel *label : {quantityLabel, barcodeLabel, times})
        m_fonts.add(label, 11);
    m_fonts.add(times, 20);

    adet = makeEdit(QStringLiteral("adet"), area);
    adet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    adet->setToolTip(QStringLiteral("Sağda ki sayı klavyesinden buraya yazabilirsiniz"));
    new AllowedCharactersFilter(amountCharacters, adet);
    // Qt calls the event filter installed last first, so the screen's eventFilter sees this box's
    // events ahead of filters installed on it earlier.
    adet->installEventFilter(this);
    // No maximum length on the box: it would cut a pasted quantity to its first digits and sell
    // that. A paste that does not fit is refused like a ninth key.
    connect(adet, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited comes from typing and pasting, not from setText, so a quantity written by the
        // code does not pass through this check. A text of exactly quantityLength characters is
        // still accepted.
        if (text.size() > quantityLength)
            refuseLongQuantity();
    });

    barkod = makeEdit(QStringLiteral("barkod"), area);
    barkod->setToolTip(
        QStringLiteral("BARKODU YAZDIKTAN SONRA KLAVYEDEN \"ENTER\" TUŞUNA BASINIZ"));
    new AllowedCharactersFilter(amountCharacters, barkod);
    barkod->installEventFilter(this);
    for (QLineEdit *edit : {adet, barkod}) {
        QFont font = edit->font();
        font.setBold(true);
        edit->setFont(font);
    }
    m_fonts.add(adet, 24);
    m_fonts.add(barkod, 24);

    urunbulmak = makeTouchButton(QStringLiteral("urunbulmak"), QStringLiteral("ÜRÜN BUL"), area);
    m_fonts.add(urunbulmak, 12);
    // The product finder serves two callers. The Pick value tells it to sell the chosen product
    // here, whereas the quick button panel opens it with FillQuickButton.
    connect(urunbulmak, &GradientButton::clicked, this,
            [] { windows().get<urunbul>().openFor(urunbul::Pick::SellOnSalesScreen); });

    layout->addWidget(quantityLabel, 1, 0);
    layout->addWidget(barcodeLabel, 1, 2);
    layout->addWidget(adet, 2, 0);
    layout->addWidget(times, 2, 1);
    layout->addWidget(barkod, 2, 2);
    // Spans the caption row and the box row, so the button is as tall as both together.
    layout->addWidget(urunbulmak, 1, 3, 2, 1);
    layout->setColumnStretch(0, 22);
    layout->setColumnStretch(1, 4);
    layout->setColumnStretch(2, 54);
    layout->setColumnStretch(3, 20);
    layout->setRowStretch(0, 70);
    layout->setRowStretch(1, 8);
    layout->setRowStretch(2, 22);
}

// Creates the keys in caption order, so that tus[i], the name tus_i and keyCaptions[i] belong
// together, and only then places them through keyLayout.
QWidget *satisekrani::buildKeys()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("tuslar"));
    setBackground(frame, 12648447);  // light yellow
    auto *layout = new QGridLayout(frame);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    for (int i = 0; i < keyCaptions.size(); ++i) {
        auto *key = makeTouchButton(QStringLiteral("tus_%1").arg(i), keyCaptions[i], frame);
        key->setToolTip(QStringLiteral("Miktarı girmek için kullanılır"));
        m_fonts.add(key, 16);
        // The caption is read at the moment of the click and is all the handler receives. Sil
        // takes the same path as the digits, so onQuantityKey has to tell the keys apart by their
        // captions.
        connect(key, &GradientButton::clicked, this,
                [this, key] { onQuantityKey(key->caption()); });
        tus.append(key);
    }
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            layout->addWidget(tus[keyLayout[row][col]], row, col);
    return frame;
}

// Stacks the six notes, puts the coins in one row beneath them, and adds the displays for the
// money given and the change. Every picture goes into m_money, so size policy and click handling
// are set in one loop.
QWidget *satisekrani::buildMoneyPanel()
{
    auto *panel = new TitledPanel(QString(), this);
    panel->setObjectName(QStringLiteral("vkFrame2"));
    m_moneyPanel = panel;
    auto *layout = new QVBoxLayout(panel);
    layout->setSpacing(3);
    auto *pictures = new QWidget(panel);
    pictures->setObjectName(QStringLiteral("pararesimleri"));
    auto *pictureLayout = new QGridLayout(pictures);
    pictureLayout->setContentsMargins(6, 6, 6, 6);
    pictureLayout->setSpacing(3);
    int row = 0;
    for (const MoneyItem &note : notes) {
        auto *picture = new MoneyPicture(note.value, pictures);
        picture->setObjectName(QLatin1String(note.name));
        pictureLayout->addWidget(picture, row++, 0, 1, 3);
        m_money.append(picture);
    }
    int col = 0;
    // After the notes loop, row is 6, the first free row, and it stays there while col advances
    // from 0 to 2.
    for (const MoneyItem &coin : coins) {
        auto *picture = new MoneyPicture(coin.value, pictures);
        picture->setObjectName(QLatin1String(coin.name));
        pictureLayout->addWidget(picture, row, col++);
        m_money.append(picture);
    }
    // The bound is inclusive because row is the coins' own row: rows 0 to 6 get equal stretch,
    // which makes seven rows of the same height.
    for (int r = 0; r <= row; ++r)
        pictureLayout->setRowStretch(r, 1);
    for (MoneyPicture *picture : m_money) {
        picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        connect(picture, &MoneyPicture::clicked, this,
                [this, picture] { paraislem(picture->value()); });
    }
    // Kept out of the grid layout because it frames all the pictures at once; placeOverlays gives
    // it the size of its parent. Being created after the pictures, it is stacked above them.
    subtractFrame = new FrameLine(pictures);
    subtractFrame->setObjectName(QStringLiteral("Shape1"));
    subtractFrame->hide();
    layout->addWidget(pictures, 76);

    auto *givenLabel = makeLabel(QStringLiteral("Label4_4"), QStringLiteral("VERİLEN"), panel);
    auto *changeLabel = makeLabel(QStringLiteral("Label4_5"), QStringLiteral("PARA ÜSTÜ"), panel);
    verilen = new DisplayButton(QStringLiteral("0,00"), panel);
    verilen->setObjectName(QStringLiteral("verilen"));
    kalan = new DisplayButton(QStringLiteral("0,00"), panel);
    kalan->setObjectName(QStringLiteral("kalan"));
    // Both displays lead to the same handler, so a tap on the change has the same effect as a tap
    // on the amount given.
    for (DisplayButton *display : {verilen, kalan}) {
        display->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        m_fonts.add(display, 22);
        connect(display, &GradientButton::clicked, this, &satisekrani::onGivenDisplayTapped);
    }
    for (QLabel *label : {givenLabel, changeLabel})
        m_fonts.add(label, 11);
    layout->addWidget(givenLabel, 2);
    layout->addWidget(verilen, 9);
    layout->addWidget(changeLabel, 2);
    layout->addWidget(kalan, 9);
    return panel;
}

QWidget *satisekrani::buildRightStrip()
{
    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Frame1"));
    strip->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(strip);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);

    auto *brand = makeLabel(QStringLiteral("Label4_7"), QStringLiteral("TAVO VUZOD"), strip);
    m_fonts.add(brand, 12);
    saat = makeLabel(QStringLiteral("saat"), QString(), strip);
    m_fonts.add(saat, 20);
    saat->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so mouse events on the clock reach the screen through its
    // eventFilter.
    saat->installEventFilter(this);
    tarih = makeLabel(QStringLiteral("tarih"), QString(), strip);
    m_fonts.add(tarih, 12);
    for (QLabel *label : {brand, saat, tarih}) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        // With both size hints ignored, a longer time or date text cannot widen the strip or shift
        // the rows below it.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    layout->addWidget(brand, 3);
    layout->addWidget(saat, 5);
    layout->addWidget(tarih, 3);

    auto *quick = new QWidget(strip);
    quick->setObjectName(QStringLiteral("kisayollar"));
    auto *quickLayout = new QGridLayout(quick);
    quickLayout->setContentsMargins(0, 0, 0, 0);
    quickLayout->setSpacing(3);
    for (int i = 0; i < 8; ++i) {
        auto *button = makeTouchButton(QStringLiteral("kisayol_%1").arg(i), QString(), quick);
        button->setToolTip(QStringLiteral("Farenin sağ tuşuyla düzenliyebilirsiniz"));
        m_fonts.add(button, 9.75);
        kisayol.append(button);
    }
    // Position and index differ: the second row shows buttons 5 and 3, the third 2 and 6. Code
    // that works with a button's index must not derive it from the place on the screen.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col)
            quickLayout->addWidget(kisayol[quickOrder[row][col]], row, col);
    layout->addWidget(quick, 28);
    m_quickPanel = new QuickButtonPanel(quick);
    // A saved or cleared button makes the screen load the quick buttons again with kisayolyukle,
    // the same call that fills them at start-up.
    connect(m_quickPanel, &QuickButtonPanel::buttonsChanged, this, &satisekrani::kisayolyukle);
    connect(m_quickPanel, &QuickButtonPanel::closed, this, &satisekrani::focusBarcode);
    connect(m_quickPanel, &QuickButtonPanel::productWanted, this,
            [] { windows().get<urunbul>().openFor(urunbul::Pick::FillQuickButton); });
    connectQuickButtons();

    subtractButton =
        makeTouchButton(QStringLiteral("vkCommand5"), QStringLiteral("Para eksilt"), strip);
    subtractButton->setToolTip(
        QStringLiteral("Bu tuşa tıkladıkdan sonra herhangi bir para resmine tıklayınız"));
    connect(subtractButton, &GradientButton::clicked, this, &satisekrani::onSubtractClicked);
    m_fonts.add(subtractButton, 12);
    layout->addWidget(subtractButton, 6);

    auto *givenLabel =
        makeLabel(QStringLiteral("Label4_8"), QStringLiteral("VERİLEN DEĞİŞTİR"), strip);
    m_fonts.add(givenLabel, 10);
    layout->addWidget(givenLabel, 2);
    ver2 = makeEdit(QStringLiteral("ver2"), strip);
    ver2->setText(QStringLiteral("0,00"));
    ver2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ver2->setToolTip(
        QStringLiteral("Sayıyı değiştirdikten sonra klavyede \"Enter\" tuşuna basınız"));
    QFont given = ver2->font();
    given.setBold(true);
    ver2->setFont(given);
    m_fonts.add(ver2, 20);
    new AllowedCharactersFilter(amountCharacters, ver2);
    ver2->installEventFilter(this);
    // Only the cashier's own edits arrive here. The "0,00" that runCreationSteps writes with
    // setText does not trigger givenAmountChanged.
    connect(ver2, &QLineEdit::textEdited, this, &satisekrani::givenAmountChanged);
    layout->addWidget(ver2, 6);

    auto *takeRow = new QHBoxLayout;
    ver3 = makeTouchButton(QStringLiteral("ver3"), QStringLiteral("Miktardan sayı getir"), strip);
    ver3->setToolTip(
        QStringLiteral("Miktar bölümüne yazılmış sayıyı verilen değiştir bölümüne taşır"));
    m_fonts.add(ver3, 10);
    connect(ver3, &GradientButton::clicked, this, &satisekrani::onTakeQuantityAsGiven);
    keyboardPictureLabel = new QLabel(strip);
    keyboardPictureLabel->setObjectName(QStringLiteral("Image4"));
    keyboardPictureLabel->setPixmap(Pictures::smallKeyboard(44, 26));
    keyboardPictureLabel->setAlignment(Qt::AlignCenter);
    keyboardPictureLabel->setCursor(Qt::PointingHandCursor);
    whenTapped(keyboardPictureLabel,
               [] { openKeyboard(KeyboardKind::Numeric, 8, HiddenKey::DoubleZero); });
    takeRow->addWidget(ver3, 4);
    takeRow->addWidget(keyboardPictureLabel, 1);
    layout->addLayout(takeRow, 6);

    vsil = makeTouchButton(QStringLiteral("vsil"), QStringLiteral("Sil"), strip);
    m_fonts.add(vsil, 12);
    connect(vsil, &GradientButton::clicked, this, &satisekrani::onClearGiven);
    layout->addWidget(vsil, 5);
    return strip;
}

// Builds the command buttons from a table, one column per entry, with the key label in the row
// above. The clicks are connected after the loop because the member pointers are not set until it
// has run.
QWidget *satisekrani::buildBottomRow()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("altsatir"));
    auto *layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(0);
    struct Command {
        // The address of the screen's member pointer; the loop stores the new button through it.
        GradientButton **button;
        const char *name;
        QString caption;
        QString tooltip;
    };
    const Command commands[] = {
        {&kaydetButton, "kaydet", QStringLiteral("KAYDET"), QStringLiteral("Yeni satışa geçer")},
        {&nakit, "nakit", QStringLiteral(" KAYDET VE YAZDIR"),
         QStringLiteral("Yeni satışa geçer ve yazdırır")},
        {&satisiptal, "satisiptal", QStringLiteral("SATIŞ İPTAL"),
         QStringLiteral("Şu anki satışı iptal eder")},
        {&fiyatgor, "fiyatgor", QStringLiteral("FİYAT GÖR"), QString()},
        {&reportsButton, "vkCommand2", QStringLiteral("RAPORLAR"), QString()},
        {&productsButton, "vkCommand3", QStringLiteral("ÜRÜNLER"), QString()},
        {&menuButton, "vkCommand1", QStringLiteral("MENÜ"), QString()},
        {&supportButton, "vkCommand4", QStringLiteral("Tavo"),
         QStringLiteral("Destek için ulaşın")},
        {&kapat, "kapat", QStringLiteral("KAPAT"), QStringLiteral("Programı kapatır")},
    };
    int col = 0;
    for (const Command &command : commands) {
        *command.button = makeTouchButton(QLatin1String(command.name), command.caption, row);
        (*command.button)->setToolTip(command.tooltip);
        m_fonts.add(*command.button, TouchScale::buttonPoints);
        layout->addWidget(*command.button, 1, col);
        // The first seven columns get the labels (F1) to (F7), from KAYDET to MENÜ; the last two
        // buttons have none. The number comes from the column, so reordering the table changes
        // which button a label stands over. These are labels only and bind no key.
        if (col < 7) {
            auto *key = makeLabel(QStringLiteral("fkey_%1").arg(col + 1),
                                  QStringLiteral("(F%1)").arg(col + 1), row);
            m_fonts.add(key, 8);
            layout->addWidget(key, 0, col);
        }
        layout->setColumnStretch(col, 1);
        ++col;
    }
    layout->setRowStretch(0, 1);
    layout->setRowStretch(1, 4);

    connect(kaydetButton, &GradientButton::clicked, this, [this] { kaydet(); });
    connect(nakit, &GradientButton::clicked, this, [this] { kaydetVeYazdir(); });
    connect(satisiptal, &GradientButton::clicked, this, &satisekrani::satisIptal);
    // Subtract mode is switched off before the price check opens, so it is not still on when the
    // cashier returns to the money pictures.
    connect(fiyatgor, &GradientButton::clicked, this, [this] {
        subtractModeOff();
        m_priceCheck->open();
    });
    connect(reportsButton, &GradientButton::clicked, this, [this] { openInFront<raporlarmenu>(); });
    connect(menuButton, &GradientButton::clicked, this, [this] { openInFront<menu>(); });
    connect(supportButton, &GradientButton::clicked, this, [this] { openInFront<hallimzda>(); });
    connect(productsButton, &GradientButton::clicked, this, [this] { openInFront<urunler>(); });
    connect(kapat, &GradientButton::clicked, this, &satisekrani::onCloseRequested);
    return row;
}

// Creates the grid, the shields and the panels as children of the area without a layout, because
// they overlap. Their geometry comes from placeOverlays.
void satisekrani::buildGridArea(QWidget *area)
{
    satisekrani1 = new CartGrid(area);
    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    satisekrani1->setToolTip(QStringLiteral("Ürün listesi"));
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    satisekrani1->setFont(font);
    // The grid shows the till's own model and not a copy, so changes to the cart appear in it
    // directly.
    satisekrani1->setModel(m_till->cartModel());
    // Times New Roman (or its metric twin) at a size that keeps 13-digit barcodes whole.
    m_fonts.add(satisekrani1, 11);
    connect(satisekrani1, &CartGrid::cellTapped, this, &satisekrani::onCellTapped);

    // A tap on a shield does not reach the cell below; it only returns the focus to the barcode
    // box. Both shields have to exist before columnsPlaced is connected, since placeShields uses
    // them unchecked.
    korumaresmi = new ClickShield(
        QStringLiteral("korumaresmi"), [this] { focusBarcode(); }, area);
    korumaresmi2 = new ClickShield(
        QStringLiteral("korumaresmi2"), [this] { focusBarcode(); }, area);
    connect(satisekrani1, &CartGrid::columnsPlaced, this, &satisekrani::placeShields);

    m_notFound = new NotFoundPanel(m_till->connection(), area);
    connect(m_notFound, &NotFoundPanel::stored, this, &satisekrani::onNotFoundStored);
    connect(m_notFound, &NotFoundPanel::abandoned, this, &satisekrani::onNotFoundAbandoned);
    connect(m_notFound, &NotFoundPanel::closed, this, &satisekrani::focusBarcode);
    // The panel receives the till itself as its SaleCart and keeps the reference, so its edits act
    // on the cart the grid is showing.
    m_lineEdit = new LineEditPanel(*m_till, area);
    connect(m_lineEdit, &LineEditPanel::applied, this, &satisekrani::onLineEdited);
    connect(m_lineEdit, &LineEditPanel::removed, this, &satisekrani::onLineRemoved);
    connect(m_lineEdit, &LineEditPanel::cancelled, this, &satisekrani::focusBarcode);
    m_priceCheck = new PriceCheckPanel(
        m_till->connection(),
        [this](const QString &barcode) {
            // The result is held while showTillState runs, because the lookup may have been
            // answered by the server or by the till's copy and the display should reflect that
            // before the panel shows the product.
            const auto found = m_till->lookUp(barcode);
            showTillState();
            return found;
        },
        area);
    connect(m_priceCheck, &PriceCheckPanel::closed, this, &satisekrani::focusBarcode);
    buildTillStateStrip(area);
}

// Positions everything that lies over the cart, in an order that matters: the strip first, then
// the grid in what is left, then the shields, then the panels. It returns early while there is no
// grid area. After that, only the offline strip and the subtract frame are checked for null; the
// grid, the shields and the four panels must exist.
void satisekrani::placeOverlays()
{
    if (!m_gridArea)
        return;
    QRect area = m_gridArea->rect();
    // The offline strip takes the cart's foot; the cart's lines stay above it.
    if (cevrimdisi && cevrimdisi->isVisible()) {
        // Two lines of its text, whatever the font scaler made of it.
        const int stripHeight = cevrimdisi->fontMetrics().lineSpacing() * 2 + 12;
        cevrimdisi->setGeometry(area.left(), area.bottom() - stripHeight + 1, area.width(),
                                stripHeight);
        cevrimdisi->raise();
        // QRect::bottom() is the last row inside the rectangle, hence the +1 above. With an area
        // 500 high starting at 0 and a strip of 52, the strip begins at 448 and the cart ends at
        // 447, so they neither overlap nor leave a gap.
        area.setBottom(area.bottom() - stripHeight);
    }
    satisekrani1->setGeometry(area);
    placeShields();

    // Leaves a twentieth free on each side: an area 800 wide gives a panel 720 wide, starting 40
    // in. Since area has already been shortened, the panels stay clear of the offline strip too.
    const QRect panelRect = area.adjusted(area.width() / 20, area.height() / 20, -area.width() / 20,
                                          -area.height() / 20);
    for (QWidget *panel : {static_cast<QWidget *>(m_notFound), static_cast<QWidget *>(m_lineEdit),
                           static_cast<QWidget *>(m_priceCheck), static_cast<QWidget *>(m_parked)}) {
        // placeShields has just raised the shields, so the panels are raised after it; otherwise
        // the shields would take the taps meant for an open panel.
        panel->setGeometry(panelRect);
        panel->raise();
    }
    if (subtractFrame)
        subtractFrame->setGeometry(subtractFrame->parentWidget()->rect());
}

void satisekrani::placeShields()
{
    // The shields leave only the quantity and price columns open to taps. They lie over the
    // lines as the grid shows them now, so they move with the columns when the scroll bar comes
    // or goes and never cover the scroll bar.
    using namespace Cart;
    const QWidget *viewport = satisekrani1->viewport();
    // The viewport leaves out the header and the scroll bar. Its corner is mapped into m_gridArea
    // because the shields are placed in that widget's coordinates.
    const QRect lines(viewport->mapTo(m_gridArea, QPoint(0, 0)), viewport->size());
    const auto columnX = [this](int column) {
        return satisekrani1->x() + satisekrani1->columnLeft(column);
    };
    // Reaches from the left edge to the start of the quantity column. Intersecting with lines
    // trims whatever would stick out of the visible rows when the columns are wider than the view
    // or scrolled.
    korumaresmi->setGeometry(
        QRect(lines.left(), lines.top(), columnX(Cart::Quantity) - lines.left(), lines.height())
        & lines);
    const int totalWidth = satisekrani1->columnPixelWidth(LineTotal);
    // Covers the middle eight tenths of the total column: at a width of 120 it starts 12 in and is
    // 96 wide.
    korumaresmi2->setGeometry(QRect(columnX(LineTotal) + totalWidth / 10, lines.top(),
                                    totalWidth * 8 / 10, lines.height())
                              & lines);
    korumaresmi->raise();
    korumaresmi2->raise();
}

void satisekrani::runCreationSteps()
{
    session().kayitgetir1 = SessionValue(Ayar::read(SettingKeys::kayitgetir1));
    subtractFrame->hide();
    // Runs before the store starts and the quick buttons load, and replaces the preset colours
    // from the constructor where a theme is stored.
    StoredThemes::applyAtSalesScreenCreation(*this);
    startTillStore();
    kisayolyukle();
    // Set once, not at every sale: a 13-digit barcode is read whole on every screen; the name
    // gives way.
    satisekrani1->setColumnWideEnoughFor(Cart::Barcode, QStringLiteral("8690000000000"));
    satisekrani1->setColumnGivingWay(Cart::Name);
    listehazirla();
    for (DisplayButton *display : {verilen, kalan})
        display->setCaption(QStringLiteral("0,00"));
    ver2->setText(QStringLiteral("0,00"));
    showCartOnDisplay();  // the greeting
    raise();
}

// Only ever takes rights away. A manager's call returns without enabling anything, so it does not
// undo an earlier call made for a cashier. For a cashier the products button is disabled and the
// line editor keeps its price fixed, while quantities can still be changed.
void satisekrani::applyRole(bool manager)
{
    if (manager)
        return;
    productsButton->setEnabled(false);
    m_lineEdit->setPriceEditable(false);
}

// Qt line edits select their whole text when focus arrives by Tab or a shortcut. OtherFocusReason
// avoids that, so text already in the box is not replaced by the next character.
void satisekrani::focusBarcode()
{
    barkod->setFocus(Qt::OtherFocusReason);
}

void satisekrani::onClockTick()
{
    // Read once for both labels, so that around midnight the time and the date cannot come from
    // different days.
    const QDateTime now = platform().now();
    saat->setText(DateTimes::longTime(now.time()));
    tarih->setText(DateTimes::shortDate(now.date()));
}

void satisekrani::minimise()
{
    // Qt keeps the maximised state alongside the minimised one, so the window comes back maximised
    // when it is restored.
    showMinimized();
}
