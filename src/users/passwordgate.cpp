#include "users/passwordgate.h"

#include "data/settingsfile.h"
#include "session/sessionstate.h"

namespace {

QString code(PendingAction action)
{
    return QString::number(static_cast<int>(action));
}

const QString doNotAskValue = QStringLiteral("1");

bool applies(const SettingKey &flag)
{
    return !session().girissifresi.isEmpty() && !PasswordGate::doNotAsk(flag);
}

}  // namespace

namespace PasswordGate {

void recordProductAction(PendingAction action)
{
    // The prompt uses the session copy: a settings file that cannot be written must not bring
    // back an older action.
    Ayar::write(SettingKeys::ekledznlsil, code(action));
    session().ekledznlsil = code(action);
}

void recordUserAction(PendingAction action)
{
    Ayar::write(SettingKeys::ekledznlsilk, code(action));
    session().ekledznlsilk = code(action);
}

void recordCustomerAction(PendingAction action)
{
    session().ekledznlsilm = code(action);
}

bool appliesToProducts()
{
    return applies(SettingKeys::sifresor1);
}

bool appliesToUsers()
{
    return applies(SettingKeys::sifresor1k);
}

bool appliesToCustomers()
{
    return !session().girissifresi.isEmpty();
}

bool doNotAsk(const SettingKey &flag)
{
    return Ayar::read(flag) == doNotAskValue;
}

void setDoNotAsk(const SettingKey &flag, bool ticked)
{
    Ayar::write(flag, ticked ? doNotAskValue : QStringLiteral("0"));
}

}  // namespace PasswordGate
