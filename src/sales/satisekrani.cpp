#include "sales/satisekrani.h"

satisekrani::satisekrani(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("satisekrani"));
    setWindowTitle(QStringLiteral("Tavo_Vuzod"));
}
