#include "sales/keyfilters.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

AllowedCharactersFilter::AllowedCharactersFilter(const QString &allowed, QLineEdit *edit)
    : QObject(edit), m_allowed(allowed)
{
    edit->installEventFilter(this);
    // The validator catches what does not come as a key press: pasted or dropped text.
    const QString pattern = QStringLiteral("[%1]*").arg(QRegularExpression::escape(allowed));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

bool AllowedCharactersFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // Control keys pass: those without text, control characters, and Delete (U+007F).
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    for (QChar c : text)
        if (!m_allowed.contains(c))
            return true;
    return false;
}
