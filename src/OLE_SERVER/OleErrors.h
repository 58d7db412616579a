#pragma once

// Errors the automation objects raise with the class library's texts.

#include <QString>

#include <stdexcept>

namespace zapra::ole {

/// A list index outside the list: "Listenindex außerhalb des gültigen
/// Bereichs (%d)".
class EListError : public std::out_of_range
{
public:
    explicit EListError(int index)
        : std::out_of_range(QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(index).toStdString())
    {
    }
};

/// An argument outside its range: "Argument außerhalb des Bereichs".
class EArgumentOutOfRange : public std::out_of_range
{
public:
    EArgumentOutOfRange() : std::out_of_range(QStringLiteral("Argument außerhalb des Bereichs").toStdString()) {}
};

} // namespace zapra::ole
