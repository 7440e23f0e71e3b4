/*
 * Keeps one shared set of hand-over functions and runs the one asked for, skipping any left null.
 */
#include "session/focushandover.h"

namespace {
FocusHandOvers installed;

void run(void (*handOver)())
{
    if (handOver)
        handOver();
}
}  // namespace

void setFocusHandOvers(const FocusHandOvers &handOvers)
{
    installed = handOvers;
}

void focusSalesBarcode()
{
    run(installed.toSalesBarcode);
}

void focusAfterReport()
{
    run(installed.afterReport);
}
