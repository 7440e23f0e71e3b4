#pragma once

#include "session/managerpassword.h"

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

// A session copy of a setting: the text the settings file gave for a key, or unset when it was
// never loaded. Unset counts as equal to 0 and to empty text.
class SessionValue {
public:
    SessionValue() = default;
    SessionValue(const QString &text) : m_text(text) {}  // NOLINT: a copy is its text

    bool isUnset() const { return !m_text.has_value(); }
    QString text() const { return m_text.value_or(QString()); }
    void unset() { m_text.reset(); }

    // "1" and 1 alike; empty text (like unset) equals 0; text that is no whole number equals
    // no number.
    bool equals(int number) const;
    // Exact text comparison ("True", "False"); unset equals empty text.
    bool equals(const QString &text) const;

private:
    std::optional<QString> m_text;
};

// One display as the system reports it.
struct DisplayRecord {
    quintptr handle = 0;
    bool primary = false;
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive: left + width
    int bottom = 0;  // exclusive: top + height
};

// The program-wide values that several screens share. Created empty at start; never saved.
struct SessionState {
    // Role of the last login: 1 manager ("Yönetici"), 0 cashier ("Kasiyer"), unset before any.
    std::optional<int> yoneticimi;
    // Password typed at the last manager login; a cashier login leaves it as it was.
    ManagerPassword girissifresi;
    // Name of the user of the last login, recorded with what they delete.
    QString loggedInUser;

    // Session copies of settings.
    SessionValue ekledznlsil;
    SessionValue ekledznlsilk;
    SessionValue ekledznlsilm;  // the customers window's action waiting for the password
    SessionValue sonrenk;
    SessionValue temakaydetme1;
    SessionValue kayitgetir1;
    SessionValue kaydedilenigetir;
    SessionValue toplamtemadegisken;

    // The display list and the screen width taken from it (right edge of the first display).
    QList<DisplayRecord> monitorler;
    std::optional<int> ekrangenisligi;

    // The three on-screen keyboards open maximised: set by the login on a small screen and by
    // the first keyboard loaded on a screen of 1280 pixels or less. One shared choice, so that
    // no keyboard has to create the other two to pass it on.
    bool keyboardsMaximised = false;

    bool isManager() const { return yoneticimi == 1; }
    // Unset counts as 0: before any login the cashier's restrictions hold.
    bool isCashierOrUnset() const { return yoneticimi.value_or(0) == 0; }
};

SessionState &session();
// Back to the empty record of a fresh start (tests).
void resetSession();
