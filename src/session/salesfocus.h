#pragma once

// Windows opened from the sales screen call this when they close: the sales screen becomes the
// active window again with the keyboard focus in its barcode box, where the scanner types.
// Does nothing while the sales screen (or its barcode box) does not exist.
void focusSalesBarcode();
