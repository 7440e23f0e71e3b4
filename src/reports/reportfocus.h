#pragma once

// A report window calls this when it closes: the reports menu it was opened from takes the
// focus back while it is on screen, otherwise the sales screen's barcode box does.
void focusAfterReport();
