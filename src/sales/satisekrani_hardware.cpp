// The till's devices as the screen uses them: what they could not do is said, the sale stands.
#include "platform/platform.h"
#include "sales/satisekrani.h"
#include "session/sessionstate.h"

void satisekrani::sayDeviceProblem(const QString &message)
{
    if (!message.isEmpty())
        platform().information(message, Platform::defaultTitle(), Platform::Icon::Warning);
}

void satisekrani::onDrawerKey()
{
    subtractModeOff();
    if (session().isManager())
        sayDeviceProblem(m_till->openDrawer());
    focusBarcode();
}

void satisekrani::showCartOnDisplay()
{
    sayDeviceProblem(m_till->showCartOnDisplay());
}
