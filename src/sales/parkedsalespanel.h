#pragma once

#include "data/parkedsales.h"
#include "widgets/titledpanel.h"

#include <QDate>
#include <QList>
#include <vector>

class GradientButton;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;

// The panel over the cart for parked sales, one page at a time: the note of a sale being parked
// (BEKLET), the list of parked sales to take one back (BEKLEYENLER), the prices that changed
// while a sale waited, and a manager's clearing of the sales nobody came back for. It shows and
// asks; the sales screen acts on what it hands over.
class ParkedSalesPanel : public TitledPanel {
    Q_OBJECT
public:
    explicit ParkedSalesPanel(QWidget *parent);

    void openNote();
    // `sales` newest first; those parked before `today` may be cleared by a manager.
    void openList(const std::vector<ParkedSale> &sales, const QDate &today);
    // The lines of the sale just taken back whose catalogue price changed.
    void openNewPrices(const QStringList &lines);
    // Text from the on-screen keyboards: the note or the reason, and a manager's password.
    void setTypedText(const QString &text);
    void setTypedPassword(const QString &text);
    // The keyboards' codes for the two (see app/keyboardtable.cpp).
    static constexpr int textKeyboardCode = 29;
    static constexpr int passwordKeyboardCode = 30;

Q_SIGNALS:
    void parkWanted(const QString &note);
    void recallWanted(const ParkedSale &sale);
    void newPricesWanted(const QString &managerPassword);
    void clearingWanted(const std::vector<ParkedSale> &sales, const QString &reason,
                        const QString &managerPassword);
    void closed();

private:
    QWidget *buildNotePage();
    QWidget *buildListPage();
    QWidget *buildPricesPage();
    QWidget *buildClearingPage();
    void show(QWidget *page, const QString &caption, QLineEdit *focus);
    void onClose();
    void onRowTapped(int index);
    void onClearingTapped();
    QString typedPassword(QLineEdit *box);

    QStackedLayout *m_pages = nullptr;
    QWidget *m_notePage = nullptr;
    QWidget *m_listPage = nullptr;
    QWidget *m_pricesPage = nullptr;
    QWidget *m_clearingPage = nullptr;
    QLineEdit *beklemenotu = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QList<GradientButton *> m_rowButtons;
    QLabel *bosliste = nullptr;  // "no parked sale"
    GradientButton *eskileritemizle = nullptr;
    QLabel *fiyatdegisti = nullptr;
    QLineEdit *fiyatsifresi = nullptr;
    QLabel *temizlenecekler = nullptr;
    QLineEdit *temizlemenedeni = nullptr;
    QLineEdit *temizlemesifresi = nullptr;
    std::vector<ParkedSale> m_listed;
    std::vector<ParkedSale> m_old;  // of m_listed, parked before the day
};
