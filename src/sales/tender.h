#pragma once

// The money the customer handed over and the change due, with the subtract mode that turns the
// next tap on a money picture into a correction. Amounts are numbers; the screen shows them.
class Tender {
public:
    double given() const { return m_given; }
    double change(double total) const { return m_given - total; }
    bool subtracting() const { return m_subtracting; }

    // A tap on a note or coin: adds its value, or takes it away once in subtract mode (which
    // ends the mode). The amount never drops below zero and is kept as shown, to the cent.
    void tapMoney(double value);
    void startSubtracting() { m_subtracting = true; }
    // Returns whether the mode was on.
    bool stopSubtracting();
    // The given amount replaced by a figure taken over from elsewhere, kept as shown.
    void takeAmount(double amount);
    // The given amount exactly as the cashier types it.
    void setTyped(double amount) { m_given = amount; }
    void clearGiven() { m_given = 0; }

private:
    double m_given = 0;
    bool m_subtracting = false;
};
