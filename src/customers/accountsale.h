#pragma once

#include "data/payments.h"

// The sale the customer choice was opened for, as the choice may act on it: put it on a
// customer's account. The window that opens the choice hands itself over this way, so the
// choice knows nothing of it; it lives as long as the choice can be open (closing every window
// closes both).
class AccountSale {
public:
    // Stored, or why not (the window said so already where it must: an empty cart, a cart
    // changed since the choice opened).
    virtual SaleStoreOutcome putOnAccount(const Customer &customer, LimitApproval approval) = 0;

protected:
    ~AccountSale() = default;
};
