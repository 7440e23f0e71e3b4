#pragma once

#include <QWidget>

// The sales screen: the program's main window while somebody is logged in.
class satisekrani : public QWidget {
    Q_OBJECT
public:
    explicit satisekrani(QWidget *parent = nullptr);
};
