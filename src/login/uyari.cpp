/*
 * Shows a short notice that goes away by itself. showFor sets the text, starts the timer kapat and
 * shows the window; the timer's signal leads to onCloseTimeUp, which closes it, while the button
 * closes it directly.
 */
#include "login/uyari.h"

#include "session/windowplacement.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

uyari::uyari(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      yazi(new QLabel(this)),
      okButton(new QPushButton(QStringLiteral("Tamam"), this)),
      kapat(new QTimer(this))
{
    // The window's own name keeps its Turkish letter, like its caption.
    setObjectName(QStringLiteral("uyarı"));
    setWindowTitle(QStringLiteral("Uyarı"));
    yazi->setObjectName(QStringLiteral("yazi"));
    okButton->setObjectName(QStringLiteral("Command1"));
    kapat->setObjectName(QStringLiteral("kapat"));

    QFont textFont = font();
    textFont.setPointSize(14);
    textFont.setBold(true);
    yazi->setFont(textFont);
    yazi->setAlignment(Qt::AlignCenter);
    yazi->setWordWrap(true);
    yazi->setMinimumWidth(440);
    QFont buttonFont = font();
    buttonFont.setPointSize(14);
    okButton->setFont(buttonFont);
    okButton->setMinimumSize(140, 48);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(16);
    layout->addWidget(yazi);
    layout->addWidget(okButton, 0, Qt::AlignHCenter);

    connect(okButton, &QPushButton::clicked, this, &QWidget::close);
    connect(kapat, &QTimer::timeout, this, &uyari::onCloseTimeUp);
}

void uyari::showFor(const QString &text, int milliseconds)
{
    yazi->setText(text);
    centreOnScreen(*this);
    // Starting a running timer begins its count again, so a second notice gets its full time: 3000
    // ms asked for 2000 ms into the first one closes at 5000 ms.
    kapat->start(milliseconds);
    show();
    raise();
}

void uyari::onCloseTimeUp()
{
    // The timer repeats by default; without the stop it would fire again after the window is
    // closed.
    kapat->stop();
    close();
}
