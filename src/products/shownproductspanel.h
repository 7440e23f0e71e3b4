#pragma once

#include "widgets/titledpanel.h"

class GradientButton;
class QLabel;

// A panel inside the product list that gives every product the list shows one value (a KDV
// rate, a group): what it is for, the choice its subclass puts in, VAZGEÇ, which closes it, and
// UYGULA, which the subclass answers.
class ShownProductsPanel : public TitledPanel {
    Q_OBJECT
public:
    // `name`: the stem of the controls' names ("kdv": kdvtoplupanel, kdvvazgec, kdvuygula);
    // `choice` becomes the panel's child.
    ShownProductsPanel(const QString &title, const QString &name, QWidget *choice,
                       QWidget *parent);

protected:
    // Says what the panel is for and comes to the front.
    void showWith(const QString &explanation);
    GradientButton *applyButton() const { return m_applyButton; }

private:
    QLabel *m_explanation;
    GradientButton *m_cancelButton;
    GradientButton *m_applyButton;
};
