/*
 * Holds the colours of the sales screen's controls in four presets and applies a chosen preset to
 * live widgets. Compact rows are expanded once into a flat list of assignments, each with one
 * object name, the class expected, a property and a value per preset. paint() walks that list,
 * asks the caller's finder for each widget, and either changes the widget's palette or sets a
 * property; buttonColours() reads the same list without any widget. Callers number the presets
 * from 1, while the arrays here start at 0.
 */
#include "themes/presettable.h"

#include "common/colors.h"
#include "grids/cartgrid.h"
#include "widgets/displaybutton.h"
#include "widgets/frameline.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace Presets {

namespace {

using WinColor::btnface;
using WinColor::btntext;
using WinColor::hltext;
using WinColor::winback;
using WinColor::wintext;

// Five colours in the order backcolor1, backcolor2, backcolorpushed1, backcolorpushed2,
// forecolor; one per preset.
using Five = std::array<qint64, 5>;
using FivePerPreset = std::array<Five, count>;
// Position alone ties a colour to its property, so this order has to agree with Five and with the
// field list in buttonColours().
constexpr const char *fiveProperties[] = {"backcolor1", "backcolor2", "backcolorpushed1",
                                          "backcolorpushed2", "forecolor"};

// A control or a control array (objectName name_index for first..last).
struct Control {
    // A view does not own its text; the string literals used in the tables live as long as the
    // program.
    QStringView name;
    // -1 marks a single control, used under its bare name. From 0 up the control is an array:
    // {u"tus", 0, 11} stands for tus_0 to tus_11.
    int first = -1;
    int last = -1;
};

struct ButtonRow {
    Control control;
    // The first index is the preset, the second the colour: for kaydet, colours[2][4] is 16777215,
    // the text colour in preset 3.
    FivePerPreset colours;
};

// Read a row preset by preset: in preset 1 kaydet runs from 16514043 to 65280 at rest, from
// 8454016 to 15461355 when pressed, and has text 0. A row with too few presets would still
// compile, and the missing ones would be filled with zeros.
const ButtonRow gradientButtons[] = {
    {{u"kaydet"}, {{{16514043, 65280, 8454016, 15461355, 0}, {16514043, 65280, 8454016, 15461355, 0},
                    {0, 65280, 0, 65280, 16777215}, {16777215, 65280, 16777215, 65280, 0}}}},
    {{u"nakit"}, {{{16514043, 65280, 8454016, 15461355, 0}, {16514043, 65280, 8454016, 15461355, 0},
                   {0, 65280, 0, 65280, 16777215}, {16777215, 65280, 16777215, 65280, 0}}}},
    {{u"satisiptal"}, {{{12640511, 255, 12640511, 255, 0}, {16514043, 255, 16514043, 255, 0},
                        {0, 255, 0, 255, 16777215}, {16777215, 255, 16777215, 255, 0}}}},
    {{u"fiyatgor"}, {{{8438015, 9636394, 8438015, 9636394, 16777215}, {16777215, 8454143, 16777215, 8454143, 0},
                      {0, 9636394, 0, 9636394, 16777215}, {16777215, 9636394, 16777215, 9636394, 0}}}},
    {{u"vkCommand3"}, {{{8438015, 9636394, 8438015, 9636394, 16777215}, {16777215, 8454143, 16777215, 8454143, 0},
                        {0, 9636394, 0, 9636394, 16777215}, {16777215, 9636394, 16777215, 9636394, 0}}}},
    {{u"vkCommand2"}, {{{8438015, 9636394, 8438015, 9636394, 16777215}, {16777215, 8454143, 16777215, 8454143, 0},
                        {0, 9636394, 0, 9636394, 16777215}, {16777215, 9636394, 16777215, 9636394, 0}}}},
    {{u"vkCommand1"}, {{{12640511, 9636394, 12640511, 9636394, 16777215}, {16777215, 8454143, 16777215, 8454143, 0},
                        {0, 12582912, 0, 12582912, 16777215}, {16777215, 12582912, 16777215, 12582912, 0}}}},
    {{u"vkCommand4"}, {{{16777215, 16744576, 14737632, 8454016, 0}, {8438015, 8438015, 8438015, 8438015, 0},
                        {0, 16711680, 14737632, 8454016, 16777215}, {16777215, 16711680, 16777215, 8454016, 0}}}},
    {{u"kapat"}, {{{12640511, 255, 8438015, 192, 0}, {8421631, 255, 8421631, 255, 0},
                   {0, 192, 0, 192, 16777215}, {16777215, 192, 16777215, 192, 0}}}},
    {{u"vsil"}, {{{8421631, 255, 255, 192, 0}, {8421631, 255, 255, 192, 0},
                  {0, 192, 0, 192, 16777215}, {16777215, 192, 16777215, 192, 0}}}},
    {{u"ver3"}, {{{16514043, 8438015, 14737632, 33023, 0}, {16514043, 8438015, 14737632, 33023, 0},
                  {0, 33023, 0, 33023, 16777215}, {16777215, 33023, 16777215, 33023, 0}}}},
    {{u"vkCommand5"}, {{{btnface, 16776960, btnface, 8421376, 0}, {btnface, 16776960, btnface, 8421376, 0},
                        {15790320, 4210688, 15790320, 4210688, 0}, {16777215, 16776960, 16777215, 16776960, 0}}}},
    {{u"urunbulmak"}, {{{16514043, 8454143, 8454016, 15461355, 0}, {16514043, 8454143, 8454016, 15461355, 0},
                        {0, 8454143, 0, 15461355, 16777215}, {16777215, 8454143, 16777215, 15461355, 0}}}},
    {{u"tus", 0, 11}, {{{16514043, 14474460, 14737632, 12632256, 0}, {16514043, 14474460, 14737632, 12632256, 0},
                        {8421504, 4210752, 8421504, 4210752, 16777215}, {16777215, btnface, 16777215, btnface, 0}}}},
    {{u"vazgecc"}, {{{16514043, 8421631, 14737632, 255, 0}, {16514043, 8421631, 14737632, 255, 0},
                     {0, 8421631, 0, 255, 16777215}, {16777215, 8421631, 16777215, 255, 0}}}},
    {{u"urunislemlerikapat"}, {{{15597311, 13820902, 14737632, 12632256, 0}, {15597311, 13820902, 14737632, 12632256, 0},
                                {0, 13820902, 0, 12632256, 16777215}, {16777215, 13820902, 16777215, 12632256, 0}}}},
    {{u"urunsil"}, {{{15597311, 13820902, 16777215, 12632256, 0}, {15597311, 13820902, 16777215, 12632256, 0},
                     {0, 13820902, 0, 12632256, 16777215}, {16777215, 13820902, 16777215, 12632256, 0}}}},
    {{u"duzenlemetusu", 12, 23}, {{{16514043, 14474460, 13158600, 15461355, 0}, {16514043, 14474460, 13158600, 15461355, 0},
                                   {8421504, 4210752, 8421504, 4210752, 16777215}, {16777215, btnface, 16777215, btnface, 0}}}},
    {{u"fiyargorkapat"}, {{{16514043, 8421631, 14737632, 255, 0}, {16514043, 8421631, 14737632, 255, 0},
                           {0, 8421631, 0, 255, 16777215}, {16777215, 8421631, 16777215, 255, 0}}}},
    {{u"urunbulunamadikapat"}, {{{16514043, 8421631, 14737632, 255, 0}, {16514043, 8421631, 14737632, 255, 0},
                                 {0, 8421631, 0, 255, 16777215}, {16777215, 8421631, 16777215, 255, 0}}}},
    {{u"urunbuunamadikaydet"}, {{{16514043, 8454016, 14737632, 49152, 0}, {16514043, 8454016, 14737632, 49152, 0},
                                 {0, 8454016, 0, 49152, 16777215}, {16777215, 8454016, 16777215, 49152, 0}}}},
    {{u"bununamayanurunfiyat", 12, 23}, {{{16514043, 14474460, 14737632, 12632256, 0}, {16514043, 14474460, 14737632, 12632256, 0},
                                          {8421504, 4210752, 8421504, 4210752, 16777215}, {16777215, btnface, 16777215, btnface, 0}}}},
};

// Kept apart from the buttons above because buildTable() gives these rows the class DisplayButton,
// and fits() turns down a widget of another class. Within each preset the pressed colours equal
// the resting ones, so a press does not change the background.
const ButtonRow displayButtons[] = {
    {{u"toplam"}, {{{16777215, 16777215, 16777215, 16777215, 12582912}, {16777215, 16777215, 16777215, 16777215, 255},
                    {0, 0, 0, 0, 65280}, {16777215, 16777215, 16777215, 16777215, 12583104}}}},
    {{u"verilen"}, {{{16777215, 16777215, 16777215, 16777215, 255}, {16777215, 16777215, 16777215, 16777215, 255},
                     {0, 0, 0, 0, 255}, {16777215, 16777215, 16777215, 16777215, 255}}}},
    {{u"kalan"}, {{{16777215, 16777215, 16777215, 16777215, 12632064}, {16777215, 16777215, 16777215, 16777215, 255},
                   {0, 0, 0, 0, 12632064}, {16777215, 16777215, 16777215, 16777215, 12632064}}}},
};

// One colour of one control in the four presets.
struct ColourRow {
    Control control;
    // The widget must be of this class or derive from it; fits() checks that before anything is
    // set.
    const QMetaObject *kind;
    const char *property;
    // Index 0 belongs to preset 1.
    std::array<qint64, count> values;
};

// Panels: backcolor1, backcolor2, caption text, titlecolor1, titlecolor2, border. The caption
// text is the panel's caption colour, the further colour its border.
const QMetaObject *const panel = &TitledPanel::staticMetaObject;
// Where backcolor1 and backcolor2 are equal, as in preset 3, the panel has a flat background.
// vkFrame2 has rows for its background alone, so painting leaves its caption, title and border as
// they were.
const ColourRow panels[] = {
    {{u"urunislemleri"}, panel, "backcolor1", {16514043, 16514043, 3026478, 16777215}},
    {{u"urunislemleri"}, panel, "backcolor2", {14474460, 14474460, 3026478, 16777215}},
    {{u"urunislemleri"}, panel, "captioncolor", {16777215, 16777215, 16777215, 0}},
    {{u"urunislemleri"}, panel, "titlecolor1", {13130273, 13130273, 13130273, 13130273}},
    {{u"urunislemleri"}, panel, "titlecolor2", {14993077, 14993077, 14993077, 14993077}},
    {{u"urunislemleri"}, panel, "bordercolor", {16744576, 16744576, 16744576, 16744576}},
    {{u"fiyatgorframe"}, panel, "backcolor1", {16514043, 16514043, 4210752, 16777215}},
    {{u"fiyatgorframe"}, panel, "backcolor2", {14474460, 14474460, 4210752, 16777215}},
    {{u"fiyatgorframe"}, panel, "captioncolor", {16777215, 16777215, 16777215, 0}},
    {{u"fiyatgorframe"}, panel, "titlecolor1", {16776960, 13130273, 16776960, 16776960}},
    {{u"fiyatgorframe"}, panel, "titlecolor2", {16711680, 14993077, 16711680, 16711680}},
    {{u"fiyatgorframe"}, panel, "bordercolor", {16744576, 16744576, 16744576, 16744576}},
    {{u"vkFrame2"}, panel, "backcolor1", {16514043, 16514043, 4210752, 16777215}},
    {{u"vkFrame2"}, panel, "backcolor2", {14474460, 14474460, 4210752, 16777215}},
};

// The cart grid. Cell background and text, lines, heading, selection and the area beyond the
// cells have their roles; the two further grid colours have none in this grid and are left out.
const QMetaObject *const grid = &CartGrid::staticMetaObject;
// Each property named here must be declared on the grid's class. Otherwise fits() refuses the
// assignment and paint() lists the grid among the missing controls.
const ColourRow gridColours[] = {
    {{u"satisekrani1"}, grid, "cellback", {14737632, 14737632, 0, 16777215}},
    {{u"satisekrani1"}, grid, "celltext", {0, 0, 16777215, 0}},
    {{u"satisekrani1"}, grid, "gridlines", {12632256, 14737632, 4210752, btnface}},
    {{u"satisekrani1"}, grid, "fixedback", {8421631, 8421631, 0, 16777215}},
    {{u"satisekrani1"}, grid, "fixedtext", {0, 0, 16777215, 0}},
    {{u"satisekrani1"}, grid, "selectedback", {14737632, 14737632, 14737632, 16777215}},
    {{u"satisekrani1"}, grid, "selectedtext", {hltext, hltext, hltext, 0}},
    {{u"satisekrani1"}, grid, "beyondcells", {14737632, 14737632, 4210752, 16777215}},
};

// Plain controls: background and text colour. A quick button is a gradient button whose single
// background is its lower colour, resting and pressed; its upper colour stays a white sheen.
const QMetaObject *const lineEdit = &QLineEdit::staticMetaObject;
const QMetaObject *const label = &QLabel::staticMetaObject;
// QLabel and QTextEdit derive from QFrame, so a row of this kind would accept them too; rows for
// labels and text boxes name the narrower class to keep the check strict.
const QMetaObject *const frame = &QFrame::staticMetaObject;
const QMetaObject *const textEdit = &QTextEdit::staticMetaObject;
const QMetaObject *const button = &GradientButton::staticMetaObject;
// These two names mark palette colours and are not looked up as properties: isPaletteColour()
// recognises them and assign() sends them to the widget's palette. Case matters, since "ForeColor"
// goes to the palette while "forecolor" is a property of the gradient buttons.
constexpr const char *back = "BackColor";
constexpr const char *fore = "ForeColor";
// Label4 is split into ranges because its labels do not all take the same colours: 3 and 6 get a
// text colour only, while 4, 5, 7 and 8 get a background as well. Equal bounds pick a single
// element, so {u"Label4", 3, 3} is Label4_3.
const ColourRow plainControls[] = {
    {{u"adet"}, lineEdit, back, {16777215, 16777215, 4210752, 16777215}},
    {{u"adet"}, lineEdit, fore, {wintext, wintext, 16777215, 0}},
    {{u"barkod"}, lineEdit, back, {255, 255, 4210752, 16777215}},
    {{u"barkod"}, lineEdit, fore, {wintext, wintext, 16777215, 0}},
    {{u"ver2"}, lineEdit, back, {16776960, 16776960, 0, 16777215}},
    {{u"ver2"}, lineEdit, fore, {0, 0, 33023, 4210752}},
    {{u"urununadi"}, label, back, {btnface, btnface, 3026478, btnface}},
    {{u"urununadi"}, label, fore, {btntext, btntext, 14737632, btntext}},
    {{u"urunbulunamadıframesi"}, frame, back, {btnface, btnface, 4210752, 16777215}},
    {{u"urunbulunamadıframesi"}, frame, fore, {btntext, btntext, btntext, 0}},
    {{u"kisayol", 0, 7}, button, "backcolor2", {btnface, btnface, 12632256, 16777215}},
    {{u"kisayol", 0, 7}, button, "backcolorpushed2", {btnface, btnface, 12632256, 16777215}},
    {{u"Frame2"}, frame, back, {btnface, btnface, 4210752, 16777215}},
    {{u"hizliurunadi"}, textEdit, back, {btnface, btnface, 4210752, 16777215}},
    {{u"hizliurunadi"}, textEdit, fore, {0, 0, 14737632, 0}},
    {{u"Label8"}, label, back, {btnface, btnface, 4210752, 16777215}},
    {{u"Label8"}, label, fore, {0, 0, 14737632, 0}},
    {{u"Label4", 3, 3}, label, fore, {0, 0, 16777215, 0}},
    {{u"Label4", 6, 6}, label, fore, {0, 0, 16777215, 0}},
    {{u"Label4", 4, 5}, label, back, {winback, winback, 0, 16777215}},
    {{u"Label4", 4, 5}, label, fore, {wintext, wintext, 16777215, 0}},
    {{u"Frame1"}, frame, back, {16777215, 16777215, 4210752, 16777215}},
    {{u"Frame1"}, frame, fore, {0, 0, 16777215, 0}},
    {{u"saat"}, label, back, {16777215, 16777215, 4210752, 16777215}},
    {{u"saat"}, label, fore, {0, 0, 16777215, 0}},
    {{u"tarih"}, label, back, {16777215, 16777215, 4210752, 16777215}},
    {{u"tarih"}, label, fore, {0, 0, 16777215, 0}},
    {{u"Label4", 7, 8}, label, back, {16777215, 16777215, 4210752, 16777215}},
    {{u"Label4", 7, 8}, label, fore, {0, 0, 16777215, 0}},
    {{u"Shape1"}, &FrameLine::staticMetaObject, "linecolor", {0, 0, 255, 0}},
};

// Both bounds are included: {u"Label4", 4, 5} gives Label4_4 and Label4_5. An array whose last
// index lies below its first gives no names, and its row would drop out of the table without a
// message.
QStringList objectNames(const Control &control)
{
    if (control.first < 0)
        return {control.name.toString()};
    QStringList names;
    for (int index = control.first; index <= control.last; ++index)
        names << control.name.toString() + u'_' + QString::number(index);
    return names;
}

// One row becomes one assignment per object name, so a kisayol row for 0 to 7 adds eight, all with
// the same values.
void addColours(QList<Assignment> &table, const ColourRow &row)
{
    for (const QString &name : objectNames(row.control))
        table.append({name, row.kind, row.property, row.values});
}

void addButtons(QList<Assignment> &table, const ButtonRow &row, const QMetaObject *kind)
{
    // Turns the row around: it is stored preset by preset, but an assignment needs one property
    // across all presets. For kaydet the first pass collects 16514043, 16514043, 0 and 16777215 as
    // backcolor1. A single button adds five assignments, the array tus 12 times 5, which is 60.
    for (size_t colour = 0; colour < std::size(fiveProperties); ++colour) {
        std::array<qint64, count> values{};
        for (size_t preset = 0; preset < count; ++preset)
            values[preset] = row.colours[preset][colour];
        addColours(table, {row.control, kind, fiveProperties[colour], values});
    }
}

// The rows keep their written order. If a control and property were listed twice, paint() and
// buttonColours() would end with the later value, while the preset picture takes the first, so
// each pair should be listed once.
QList<Assignment> buildTable()
{
    QList<Assignment> table;
    for (const ButtonRow &row : gradientButtons)
        addButtons(table, row, &GradientButton::staticMetaObject);
    for (const ButtonRow &row : displayButtons)
        addButtons(table, row, &DisplayButton::staticMetaObject);
    for (const ColourRow &row : panels)
        addColours(table, row);
    for (const ColourRow &row : gridColours)
        addColours(table, row);
    for (const ColourRow &row : plainControls)
        addColours(table, row);
    return table;
}

bool isPaletteColour(const char *property)
{
    // qstrcmp compares the characters, not the addresses, so the test does not depend on which
    // string literal the caller passes.
    return qstrcmp(property, back) == 0 || qstrcmp(property, fore) == 0;
}

void setPaletteColour(QWidget *widget, const char *property, qint64 value)
{
    const QColor colour = WinColor::toQColor(value);
    // Works on a copy of the widget's present palette, so that roles not set here keep their
    // colours; a text colour set earlier survives a later background.
    QPalette palette = widget->palette();
    const bool background = qstrcmp(property, back) == 0;
    // Boxes paint Base and Text, labels and frames Window and WindowText.
    palette.setColor(background ? QPalette::Base : QPalette::Text, colour);
    // Setting the pair of roles together spares a check of the widget's class. Without a colour
    // group given, setColor() covers the active, inactive and disabled states alike.
    palette.setColor(background ? QPalette::Window : QPalette::WindowText, colour);
    widget->setPalette(palette);
}

}  // namespace

QString name(int preset)
{
    static const QStringList names{QStringLiteral("VARSAYILAN"), QStringLiteral("STANDART"),
                                   QStringLiteral("KOYU"), QStringLiteral("AÇIK")};
    // Preset 3 is names[2], KOYU. Numbers outside 1 to count give a null string instead of reading
    // past the list.
    return preset >= 1 && preset <= count ? names[preset - 1] : QString();
}

const QList<Assignment> &table()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // and the expansion is not repeated for each lookup.
    static const QList<Assignment> presets = buildTable();
    return presets;
}

QString totalName()
{
    // Has to stay the same text as the name in displayButtons, because paint() compares the two to
    // leave the total out.
    return QStringLiteral("toplam");
}

ButtonColours buttonColours(const QString &objectName, int preset)
{
    ButtonColours colours;
    // Pointers to the result's fields in the order of fiveProperties, so that the index of a
    // matching property also selects the field to fill.
    qint64 *const fields[] = {&colours.backcolor1, &colours.backcolor2, &colours.backcolorpushed1,
                              &colours.backcolorpushed2, &colours.forecolor};
    // The full object name is needed, with its index for an array: "tus_3", not "tus". Fields
    // without an assignment keep the defaults of ButtonColours, so kisayol_0 fills just backcolor2
    // and backcolorpushed2. For kapat, preset 1 gives 12640511, 255, 8438015, 192 and 0.
    for (const Assignment &assignment : table()) {
        if (assignment.objectName != objectName)
            continue;
        for (size_t colour = 0; colour < std::size(fiveProperties); ++colour)
            if (qstrcmp(assignment.property, fiveProperties[colour]) == 0)
                *fields[colour] = assignment.value(preset);
    }
    return colours;
}

bool fits(const QWidget *widget, const Assignment &assignment)
{
    // The finder may return null for a control that is not there, and this is where that is
    // caught. cast() gives null for a widget that is neither of the class nor derived from it.
    if (!widget || !assignment.kind->cast(widget))
        return false;
    // Palette names pass first, because any widget has a palette. Other names must be declared
    // properties: setProperty() would accept an unknown name too, but merely store it as a dynamic
    // property, and the colour would be lost without notice.
    return isPaletteColour(assignment.property)
           || widget->metaObject()->indexOfProperty(assignment.property) >= 0;
}

// The value comes separately from the assignment, so a caller can give a control a colour that is
// not one of the presets'. A false result means that nothing was changed.
bool assign(QWidget *widget, const Assignment &assignment, qint64 value)
{
    if (!fits(widget, assignment))
        return false;
    // A palette colour is converted to a QColor on the way, while a declared property receives the
    // table's number as a qint64.
    if (isPaletteColour(assignment.property))
        setPaletteColour(widget, assignment.property, value);
    else
        widget->setProperty(assignment.property, QVariant::fromValue(value));
    return true;
}

QStringList paint(const TargetFinder &target, int preset, Scope scope)
{
    QStringList missing;
    // An unknown preset paints nothing and returns an empty list, the same answer as when every
    // control was found.
    if (preset < 1 || preset > count)
        return missing;
    const QString total = totalName();
    for (const Assignment &assignment : table()) {
        // Skips all five assignments of the total, so that it keeps the colours it has.
        if (scope == Scope::AllButTotal && assignment.objectName == total)
            continue;
        // The finder is called for each assignment, five times for kaydet alone, so it should be
        // quick. One control that cannot take its colour does not stop the others from being
        // painted.
        if (!assign(target(assignment.objectName), assignment, assignment.value(preset)))
            missing << assignment.objectName;
    }
    // A control that is not found fails once per property; it is named once in the result, at its
    // first place in table order.
    missing.removeDuplicates();
    return missing;
}

}  // namespace Presets
