#pragma once

#include "data/kdvrates.h"

#include <QWidget>
#include <vector>

class GradientButton;
class KdvRateChoice;
class QDateEdit;
class QListWidget;
class TitledPanel;

// The planned changes of KDV rates (a decree: "from this day, products at 18 % are at 20 %"), a
// manager's command of the main menu. Lists every plan, adds one for a day after today and
// removes one not yet in force; each write goes as the session's manager, whom a server checks.
class kdvplanlari : public QWidget {
    Q_OBJECT
public:
    explicit kdvplanlari(QWidget *parent = nullptr);

    // Reads the plans afresh, empties the new plan's rates, proposes tomorrow and comes to the
    // front.
    void openFresh();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QDate today() const;
    void load();

    void onAdd();
    void onRemove();

    TitledPanel *m_frame;
    QListWidget *m_planList;
    GradientButton *m_removeButton;
    TitledPanel *m_newPlan;
    QDateEdit *m_fromDay;
    KdvRateChoice *m_fromRate;
    KdvRateChoice *m_toRate;
    GradientButton *m_addButton;
    GradientButton *m_closeButton;

    std::vector<KdvPlan> m_plans;  // in the list's order
};
