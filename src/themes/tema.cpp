/*
 * Builds the window of preset pictures and applies the chosen preset. A tap and a delayed timer
 * both end in applyTo, which may ask first, then stores the preset, refreshes two session values
 * and paints the controls. The tap paints the current ThemedScreen, the timer the screen
 * remembered by reapplySoon, so a timer has no effect without that call. Presets are numbered from
 * 1, and lookups in nameIndices and timers subtract one.
 */
#include "themes/tema.h"

#include "data/settingsfile.h"
#include "menus/menu.h"
#include "platform/platform.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "themes/presetpicture.h"
#include "themes/presettable.h"
#include "themes/themedscreen.h"
#include "themes/themerules.h"
#include "themes/toplamtema.h"
#include "widgets/fonts.h"
#include "widgets/gradientbutton.h"
#include "widgets/taps.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int reapplyDelayMilliseconds = 100;
// The names' objectNames, by preset (the design numbered them out of order).
constexpr int nameIndices[Presets::count] = {4, 0, 1, 2};

}  // namespace

// The child widgets and timers get this window as parent, so Qt deletes them with it. Timers are
// appended in preset order, which reapplySoon relies on when it picks one by index.
tema::tema(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      temaac(new QCheckBox(QStringLiteral("Tema ayarlarken veya program açılırken temayı sor"), this)),
      hintLabel(new QLabel(QStringLiteral("Resme tıklandığı anda tema ayarlanır"), this)),
      totalColoursButton(new GradientButton(QStringLiteral("Toplamın rengini değiştir"), this)),
      backButton(new GradientButton(QStringLiteral("GERİ"), this))
{
    setObjectName(QStringLiteral("tema"));
    setWindowTitle(QStringLiteral("Temalar"));
    setAutoFillBackground(true);
    setWindowState(Qt::WindowMaximized);

    temaac->setObjectName(QStringLiteral("temaac"));
    temaac->setToolTip(QStringLiteral("İstersen kapat"));
    temaac->setFont(sizedFont(font(), 12, true));
    hintLabel->setObjectName(QStringLiteral("Label1"));
    hintLabel->setAlignment(Qt::AlignCenter);
    hintLabel->setFont(sizedFont(font(), 12, true));
    totalColoursButton->setObjectName(QStringLiteral("vkCommand2"));
    backButton->setObjectName(QStringLiteral("vkCommand1"));
    for (GradientButton *button : {totalColoursButton, backButton}) {
        button->setFontSize(16);
        button->setMinimumHeight(64);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(temaac, 0, Qt::AlignHCenter);
    auto *grid = new QGridLayout;
    for (int preset = 1; preset <= Presets::count; ++preset) {
        auto *name = new QLabel(Presets::name(preset), this);
        name->setObjectName(QStringLiteral("Label4_%1").arg(nameIndices[preset - 1]));
        name->setAlignment(Qt::AlignCenter);
        name->setFont(sizedFont(font(), 14, true));
        auto *picture = new PresetPicture(preset, this);
        picture->setObjectName(QStringLiteral("resim%1").arg(preset));
        picture->setToolTip(QStringLiteral("Tıklandığı anda ayarlanır"));
        picture->setCursor(Qt::PointingHandCursor);
        // The number is captured by value, so each picture keeps its own preset after the loop has
        // moved on.
        whenTapped(picture, [this, preset] { temauygula(preset); });
        names.append(name);
        pictures.append(picture);

        auto *timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("resim%1bas").arg(preset));
        // A repeating timer would beep, ask and paint again at every interval.
        timer->setSingleShot(true);
        timer->setInterval(reapplyDelayMilliseconds);
        connect(timer, &QTimer::timeout, this, [this, preset] { onReapplyTimer(preset); });
        timers.append(timer);

        // Two rows of two; the hint sits between the rows.
        const int row = (preset - 1) / 2 * 3;
        // Each pair of presets takes three grid rows: names, pictures and a spare one. Preset 3
        // gives row 3 and column 0, so its name is in row 3 and its picture in row 4, while row 2
        // stays free for the hint.
        const int column = (preset - 1) % 2;
        grid->addWidget(name, row, column);
        grid->addWidget(picture, row + 1, column);
        grid->setRowStretch(row + 1, 1);
    }
    grid->addWidget(hintLabel, 2, 0, 1, 2);
    layout->addLayout(grid, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(totalColoursButton);
    bottom->addWidget(backButton);
    layout->addLayout(bottom);

    // The question is on unless the stored choice is a number other than 1.
    const auto ask = ThemeRules::number(SessionValue(Ayar::read(SettingKeys::temaac)));
    temaac->setChecked(!ask || *ask == 1);

    // Qt emits clicked for a user's click but not for setChecked, so restoring the stored choice
    // does not write it back.
    connect(temaac, &QCheckBox::clicked, this, &tema::onAskChanged);
    connect(totalColoursButton, &GradientButton::clicked, this, &tema::onChangeTotalColours);
    connect(backButton, &GradientButton::clicked, this, &tema::onBack);
}

void tema::temauygula(int preset)
{
    applyTo(ThemedScreen::current(), preset);
}

void tema::applyTo(QWidget *screen, int preset)
{
    platform().beep();
    // Preset 1 is applied without a question. A refusal returns before anything is stored or
    // painted, so at a reapply the stored preset stays and the question comes again at the next
    // creation.
    if (preset != Presets::Varsayilan && temaac->isChecked()
        && !platform().askYesNo(QStringLiteral("TEMA AYARLANSINMI ?  "), QStringLiteral("Silme onayı"),
                                Platform::Icon::Warning, Platform::Button::Yes))
        return;
    // For preset 1 this value is replaced by "0" at the end, which storedPreset reads as no
    // preset.
    Ayar::write(SettingKeys::tema, QString::number(preset));
    SessionState &state = session();
    // The session copies are renewed first so that the scope follows the stored settings. With
    // sonrenk "0" and toplamtemadegisken "1" the total display is left out; with
    // toplamtemadegisken empty it is painted too.
    state.sonrenk = Ayar::read(SettingKeys::sonrenk);
    state.toplamtemadegisken = Ayar::read(SettingKeys::toplamtemadegisken);
    const auto scope = ThemeRules::presetRecoloursTotal(state.sonrenk, state.toplamtemadegisken)
                           ? Presets::Scope::Everything
                           : Presets::Scope::AllButTotal;
    // Without a screen the choice is still stored, and presets 2 to 4 are then picked up at the
    // next creation.
    if (screen)
        Presets::paint(
            [screen](const QString &name) { return ThemedScreen::control(*screen, name); },
            preset, scope);
    // The design colours are preset 1: nothing needs applying at the next creation.
    if (preset == Presets::Varsayilan)
        Ayar::write(SettingKeys::tema, QStringLiteral("0"));
}

void tema::reapplySoon(QWidget &screen, int preset)
{
    // One pointer serves all the timers, so a later call also redirects a timer that is still
    // running. The preset must be 1 to 4, as it is used as an index without a check here.
    m_createdScreen = &screen;
    timers[preset - 1]->start();
}

void tema::onReapplyTimer(int preset)
{
    // Returning to the login may have closed the screen the timer was started for.
    if (m_createdScreen)
        applyTo(m_createdScreen, preset);
}

void tema::onAskChanged()
{
    Ayar::write(SettingKeys::temaac, temaac->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void tema::onChangeTotalColours()
{
    showInFront(windows().get<toplamtema>());
}

void tema::onBack()
{
    // The menu comes up before this window closes; by default Qt quits once the last visible
    // window is closed.
    showInFront(windows().get<menu>());
    close();
}
