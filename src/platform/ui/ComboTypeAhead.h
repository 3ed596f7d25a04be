#pragma once

class QComboBox;

namespace ui {

// Application-wide, once: a list combo takes whole names typed quickly, spaces included ("Alto
// Valle"), and makes current the first item that starts so, as a click would (activated is
// emitted). A space typed first still opens the list.
void installComboTypeAhead();

// Puts the items after the first `keep` in Spanish alphabetical order, each with its data.
void sortComboSpanish(QComboBox* combo, int keep = 0);

} // namespace ui
