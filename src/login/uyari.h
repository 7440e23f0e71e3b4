#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

// The notice window "Uyarı": a short text that closes by itself when its timer fires, or at
// once with "Tamam".
class uyari : public QWidget {
    Q_OBJECT
public:
    explicit uyari(QWidget *parent = nullptr);

    // Shows the text in front of the other windows and closes after the given time.
    void showFor(const QString &text, int milliseconds);

private:
    void onCloseTimeUp();

    QLabel *yazi;
    QPushButton *okButton;
    QTimer *kapat;
};
