#pragma once

#include <functional>

class QWidget;

// Runs `action` when a finger lifts from `widget` after pressing on it: pictures and labels
// that act like buttons.
void whenTapped(QWidget *widget, std::function<void()> action);
