#pragma once

class QDateEdit;

// Gives a date picker's drop-down calendar days a finger can hit: large type and at least
// 48 pixels a day.
void makeCalendarTouchSized(QDateEdit &picker);
