#pragma once

#include <QString>

#include <ostream>

// Lets gtest print QString values (and containers of them) as readable UTF-8 in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
