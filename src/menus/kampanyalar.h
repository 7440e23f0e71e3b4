#pragma once

#include "till/promotions.h"

#include <QWidget>
#include <map>
#include <set>
#include <vector>

class GradientButton;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class TitledPanel;

// The shop's campaigns, a manager's command of the main menu: every campaign listed, a new one
// put together by touch (its kind, figures, days, optional hours and weekdays, and products by
// a scanned barcode or a typed group) and added, one removed after a question. Each write goes
// as the session's manager, whom a server checks.
class kampanyalar : public QWidget {
    Q_OBJECT
public:
    explicit kampanyalar(QWidget *parent = nullptr);

    // Reads the campaigns afresh, empties the new campaign and comes to the front.
    void openFresh();

    // Texts from the on-screen keyboards (see app/keyboardtable.cpp): the field's whole text.
    void setTypedName(const QString &text);
    void setTypedGroup(const QString &text);
    void setTypedPercent(const QString &text);
    void setTypedAmount(const QString &text);
    void setTypedCount(const QString &text);
    void setTypedPayCount(const QString &text);
    void setTypedFromHour(const QString &text);
    void setTypedToHour(const QString &text);

    static constexpr int nameKeyboardCode = 57;
    static constexpr int groupKeyboardCode = 58;
    static constexpr int percentKeyboardCode = 59;
    static constexpr int amountKeyboardCode = 60;
    static constexpr int countKeyboardCode = 61;
    static constexpr int payCountKeyboardCode = 62;
    static constexpr int fromHourKeyboardCode = 63;
    static constexpr int toHourKeyboardCode = 64;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildKinds();
    QWidget *buildFigures();
    QWidget *buildTimes();
    QWidget *buildProducts();
    void load();
    void clearNew();
    void chooseKind(CampaignKind kind);
    void showChosen();
    // The campaign the form holds; nullopt (after a word to the manager) when a figure is no
    // number.
    std::optional<Campaign> typedCampaign();

    void onKindTapped(CampaignKind kind);
    void onWeekdayTapped(int day);
    void onBarcodeScanned();
    void onAddGroup();
    void onRemoveProduct();
    void onAdd();
    void onRemove();

    TitledPanel *m_frame;
    QListWidget *m_list;
    GradientButton *m_removeButton;
    TitledPanel *m_newCampaign;
    QLineEdit *m_name;
    std::vector<std::pair<CampaignKind, GradientButton *>> m_kindButtons;
    QLineEdit *m_percent;
    QLineEdit *m_amount;
    QLineEdit *m_count;
    QLineEdit *m_payCount;
    std::map<QLineEdit *, QLabel *> m_figureKeyboards;  // each figure's keyboard picture
    QDateEdit *m_firstDay;
    QDateEdit *m_lastDay;
    QLineEdit *m_fromHour;
    QLineEdit *m_toHour;
    std::vector<GradientButton *> m_weekdayButtons;  // Monday first
    QLineEdit *m_barcode;
    QLineEdit *m_group;
    QListWidget *m_products;
    GradientButton *m_addButton;
    GradientButton *m_closeButton;

    std::vector<Campaign> m_campaigns;  // in the list's order
    CampaignKind m_kind = CampaignKind::PercentOff;
    std::set<int> m_weekdays;
    QStringList m_chosenBarcodes;
    QStringList m_chosenGroups;
};
