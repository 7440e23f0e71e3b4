/*
 * Puts the stored theme back on a sales screen at two moments, its creation and the login. At
 * creation the preset goes first and the stored total colours second, so the latter win on the
 * total display. ThemeRules makes the decisions from settings and session values, and the rest of
 * a preset is left to the delayed repaint in tema.
 */
#include "themes/storedthemes.h"

#include "data/settingsfile.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "themes/presettable.h"
#include "themes/tema.h"
#include "themes/themedscreen.h"
#include "themes/themerules.h"
#include "themes/toplamtema.h"
#include "themes/totalcolours.h"

namespace StoredThemes {

namespace {

void reapplyStoredPreset(QWidget &screen)
{
    SessionState &state = session();
    // Refreshed ahead of the early return because reapplyStoredTotal takes this value from the
    // session afterwards, even when no preset is stored.
    state.toplamtemadegisken = Ayar::read(SettingKeys::toplamtemadegisken);
    const auto preset = ThemeRules::storedPreset(Ayar::read(SettingKeys::tema));
    if (!preset)
        return;
    if (ThemeRules::presetTotalAtCreation(state.toplamtemadegisken, state.temakaydetme1))
        TotalColours::show(ThemedScreen::control(screen, Presets::totalName()),
                           TotalColours::ofPreset(*preset));
    windows().get<tema>().reapplySoon(screen, *preset);
}

void reapplyStoredTotal(QWidget &screen)
{
    using ThemeRules::TotalSource;
    const SessionState &state = session();
    const TotalSource source = ThemeRules::storedTotalAtCreation(
        SessionValue(Ayar::read(SettingKeys::sonrenk)), state.kayitgetir1,
        state.toplamtemadegisken);
    TotalColours::Set colours;
    switch (source) {
    // Leaves the total display and the editor untouched, so colours set by the preset stay.
    case TotalSource::None: return;
    case TotalSource::Custom: colours = TotalColours::readCustom(); break;
    case TotalSource::Slot1: colours = TotalColours::readSlot(1); break;
    case TotalSource::Slot2: colours = TotalColours::readSlot(2); break;
    }
    TotalColours::show(ThemedScreen::control(screen, Presets::totalName()), colours);
    windows().get<toplamtema>().showStoredColours(colours);
}

}  // namespace

void applyAtSalesScreenCreation(QWidget &screen)
{
    ThemedScreen::setCurrent(screen);
    reapplyStoredPreset(screen);
    reapplyStoredTotal(screen);
}

void applyAtLogin(QWidget &screen)
{
    const SessionState &state = session();
    // Both switches are taken from the session as it stands; they are not read from the settings
    // again here.
    if (!ThemeRules::customTotalAtLogin(state.kayitgetir1, state.toplamtemadegisken))
        return;
    const TotalColours::Set colours = TotalColours::readCustom();
    TotalColours::show(ThemedScreen::control(screen, Presets::totalName()), colours);
    windows().get<toplamtema>().showPreviewColours(colours);
}

}  // namespace StoredThemes
