#pragma once

#include "common/money.h"

// The money the customer handed over and the change due, with the subtract mode that turns the
// next tap on a money picture into a correction. Amounts are exact to the kuruş; the screen
// shows them.
class Tender {
public:
    Money given() const { return m_given; }
    Money change(Money total) const { return m_given - total; }
    bool subtracting() const { return m_subtracting; }

    // A tap on a note or coin: adds its value, or takes it away once in subtract mode (which
    // ends the mode). The amount never drops below zero.
    void tapMoney(Money value);
    void startSubtracting() { m_subtracting = true; }
    // Returns whether the mode was on.
    bool stopSubtracting();
    // The given amount replaced by a figure taken over from elsewhere, or typed by the cashier.
    void takeAmount(Money amount) { m_given = amount; }
    void clearGiven() { m_given = Money(); }

private:
    Money m_given;
    bool m_subtracting = false;
};
