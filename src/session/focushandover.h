#pragma once

// Where the keyboard focus goes when a window closes. Deciding it needs the windows themselves,
// which lie above session/: the program's wiring (app/windowwiring.h) sets the hand-overs once
// at start, and the windows call them here without knowing one another. Until they are set,
// the calls do nothing.
struct FocusHandOvers {
    // The sales screen becomes the active window with the focus in its barcode box, where the
    // scanner types; nothing while the sales screen does not exist or is not on screen.
    void (*toSalesBarcode)() = nullptr;
    // The reports menu takes the focus back while it is on screen, otherwise the sales screen's
    // barcode box does.
    void (*afterReport)() = nullptr;
};

void setFocusHandOvers(const FocusHandOvers &handOvers);

// Windows opened from the sales screen call this when they close.
void focusSalesBarcode();
// A report window calls this when it closes.
void focusAfterReport();
