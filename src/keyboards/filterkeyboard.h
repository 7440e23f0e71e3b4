#pragma once

class DataGrid;
class QHBoxLayout;
class QLabel;

// A keyboard picture beside a list's red filter row ("filtreklavye"): a tap opens the on-screen
// keyboard for the filter cell touched last (the numeric one with "," for a number column, an
// alphanumeric one otherwise), whose ENTER types into that cell. `code` is the list's target
// code (see app/keyboardtable.cpp).
QLabel *filterKeyboardPicture(DataGrid &grid, int code, QWidget *parent);
// The red label with the picture at its right, in one row.
QHBoxLayout *besideFilterLabel(QLabel *redLabel, QLabel *keyboardPicture);
