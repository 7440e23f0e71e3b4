#pragma once

#include <QDateTime>
#include <QWidget>

class DataGrid;

// The lines deleted from the sales report whose sale moment lies in the report's range: what
// was sold and when, and who deleted it when. It only reads; it closes with the report.
class silinensatirlar : public QWidget {
    Q_OBJECT
public:
    silinensatirlar(const QDateTime &from, const QDateTime &to, QWidget *parent);

private:
    DataGrid *m_grid;
};
