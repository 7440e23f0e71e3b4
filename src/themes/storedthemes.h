#pragma once

class QWidget;

// The stored themes put back when the program prepares its screens.
namespace StoredThemes {

// During the sales screen's creation: the stored preset (its total colours at once when custom
// colours are not kept, everything else shortly after) and then the stored total colours that
// `sonrenk` names. The screen is passed in: it is not in the window registry yet. From now on it
// is the screen the themes windows recolour.
void applyAtSalesScreenCreation(QWidget &screen);

// During the login's preparation: the stored custom total colours on the sales screen's total
// display and on the editor's preview.
void applyAtLogin(QWidget &screen);

}  // namespace StoredThemes
