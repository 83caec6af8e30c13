// Text boxes that refuse a keystroke which would make their text invalid: the box goes
// back to the text it had before the key, at once.
#pragma once

#include <functional>

class QLineEdit;
class QString;

namespace vantor::gui {

void guardTyping(QLineEdit *edit, std::function<bool(const QString &)> accepts);

// The same for number boxes: a bare "0X" is a hexadecimal number still being typed.
void guardNumberTyping(QLineEdit *edit, std::function<bool(const QString &)> accepts);

} // namespace vantor::gui
