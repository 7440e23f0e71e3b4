#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// Lets only the given characters through from the keyboard into a line edit; control keys
// (Backspace, arrows, Enter, function keys) pass. Pasted text that holds any other character is
// refused whole.
class AllowedCharactersFilter : public QObject {
    Q_OBJECT
public:
    AllowedCharactersFilter(const QString &allowed, QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_allowed;
};

// The characters of amounts and quantities typed on the sales screen.
inline const QString amountCharacters = QStringLiteral(",0123456789");
inline const QString digitCharacters = QStringLiteral("0123456789");
