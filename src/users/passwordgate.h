#pragma once

#include <QtGlobal>
#include <optional>

struct SettingKey;

// The manager password gate in front of product and user changes. A list button records its
// action as the pending one, then asks whether the gate applies; when it does, the button shows
// the prompt (sifresorur) and stops, and the prompt carries the action out after the right
// password.
enum class PendingAction { Add, Edit, Delete };  // stored as "0", "1", "2"

namespace PasswordGate {
// Records the action just pressed: in the settings file and, for the prompt, in the session.
void recordProductAction(PendingAction action);
void recordUserAction(PendingAction action);

// Whether the action must first ask for the password: a manager logged in with a password and
// the list's "Açılırken şifre sormasın" flag is not set.
bool appliesToProducts();
bool appliesToUsers();

// The "Açılırken şifre sormasın" flag of a list (sifresor1 or sifresor1k): only "1" means do not
// ask; "0", a missing key and anything else ask.
bool doNotAsk(const SettingKey &flag);
void setDoNotAsk(const SettingKey &flag, bool ticked);
} // namespace PasswordGate

// What the product list lets the prompt do after the right password. The object lives as long
// as the list window the prompt was opened for.
class ProductListActions {
public:
    // Opens the editor panel for a new product.
    virtual void urunekle() = 0;
    // Opens the editor panel on the list's current product; false when it stopped with a message
    // instead (nothing selected, nothing listed).
    virtual bool urunduzenle() = 0;
    // The product the user last touched in the list (sutun2), if any.
    virtual std::optional<qint64> recordedProduct() const = 0;
    // Asks, then deletes product `no`; false when it stopped with a message instead (nothing
    // listed, or a filter hides the product).
    virtual bool urunusil(qint64 no) = 0;

protected:
    ~ProductListActions() = default;
};
