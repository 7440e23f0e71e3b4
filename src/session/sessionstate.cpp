/*
 * Compares setting texts with numbers or texts and holds the one shared session record, created on
 * first use.
 */
#include "session/sessionstate.h"

bool SessionValue::equals(int number) const
{
    if (!m_text || m_text->isEmpty())
        return number == 0;
    bool ok = false;
    const int value = m_text->trimmed().toInt(&ok);
    return ok && value == number;
}

bool SessionValue::equals(const QString &text) const
{
    return this->text() == text;
}

namespace {
SessionState &instance()
{
    static SessionState state;
    return state;
}
}  // namespace

SessionState &session()
{
    return instance();
}

void resetSession()
{
    // Assigning in place keeps references obtained from session() valid.
    instance() = SessionState();
}
