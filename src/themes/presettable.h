#pragma once

#include "widgets/touchcolours.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QWidget;
struct QMetaObject;

// The four colour themes of the sales screen, written once: every (control, colour property,
// value) they assign, the control found by its objectName. The sales screen is designed in the
// first of them.
namespace Presets {

constexpr int count = 4;
enum Preset { Varsayilan = 1, Standart, Koyu, Acik };

// "VARSAYILAN", "STANDART", "KOYU", "AÇIK" for 1 to 4.
QString name(int preset);

struct Assignment {
    QString objectName;
    const QMetaObject *kind;  // the class the control must be
    // A Q_PROPERTY of the control; for the plain controls (labels, boxes, frames) the two
    // palette colours "BackColor" and "ForeColor".
    const char *property;
    std::array<qint64, count> values;  // by preset, VARSAYILAN first

    qint64 value(int preset) const { return values[size_t(preset - 1)]; }
};

const QList<Assignment> &table();

// The preset's colours of a button or display button.
ButtonColours buttonColours(const QString &objectName, int preset);

// "Para eksilt" while the subtract mode is off; the themes then put their own colours back.
constexpr ButtonColours subtractRestColours{15790320, 16776960, 15790320, 12632064, 0};

// The total display `toplam` is painted on its own: a preset may leave it in custom colours.
enum class Scope { Everything, AllButTotal };
QString totalName();

// Finds a control of the painted window by objectName; null when there is none.
using TargetFinder = std::function<QWidget *(const QString &objectName)>;

// Whether `widget` is a control the assignment can colour.
bool fits(const QWidget *widget, const Assignment &assignment);
// Sets one colour. False when the control does not fit the assignment.
bool assign(QWidget *widget, const Assignment &assignment, qint64 value);
// Paints a preset on the controls `target` finds. Returns the objectNames of the assignments
// whose control is missing or of another kind; those colours are skipped.
QStringList paint(const TargetFinder &target, int preset, Scope scope);

}  // namespace Presets
