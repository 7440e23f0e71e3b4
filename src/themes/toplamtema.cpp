/*
 * Lets the user recolour the sales total, with a preview beside the controls. A picked or copied
 * colour goes to both displays and its swatch, then to the settings file if saving is on; a ready
 * set or a stored slot is written first and then read back for display. The numbers in m_swatches
 * feed the colour dialog, the copying and the slots, so they have to follow the displays. The
 * session state mirrors the settings keys and changes with them. Activation of the window
 * refreshes swatches, slot buttons and preview.
 */
#include "themes/toplamtema.h"

#include "common/colors.h"
#include "data/settingsfile.h"
#include "platform/platform.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "themes/presettable.h"
#include "themes/tema.h"
#include "themes/themedscreen.h"
#include "themes/themerules.h"
#include "widgets/displaybutton.h"
#include "widgets/gradientbutton.h"
#include "widgets/taps.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString savingCaption = QStringLiteral("KAYDEDİYOR");
const QString savingTip = QStringLiteral("KAYDETMEMEK İÇİN TIKLAYIN");
const QString notSavingCaption = QStringLiteral("KAYDETMİYOR");
const QString notSavingTip = QStringLiteral("KAYDETMEK İÇİN TIKLAYIN");

// A slot button until its slot has been stored.
constexpr ButtonColours emptySlotColours{15790320, 15790320, WinColor::btnface, WinColor::btnface, 0};
constexpr qint64 white = 16777215;

// The Ignored policies drop the buttons' own size hints, so the layouts' stretch factors share out
// the space and a long caption can't widen its column.
GradientButton *button(const QString &name, const QString &caption, QWidget *parent,
                       qreal points = 14)
{
    auto *made = new GradientButton(caption, parent);
    made->setObjectName(name);
    made->setFontSize(points);
    made->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return made;
}

}  // namespace

// Stored slots and the saving choice are not read here: the slot buttons stay plain and the toggle
// says saving is on until the first activation runs onBecameActive.
toplamtema::toplamtema(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      toplam(new DisplayButton(QStringLiteral("0,00"), this)),
      storeSlot1Button(button(QStringLiteral("vkCommand6"), QStringLiteral("Kaydet"), this, 11)),
      storeSlot2Button(button(QStringLiteral("vkCommand9"), QStringLiteral("Kaydet"), this, 11)),
      recallSlot2Button(
          button(QStringLiteral("vkCommand8"), QStringLiteral("Kaydedileni getir"), this, 11)),
      recallSlot1Button(
          button(QStringLiteral("vkCommand7"), QStringLiteral("Kaydedileni getir"), this, 11)),
      defaultSetButton(
          button(QStringLiteral("vkCommand1"), Presets::name(Presets::Varsayilan), this)),
      darkSetButton(button(QStringLiteral("vkCommand3"), Presets::name(Presets::Koyu), this)),
      lightSetButton(button(QStringLiteral("vkCommand4"), Presets::name(Presets::Acik), this)),
      temakaydetme(new DisplayButton(savingCaption, this)),
      backButton(button(QStringLiteral("vkCommand5"), QStringLiteral("GERİ"), this, 18))
{
    setObjectName(QStringLiteral("toplamtema"));
    setWindowTitle(QStringLiteral("Toplamın rengini değiştir"));
    setAutoFillBackground(true);
    setWindowState(Qt::WindowMaximized);

    toplam->setObjectName(QStringLiteral("toplam"));
    toplam->setToolTip(QStringLiteral("Önizleme"));
    toplam->setColours(Presets::buttonColours(Presets::totalName(), Presets::Varsayilan));
    toplam->setFontSize(72);
    toplam->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    storeSlot1Button->setToolTip(
        QStringLiteral("Kaydetme den önce en sağ taraftaki butonlardan renkleri ayarlayın"));
    for (GradientButton *slotButton :
         {storeSlot1Button, storeSlot2Button, recallSlot2Button, recallSlot1Button})
        slotButton->setColours(emptySlotColours);
    // The first four numbers are the background and the last one the text colour that the button's
    // click passes to onReadySet, so each button wears the set it applies. Change both places
    // together.
    defaultSetButton->setColours({white, white, white, white, 12582912});
    darkSetButton->setColours({0, 0, 0, 0, 65280});
    lightSetButton->setColours({white, white, white, white, 12583104});

    temakaydetme->setObjectName(QStringLiteral("temakaydetme"));
    temakaydetme->setToolTip(savingTip);
    temakaydetme->setToggle(true);
    temakaydetme->setColours({15790320, 15790320, 12632256, 12632256, 0});
    temakaydetme->setFontSize(16);
    temakaydetme->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    const QStringList captions{QStringLiteral("YAZI RENGİNİ DEĞİŞTİR"), QStringLiteral("1. RENGİ DEĞİŞTİR"),
                               QStringLiteral("2. RENGİ DEĞİŞTİR"), QStringLiteral("BASILI 1. RENGİ DEĞİŞTİR"),
                               QStringLiteral("BASILI 2. RENGİ DEĞİŞTİR")};
    const QStringList tips{QStringLiteral("Yazını rengini değiştirir"), QStringLiteral("1.Rengi değiştirir"),
                           QStringLiteral("2.Rengi değiştirir"), QStringLiteral("1. Renk ile aynı yapabilirsiniz"),
                           QStringLiteral("2. Renk ile aynı yapabilirsiniz")};
    auto *pickers = new QGridLayout;
    // k counts colours from 1, as TotalColours does, while lists and grid rows count from 0: k = 4
    // gives Command4, captions[3] and row 3. Both text lists need TotalColours::count entries.
    for (int k = 1; k <= TotalColours::count; ++k) {
        auto *pick = new QPushButton(captions[k - 1], this);
        pick->setObjectName(QStringLiteral("Command%1").arg(k));
        pick->setToolTip(tips[k - 1]);
        pick->setFocusPolicy(Qt::NoFocus);
        pick->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        QFont bold = pick->font();
        bold.setPointSize(14);
        bold.setBold(true);
        pick->setFont(bold);
        connect(pick, &QPushButton::clicked, this, [this, k] { onPickColour(k); });
        auto *swatch = new QFrame(this);
        swatch->setObjectName(QStringLiteral("Frame%1").arg(k));
        swatch->setFrameShape(QFrame::NoFrame);
        swatch->setAutoFillBackground(true);
        colourPickers.append(pick);
        swatchFrames.append(swatch);
        pickers->addWidget(pick, k - 1, 0);
        pickers->addWidget(swatch, k - 1, 1);
        pickers->setRowStretch(k - 1, 1);
    }
    swatchFrames[1]->setToolTip(
        QStringLiteral("Tıklandığında 1.Renk ile 1.Basılı rengi aynı yapar"));
    swatchFrames[2]->setToolTip(
        QStringLiteral("Tıklandığında 2.Renk ile 2.Basılı rengi aynı yapar"));
    // Index 1 is swatch 2. Its colour, backcolor1, goes to colour 4, backcolorpushed1; swatch 3
    // does the same with backcolor2 for colour 5.
    whenTapped(swatchFrames[1], [this] { onCopySwatch(2, 4); });
    whenTapped(swatchFrames[2], [this] { onCopySwatch(3, 5); });
    pickers->setColumnStretch(0, 6);
    pickers->setColumnStretch(1, 1);
    pickers->addWidget(backButton, TotalColours::count, 0, 1, 2);
    pickers->setRowStretch(TotalColours::count, 1);
    // The swatches start in the preview's colours.
    for (int k = 1; k <= TotalColours::count; ++k)
        setSwatch(k, TotalColours::of(toplam, k).value_or(white));

    // Stretches of 5, 1, 2 and 2 make ten parts, so the preview gets about half the height and the
    // slot buttons a tenth.
    auto *left = new QVBoxLayout;
    left->addWidget(toplam, 5);
    auto *slots = new QHBoxLayout;
    for (GradientButton *slotButton :
         {storeSlot1Button, storeSlot2Button, recallSlot2Button, recallSlot1Button})
        slots->addWidget(slotButton);
    left->addLayout(slots, 1);
    auto *readySets = new QHBoxLayout;
    for (GradientButton *set : {defaultSetButton, darkSetButton, lightSetButton})
        readySets->addWidget(set);
    left->addLayout(readySets, 2);
    left->addWidget(temakaydetme, 2);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(pickers, 1);

    connect(storeSlot1Button, &GradientButton::clicked, this, [this] { onStoreSlot(1); });
    connect(storeSlot2Button, &GradientButton::clicked, this, [this] { onStoreSlot(2); });
    connect(recallSlot1Button, &GradientButton::clicked, this, [this] { onRecallSlot(1); });
    connect(recallSlot2Button, &GradientButton::clicked, this, [this] { onRecallSlot(2); });
    connect(defaultSetButton, &GradientButton::clicked, this,
            [this] { onReadySet(12582912, white); });
    connect(darkSetButton, &GradientButton::clicked, this, [this] { onReadySet(65280, 0); });
    connect(lightSetButton, &GradientButton::clicked, this,
            [this] { onReadySet(12583104, white); });
    connect(temakaydetme, &GradientButton::clicked, this, &toplamtema::onSavingToggled);
    connect(backButton, &GradientButton::clicked, this, &toplamtema::onBack);
}

// Looked up on each call, so no pointer kept here can outlive the sales screen. With no current
// screen it is null, and TotalColours then reads gaps and sets nothing.
QWidget *toplamtema::salesTotal() const
{
    const QWidget *screen = ThemedScreen::current();
    return screen ? ThemedScreen::control(*screen, Presets::totalName()) : nullptr;
}

// Goes by the session's copy, not the file. A number other than 1, such as the 0 from
// kaydetmeyikapat, means off.
bool toplamtema::keepsPickedColours() const
{
    // Before the choice was ever made the toggle says "KAYDEDİYOR", and so it is.
    return ThemeRules::number(session().toplamtemadegisken).value_or(1) == 1;
}

// Changes the number and the painted frame together. Later steps read the number, not the palette,
// so a frame painted without it would lead to the old colour being stored. k must be 1 to 5.
void toplamtema::setSwatch(int k, qint64 colour)
{
    m_swatches[size_t(k - 1)] = colour;
    QFrame *swatch = swatchFrames[k - 1];
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, WinColor::toQColor(colour));
    swatch->setPalette(palette);
}

// Leaves the swatches alone: callers update them too, or the dialog and the slots would go on with
// the old colour.
void toplamtema::onBothDisplays(int k, qint64 colour)
{
    TotalColours::set(salesTotal(), k, colour);
    TotalColours::set(toplam, k, colour);
}

// A colour the sales total lacks leaves its swatch unchanged; with no sales screen all five stay.
void toplamtema::swatchesFromTotal()
{
    const TotalColours::Set total = TotalColours::of(salesTotal());
    for (int k = 1; k <= TotalColours::count; ++k)
        if (const auto colour = total[size_t(k - 1)])
            setSwatch(k, *colour);
}

void toplamtema::previewFromSwatches()
{
    for (int k = 1; k <= TotalColours::count; ++k)
        TotalColours::set(toplam, k, m_swatches[size_t(k - 1)]);
}

void toplamtema::showStoredColours(const TotalColours::Set &colours)
{
    TotalColours::show(toplam, colours);
    for (int k = 1; k <= TotalColours::count; ++k)
        if (const auto colour = colours[size_t(k - 1)])
            setSwatch(k, *colour);
}

// The swatches keep their colours, so this preview lasts at most until the next activation, when
// previewFromSwatches paints over it.
void toplamtema::showPreviewColours(const TotalColours::Set &colours)
{
    TotalColours::show(toplam, colours);
}

QList<GradientButton *> toplamtema::slotButtons(int slot) const
{
    return slot == 1 ? QList<GradientButton *>{storeSlot1Button, recallSlot1Button}
                     : QList<GradientButton *>{storeSlot2Button, recallSlot2Button};
}

void toplamtema::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        onBecameActive();
}

// The order matters: the swatches take the sales total's colours first, and the preview is painted
// from the swatches at the end, which brings a differing preview back in line.
void toplamtema::onBecameActive()
{
    // Override cursors stack, so this needs the restore at the end; an early return in between
    // would leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SessionState &state = session();
    state.toplamtemadegisken = Ayar::read(SettingKeys::toplamtemadegisken);
    state.temakaydetme1 = Ayar::read(SettingKeys::temakaydetme1);
    // True means not saving. The button's state is set here because kaydetmeyikapat changes only
    // caption, tip and stored values. With neither True nor False stored, the toggle keeps its
    // present look.
    if (state.temakaydetme1.equals(QStringLiteral("True"))) {
        temakaydetme->setPressed(true);
        kaydetmeyikapat();
    } else if (state.temakaydetme1.equals(QStringLiteral("False"))) {
        temakaydetme->setPressed(false);
        kaydetmeyiac();
    }
    state.toplamtemadegisken = Ayar::read(SettingKeys::toplamtemadegisken);
    swatchesFromTotal();
    for (int slot = 1; slot <= 2; ++slot) {
        const TotalColours::Set stored = TotalColours::readSlot(slot);
        for (GradientButton *slotButton : slotButtons(slot))
            TotalColours::show(slotButton, stored);
    }
    previewFromSwatches();
    QGuiApplication::restoreOverrideCursor();
}

// Two keys hold the one choice in opposite senses: temakaydetme1 True goes with toplamtemadegisken
// 0. keepsPickedColours looks only at the second.
void toplamtema::kaydetmeyikapat()
{
    temakaydetme->setCaption(notSavingCaption);
    temakaydetme->setToolTip(notSavingTip);
    SessionState &state = session();
    state.toplamtemadegisken = QStringLiteral("0");
    state.temakaydetme1 = QStringLiteral("True");
    Ayar::write(SettingKeys::temakaydetme1, QStringLiteral("True"));
    Ayar::write(SettingKeys::toplamtemadegisken, QStringLiteral("0"));
    state.toplamtemadegisken = Ayar::read(SettingKeys::toplamtemadegisken);
}

void toplamtema::kaydetmeyiac()
{
    temakaydetme->setCaption(savingCaption);
    temakaydetme->setToolTip(savingTip);
    SessionState &state = session();
    state.toplamtemadegisken = QStringLiteral("1");
    state.temakaydetme1 = QStringLiteral("False");
    Ayar::write(SettingKeys::temakaydetme1, QStringLiteral("False"));
    Ayar::write(SettingKeys::toplamtemadegisken, QStringLiteral("1"));
    state.toplamtemadegisken = Ayar::read(SettingKeys::toplamtemadegisken);
}

void toplamtema::onSavingToggled()
{
    // The toggle has flipped itself already.
    if (temakaydetme->isPressed())
        kaydetmeyikapat();
    else
        kaydetmeyiac();
}

// The displays and the swatch change even when saving is off; keepPicked decides what reaches the
// file.
void toplamtema::onPickColour(int k)
{
    const auto chosen = platform().chooseColor(WinColor::toQColor(m_swatches[size_t(k - 1)]));
    // A cancelled dialog changes nothing and stores nothing.
    if (!chosen)
        return;
    const qint64 colour = WinColor::fromQColor(*chosen);
    onBothDisplays(k, colour);
    setSwatch(k, colour);
    keepPicked(k, colour);
}

void toplamtema::onCopySwatch(int from, int to)
{
    const qint64 colour = m_swatches[size_t(from - 1)];
    onBothDisplays(to, colour);
    setSwatch(to, colour);
    keepPicked(to, colour);
}

// With saving on, colour k is written, read back and shown as it parses, and kayitgetir1 becomes
// 0, where onRecallSlot puts 1 or 2 for a slot. With saving off, only the marker from
// markCustomSet is stored.
void toplamtema::keepPicked(int k, qint64 colour)
{
    if (keepsPickedColours()) {
        Ayar::write(TotalColours::customKey(k), TotalColours::text(colour));
        if (const auto stored = WinColor::parse(Ayar::read(TotalColours::customKey(k))))
            onBothDisplays(k, *stored);
        swatchesFromTotal();
        Ayar::write(SettingKeys::kayitgetir1, QStringLiteral("0"));
        session().kayitgetir1 = QStringLiteral("0");
    }
    markCustomSet();
}

void toplamtema::markCustomSet()
{
    session().sonrenk = QStringLiteral("0");
    Ayar::write(SettingKeys::sonrenk, QStringLiteral("0"));
}

// Colour 1 takes text and the other four background, so pressed and unpressed look alike: 65280
// and 0 are stored as 65280, 0, 0, 0, 0. The swatches follow the sales total after the read-back;
// the last loop then sets the arguments themselves, so the displays end on them whatever the file
// gave.
void toplamtema::onReadySet(qint64 text, qint64 background)
{
    // Stored whatever the saving choice.
    for (int k = 1; k <= TotalColours::count; ++k)
        Ayar::write(TotalColours::customKey(k), TotalColours::text(k == 1 ? text : background));
    const TotalColours::Set stored = TotalColours::readCustom();
    for (int k = 1; k <= TotalColours::count; ++k)
        if (const auto colour = stored[size_t(k - 1)])
            onBothDisplays(k, *colour);
    swatchesFromTotal();
    for (int k = 1; k <= TotalColours::count; ++k)
        onBothDisplays(k, k == 1 ? text : background);
}

// Stores the swatches' numbers, not the displays' colours. 3 - slot is the other slot: 2 for 1, 1
// for 2. After the writing, kayityukle reads the slot back, so buttons and displays show what was
// really stored.
void toplamtema::onStoreSlot(int slot)
{
    // Storing the other slot's very colours again, or storing while the other slot is not
    // complete, is asked about; storing a different set is not.
    const TotalColours::Set other = TotalColours::readSlot(3 - slot);
    bool otherIncomplete = false;
    bool sameAsOther = true;
    for (int k = 1; k <= TotalColours::count; ++k) {
        const auto colour = other[size_t(k - 1)];
        otherIncomplete = otherIncomplete || !colour;
        // A missing colour never equals a number, so an incomplete slot can't also count as the
        // same.
        sameAsOther = sameAsOther && colour == m_swatches[size_t(k - 1)];
    }
    if ((otherIncomplete || sameAsOther)
        && !platform().askYesNo(QStringLiteral("KAYDETMEK İSTEDİĞİNİZE EMİNMİSİNİZ ?"),
                                Platform::defaultTitle(), Platform::Icon::None,
                                Platform::Button::Yes))
        return;
    const auto keys = TotalColours::slotKeys(slot);
    for (int k = 1; k <= TotalColours::count; ++k)
        Ayar::write(keys[size_t(k - 1)], TotalColours::text(m_swatches[size_t(k - 1)]));
    kayityukle(slot);
    raise();
    activateWindow();
    session().sonrenk = QString::number(slot);
    Ayar::write(SettingKeys::sonrenk, QString::number(slot));
}

// Two numberings are in use: kaydedilenigetir counts slots from 0, kayitgetir1 and sonrenk from 1,
// so slot 2 stores 1, 2 and 2. The markers are written even when the slot is empty.
void toplamtema::onRecallSlot(int slot)
{
    kayityukle(slot);
    SessionState &state = session();
    state.kaydedilenigetir = QString::number(slot - 1);
    Ayar::write(SettingKeys::kaydedilenigetir, QString::number(slot - 1));
    state.kaydedilenigetir = Ayar::read(SettingKeys::kaydedilenigetir);
    // First the sales total, then the slot over it, so a colour the slot lacks shows what the
    // sales screen has.
    swatchesFromTotal();
    const TotalColours::Set stored = TotalColours::readSlot(slot);
    for (int k = 1; k <= TotalColours::count; ++k)
        if (const auto colour = stored[size_t(k - 1)])
            setSwatch(k, *colour);
    state.kayitgetir1 = QString::number(slot);
    Ayar::write(SettingKeys::kayitgetir1, QString::number(slot));
    state.sonrenk = QString::number(slot);
    Ayar::write(SettingKeys::sonrenk, QString::number(slot));
}

// Each colour stands alone: one that doesn't parse leaves swatch, displays and slot buttons as
// they were, so a half-filled slot loads in part.
void toplamtema::kayityukle(int slot)
{
    const TotalColours::Set stored = TotalColours::readSlot(slot);
    for (int k = 1; k <= TotalColours::count; ++k) {
        const auto colour = stored[size_t(k - 1)];
        if (!colour)
            continue;
        setSwatch(k, *colour);
        TotalColours::set(toplam, k, *colour);
        TotalColours::set(salesTotal(), k, *colour);
        for (GradientButton *slotButton : slotButtons(slot))
            TotalColours::set(slotButton, k, *colour);
    }
}

// Nothing is stored here, as each change was applied when it was made.
void toplamtema::onBack()
{
    close();
    showInFront(windows().get<tema>());
}
