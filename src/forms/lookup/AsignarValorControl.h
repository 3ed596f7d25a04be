#pragma once

#include <QString>

class QWidget;

// Writes a text into a control of a calling form as into its default value: the text of a text
// box, label or editable combo box, the number of a spin box, the value property Qt marks as the
// user property for other controls. A drop-down list combo box selects the item with exactly that
// text and then reacts as to a choice by the user (activated and textActivated are emitted).
// Throws ErrorPrograma when the control cannot take the text: 383 for a text that is no item of
// a drop-down list, 13 for a spin box and a text that is no number, 380 for a number out of its
// range or a value the user property refuses, 438 for a control without a value.
void AsignarValorControl(QWidget* control, const QString& texto);
