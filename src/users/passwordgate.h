#pragma once

struct SettingKey;

// The manager password gate in front of product and user changes. A list button records its
// action as the pending one, then asks whether the gate applies; when it does, the button shows
// the prompt (sifresorur) and stops, and the prompt carries the action out after the right
// password.
// Kdv: the product list's rate for every shown product; Grup: its group for them.
enum class PendingAction { Add, Edit, Delete, Import, Kdv, Grup };  // stored as "0" to "5"

namespace PasswordGate {
// Records the action just pressed: in the settings file and, for the prompt, in the session.
void recordProductAction(PendingAction action);
void recordUserAction(PendingAction action);
// The customers window's actions wait in the session only: nothing of them needs to outlive it.
void recordCustomerAction(PendingAction action);

// Whether the action must first ask for the password: a manager logged in with a password and
// the list's "Açılırken şifre sormasın" flag is not set.
bool appliesToProducts();
bool appliesToUsers();
// Customers have no "do not ask" flag: a manager's password is always asked when one is held.
bool appliesToCustomers();

// The "Açılırken şifre sormasın" flag of a list (sifresor1 or sifresor1k): only "1" means do not
// ask; "0", a missing key and anything else ask.
bool doNotAsk(const SettingKey &flag);
void setDoNotAsk(const SettingKey &flag, bool ticked);
}  // namespace PasswordGate

// What a list window lets the password prompt run once the right password is typed: the action
// just pressed. Each returns whether the prompt closes; false when the action stopped with a
// message instead, and the prompt stays for another try. The object lives as long as the window
// the prompt was opened for.
class GatedActions {
public:
    virtual bool addAfterPassword() = 0;
    virtual bool editAfterPassword() = 0;
    virtual bool deleteAfterPassword() = 0;
    // The product list's import from a spreadsheet; the users window has none.
    virtual bool importAfterPassword() { return true; }
    // The product list's rate for every shown product; the other lists have none.
    virtual bool kdvAfterPassword() { return true; }
    // The product list's group for every shown product; the other lists have none.
    virtual bool groupAfterPassword() { return true; }

protected:
    ~GatedActions() = default;
};
